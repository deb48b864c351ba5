#pragma once

#include "quillon/sheets/list/w_onedw_parent.h"

// A list sheet without a tree whose rows are typed into the list itself. Whatever would drop unsaved rows
// (closing, refreshing, F12) first offers to save them.
class EditableList : public w_onedw_parent
{
    Q_OBJECT

public:
    void ue_preopen() override { reload(); }
    void ue_rowappend() override;
    void ue_refresh() override;
    void ue_restoreformat() override;
    void ue_import() override;
    void ue_export() override;
    void ue_setcolumn() override;
    void ue_afterimport() override;
    void ue_preprint() override;
    void ue_printpreview() override;

protected:
    struct Description {
        QString definition;
        int kind;
        QStringList required;
        QString nameColumn; // whose initials fill memory_code, where the list has one
    };
    explicit EditableList(const Description &description);

    virtual void reload();
    // Before each save, inside its transaction. False, after telling the user, stops the save.
    virtual bool completeRows();

    bool closeQuery() override;

private:
    void deleteHighlightedRows();
    void dropDeletedRows(const QList<quint64> &rowIds);
    void takeOffUntilKnown(const QList<int> &rowsDescending);
    void moveOn();

    Description m_description;
};
