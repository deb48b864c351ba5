#pragma once

#include "quillon/trees/data_tree.h"

class Menu;

// The data-driven tree of the category windows, the function tree and the navigators. Its root carries the
// data "0-". It writes no table: a host stores its rows itself and then brings the tree in step.
class ou_tvdw : public DataTree
{
    Q_OBJECT

public:
    explicit ou_tvdw(QWidget *parent);

    int il_curhdl = 0;        // the item last selected or right-clicked
    bool ib_nameaddid = true; // labels start with the id

    using DataTree::of_insertitem;
    using DataTree::of_setlabel;
    // Appends a leaf below the current item, or with the flag 0 beside it. 1 or -1.
    virtual int of_insertitem(int ai_child_flag, const QString &as_id, const QString &as_name);
    // Gives the current item this id as its data, and a label that starts with it.
    int of_setlabel(const QString &as_id, const QString &as_label);

    int of_refresh(); // sorts by label
    // Reads the rows again and rebuilds the item's children; -1, and the items stay, when that fails.
    virtual int of_refresh(int al_handle);
    // Both leave the items as they are. The first repeats the last arguments.
    void wf_retrieve();
    void wf_retrieve(const ValueList &as_retrieve);
    void wf_setfilter(const QString &as_filter) { is_filter = as_filter; } // holds until a level is filled

    bool of_havechild(int al_handle) const;
    // The first item with this data among those that are loaded; -1 when there is none.
    int wf_gethandle(const QString &as_id) const;
    int wf_gethandle(int al_handle, const QString &as_data) const;
    // Expands everything and selects the item of the first row that meets the condition. 1 or -1.
    int wf_find(const QString &as_find, const Bindings &bindings = {});
    QString of_get_fullmc(const QString &as_id, const QString &as_column);
    QString wf_getcurrent_id() const { return {}; }

    Q_INVOKABLE virtual void ue_refresh();

protected:
    void openRoot() override;
    QString labelOf(const QString &id, const QString &name) const override;
    void selectionMoved(int oldHandle, int newHandle) override;
    void rightClicked(int handle) override;

    int il_parent = 0; // of the current item
    QString is_filter;

private:
    void makeCurrent(int handle);
    void offerEditing(Menu &menu, int handle, const Identity &identity);
};
