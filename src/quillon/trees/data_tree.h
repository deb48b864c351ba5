#pragma once

#include "platform/data/row_store.h"
#include "platform/ui/controls/tree_view.h"

class Window;

// What ou_tvdw and n_treeview share: a tree over the rows of one store, built a level at a time as items
// are first expanded. An item's data is the id of its row, and its children are the rows that hold that
// whole text as their parent id. Functions report by their results, below 0 on failure, and show nothing.
class DataTree : public TreeView
{
    Q_OBJECT

public:
    // An item's data, and its parts before and after the first "-". Without one it is all id.
    struct Identity {
        QString id;
        QString type;
        QString data;
    };

    // Names the data object and its six columns, retrieves, and expands and selects the root; so insert
    // that first. Items that are there stay. The leaf flag is "Y" for an item without children. 1 when bound.
    int of_setdatasource(const QString &as_dw, const QString &as_id, const QString &as_name,
                         const QString &as_pid, const QString &as_lastcls, const QString &as_pictureindexcol,
                         const QString &as_selectpictureindexcol, const ValueList &as_retrieve = {});
    int of_insertroot(const QString &as_rlabel = {});
    // Appends an item for each row under the parent, by id; gives their number.
    int of_populatelevel(int al_parent);
    std::optional<Identity> of_getidtype(int al_hdl) const;
    // Why the last retrieval failed; no error once it has succeeded.
    const DbError &lastError() const { return ids_buffer.lastError(); }
    // Says why of_setdatasource() failed: the database's error, unless the user knows of it already, or else
    // that the source does not fit the tree. A database that cannot be read is no fault of the definition.
    void reportUnbound() const;

    // Adds an item and its row; gives the handle. The position is "last", "sort", "after" or else first.
    virtual int of_insertitem(int al_parent, const QString &as_id, const QString &as_name,
                              const QString &as_flag, const QString &as_position, int al_after, int ai_index,
                              int ai_selectindex);
    virtual int of_insertitem(int al_parent, const QString &as_id, const QString &as_name,
                              const QString &as_flag, int ai_index, int ai_selectindex);
    // Removes an item and its row; -1 when it has children.
    virtual int of_deleteitem(int al_handle);
    // The label changes in the tree only, the leaf flag also in the row.
    int of_setlabel(int al_hdl, const QString &as_label, const QString &as_flag);
    // Whether there is a popup, from which level on, and with or without its editing commands.
    void of_setrmenu(bool ab_isrmenu, int ai_level = 1, bool ab_isredit = true);
    // The window that holds the tree, and gets its editing commands; null when there is none.
    virtual Window *of_getparentwindow() const;

    Q_INVOKABLE virtual void ue_collapseitem();
    Q_INVOKABLE virtual void ue_expandall();

protected:
    // What differs between the trees.
    struct Traits {
        QString rootData;
        QStringList pictures;
        QList<ColumnType> pictureColumnTypes;
        int unknownItemResult; // of of_deleteitem
    };

    DataTree(QWidget *parent, Traits traits);

    // 1, or -1 to -6 for the missing column, -7 to -12 for the column of a wrong type, -13 when the
    // retrieval fails.
    virtual int bind(const QString &dataObject, const QStringList &columns, const ValueList &arguments);
    virtual void openRoot();
    virtual QString defaultRootLabel() const { return {}; }
    virtual QString labelOf(const QString & /*id*/, const QString &name) const { return name; }

    Retrieved retrieve(const ValueList &arguments);
    bool retrieveAgain();
    int findRow(const QString &column, const QString &value); // lifts the filter

    void itemExpanding(int handle) override;
    void selectionMoved(int oldHandle, int newHandle) override;

    RowStore ids_buffer;
    int il_rhdl = 0;
    QString is_idcol, is_namecol, is_pidcol, is_lastclscol, is_pictureindexcol, is_selectpictureindexcol;
    bool ib_rmbmenu = true;
    bool ib_rmedit = true;
    int ii_mstalevel = 1;

private:
    int checkColumns(const QStringList &columns) const;
    std::optional<TreeItem> of_setitemattributes(int row) const;
    int childWithData(int parent, const QString &data) const;
    int place(int parent, const QString &position, int after, const TreeItem &item);

    const Traits m_traits;
    ValueList m_arguments;
};
