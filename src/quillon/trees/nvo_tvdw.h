#pragma once

#include "platform/core/event.h"

#include <QWidget>

class DropDownList;
class ou_tvdw;

// A navigator beside a host's list: a drop-down of up to three sources and the tree of the chosen one.
// Selecting a node below the root narrows the host's base SQL by the source's filter, in which "ls_data"
// stands for the node's key, and hands the new SQL to the host through ue_setquery. A source is the
// data object, its id column and its label column, separated by commas; its rows also carry the columns
// upno, endflag, picidx and selpicidx, and their ids start with a kind and a "-" ahead of the key.
class nvo_tvdw : public QWidget
{
    Q_OBJECT

public:
    explicit nvo_tvdw(QWidget *parent);

    // Once, after placing it. A width that is not positive or an empty SQL leaves the navigator hidden.
    void wf_setsource(const QString &as_sql, int al_width, const QString &as_name1, const QString &as_source1,
                      const QString &as_sqlfilter1, const QString &as_name2 = {},
                      const QString &as_source2 = {}, const QString &as_sqlfilter2 = {},
                      const QString &as_name3 = {}, const QString &as_source3 = {},
                      const QString &as_sqlfilter3 = {});
    void wf_resize(int al_height);

    // The host extends it to apply the new SQL to its list; the base SQL comes with it unchanged.
    Event<void(const QString &, const QString &)> ue_setquery;

    QString is_sql;
    QString is_data;     // the key of the node selected last
    QString is_dataname; // and its label
    QStringList is_ddlbname, is_tvsource, is_sqlfilter1;
    int il_width = 0;

    DropDownList *ddlb_1;
    ou_tvdw *tv_1;

private:
    void loadSource(int entry);
    void nodeSelected(int handle);

    QList<int> m_sourceOfEntry; // entries skip the sources without a name
    int m_source = 0;
};
