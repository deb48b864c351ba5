#pragma once

#include "quillon/trees/data_tree.h"

// A data-driven tree that can save its rows. It starts with a root that carries the data "0" and the title
// of its window, has no popup, and answers every failed binding with -1.
class n_treeview : public DataTree
{
    Q_OBJECT

public:
    explicit n_treeview(QWidget *parent);

    Q_INVOKABLE virtual void ue_save();
    Q_INVOKABLE virtual void ue_refresh() { of_refresh(); }
    virtual int of_refresh() { return 1; } // levels keep the order of insertion, so there is nothing to sort

    // --- Hooks
    virtual void of_setitemstatus(int /*as_row*/, const QString & /*as_column*/) {}
    Q_INVOKABLE virtual void ue_newchild() {}
    Q_INVOKABLE virtual void ue_newcurrent() {}
    Q_INVOKABLE virtual void ue_deletecurrent() {}

protected:
    int bind(const QString &dataObject, const QStringList &columns, const ValueList &arguments) override;
    void openRoot() override;
    QString defaultRootLabel() const override { return is_corpshort; }

    QString is_corpshort;
};
