#pragma once

#include "quillon/trees/ou_tvdw.h"

// A tree with three-state check boxes: ticking an item ticks everything below it, and every item above it
// shows whether all, none or some of its children are ticked. The window lends it two stores: the source,
// one row per item, and the target, one row per ticked leaf. The tree only reads the target; the window
// reads the ticks back with of_isselected() and of_gethandledata(), and writes its target itself.
class u_userfunc : public ou_tvdw
{
    Q_OBJECT

public:
    enum State { Unchecked = 1, Checked = 2, PartlyChecked = 3 };

    explicit u_userfunc(QWidget *parent);

    // The source and the names of its columns; the three below come from the data-driven tree.
    RowStore *ids_temp = nullptr;
    QString ls_iddd, is_piddd, is_nameee;
    using DataTree::is_lastclscol;
    using DataTree::is_pictureindexcol;
    using DataTree::is_selectpictureindexcol;

    // Adds below the item the rows whose parent id is as_pid, and their subtrees. 1, or -1 without a source
    // or a target.
    int of_inittreeview(int al_handle, const QString &as_pid, bool ab_expand);
    // -1, and the binding stays, for no store or a column that is missing or holds no text.
    int of_setdatatarget(RowStore *ads_target, const QString &as_id);
    void of_setenabled(bool val) { ib_enabled = val; } // whether clicks change ticks

    // Takes the ticks of the leaves below the item from the target again. -1 without a target.
    int of_refresh(int al_handle) override;
    void of_selectall();
    int of_clickitem(int al_handle); // toggles the item and the items below it
    int of_setchildstate(int al_handle, bool ab_checked);
    int of_setparentstate(int al_handle, bool ab_checked); // the items above it, from their children
    bool of_ischildsame(int al_handle, bool ab_checked) const;

    bool of_isselected(int al_handle) const; // ticked or partly ticked
    QString of_gethandledata(int al_hdl) const;
    int of_gethandlepicidx(int al_hdl) const;
    int of_gethandlestateidx(int al_handle) const;
    int of_getroot() const;

private:
    int build(int parent, const QString &parentId, bool expand, QStringList &path);
    bool isTicked(const QString &id) const;
    void refresh(int handle, bool &found);
    void setState(int handle, int state);

    RowStore *ids_target = nullptr;
    QString ls_iddd_tg;
    bool ib_enabled = false;
};
