/*
 * Builds a tree over one store of rows and keeps items and rows in step. Binding names the
 * columns, checks them, retrieves the rows and opens the root; after that a level is filled when
 * its item is first expanded, by filtering the store on the parent's data. That filter stays on
 * the shared store until the next level replaces it or findRow() lifts it. Inserting and deleting
 * load a level before they touch it, since an item without child items may simply not have been
 * opened yet.
 */
#include "quillon/trees/data_tree.h"

#include "context/context.h"
#include "platform/db/server_action.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "quillon/util/string_functions.h"

namespace {

constexpr int columnCountOfTree = 6;
// The first four columns, id, name, parent id and leaf flag, must be text. The two picture columns
// after them may have the types that the traits allow.
constexpr int textColumnCount = 4;
constexpr int maxArguments = 5;
constexpr int retrievalFailed = -13;

bool isLeafFlag(const QString &flag)
{
    return flag == "Y";
}

} // namespace

DataTree::DataTree(QWidget *parent, Traits traits) : TreeView(parent), m_traits(std::move(traits))
{
    units::resize(this, 1024, 1324);
    setRootIsDecorated(false);
    setPictures(m_traits.pictures);
}

int DataTree::of_setdatasource(const QString &as_dw, const QString &as_id, const QString &as_name,
                               const QString &as_pid, const QString &as_lastcls,
                               const QString &as_pictureindexcol, const QString &as_selectpictureindexcol,
                               const ValueList &as_retrieve)
{
    return bind(as_dw, {as_id, as_name, as_pid, as_lastcls, as_pictureindexcol, as_selectpictureindexcol},
                as_retrieve);
}

int DataTree::bind(const QString &dataObject, const QStringList &columns, const ValueList &arguments)
{
    if (f_str_isnull(dataObject) || std::ranges::any_of(columns, f_str_isnull))
        return -1;
    is_idcol = columns[0];
    is_namecol = columns[1];
    is_pidcol = columns[2];
    is_lastclscol = columns[3];
    is_pictureindexcol = columns[4];
    is_selectpictureindexcol = columns[5];
    if (!ids_buffer.setDefinition(dataObject))
        return -1;
    ids_buffer.setTransaction(&sqlca());

    // The columns are checked before the retrieval, so a definition that does not fit is reported
    // as such and costs no query.
    if (const int code = checkColumns(columns); code < 0)
        return code;
    if (retrieve(arguments).failed())
        return retrievalFailed;
    openRoot();
    return 1;
}

void DataTree::reportUnbound() const
{
    // Code 0 means that the database reported nothing, so the binding failed over the definition
    // or its columns.
    const DbError &failure = lastError();
    if (failure.code == 0)
        dialogs::message("错误", "设置TreeView数据错误", dialogs::Icon::Stop);
    else if (server_action::toBeTold(failure))
        dialogs::message("错误", failure.text, dialogs::Icon::Stop);
}

int DataTree::checkColumns(const QStringList &columns) const
{
    // Two passes, so that a missing column is reported before a wrong type. For the fifth column,
    // i = 4, a missing one gives -1 - 4 = -5 and one of a wrong type gives -1 - 6 - 4 = -11.
    for (int i = 0; i < columnCountOfTree; ++i) {
        if (!ids_buffer.column(columns[i]))
            return -1 - i;
    }
    for (int i = 0; i < columnCountOfTree; ++i) {
        const ColumnType type = ids_buffer.column(columns[i])->type;
        if (i < textColumnCount ? type != ColumnType::Char : !m_traits.pictureColumnTypes.contains(type))
            return -1 - columnCountOfTree - i;
    }
    return 1;
}

Retrieved DataTree::retrieve(const ValueList &arguments)
{
    // Too many arguments are dropped altogether, not cut down: six retrieve with none, five with
    // all five. They are kept because retrieveAgain() repeats the query with them.
    m_arguments = arguments.size() > maxArguments ? ValueList() : arguments;
    return ids_buffer.retrieve(m_arguments);
}

// Through a second store, so that a failure leaves the rows for the levels that are still to be filled.
bool DataTree::retrieveAgain()
{
    RowStore fresh;
    fresh.setDefinition(ids_buffer.definition());
    fresh.setTransaction(&sqlca());
    if (!ids_buffer.hasDefinition() || fresh.retrieve(m_arguments).failed())
        return false;
    ids_buffer.cloneFrom(fresh);
    return true;
}

void DataTree::openRoot()
{
    // Expanding fills the first level through itemExpanding(), which is why the rows must have
    // been retrieved by now.
    expandItem(il_rhdl);
    selectItem(il_rhdl);
}

int DataTree::of_insertroot(const QString &as_rlabel)
{
    // The label given comes first, then the tree's own default, and 树 when both are null. The root
    // claims children before any are known, so that it can be expanded.
    const QString label = f_str_isnull(as_rlabel) ? defaultRootLabel() : as_rlabel;
    il_rhdl = insertLast(0, {.label = f_str_isnull(label) ? "树" : label,
                             .data = m_traits.rootData,
                             .picture = 1,
                             .selectedPicture = 1,
                             .children = true});
    return il_rhdl;
}

std::optional<DataTree::Identity> DataTree::of_getidtype(int al_hdl) const
{
    const std::optional<TreeItem> found = item(al_hdl);
    if (!found)
        return std::nullopt;
    const QString text = trimSpaces(found->data);
    // "A-01-2" splits at its first hyphen into type "A" and id "01-2". Without a hyphen the
    // position is -1, so mid(0) takes the whole text as the id and the type stays empty.
    const qsizetype hyphen = text.indexOf('-');
    return Identity{.id = text.mid(hyphen + 1), .type = hyphen < 0 ? "" : text.left(hyphen), .data = text};
}

int DataTree::of_populatelevel(int al_parent)
{
    const WaitPointer wait;
    const std::optional<Identity> above = of_getidtype(al_parent);
    // Children are matched on the parent's whole data, type included, not on the id part. Empty
    // data is refused, as it names no parent.
    if (!above || above->data.isEmpty() || !ids_buffer.setFilter(is_pidcol + " = :id", {{"id", above->data}}))
        return -1;
    ids_buffer.setSort(is_idcol + " A");
    const int rows = ids_buffer.rowCount();
    for (int row = 1; row <= rows; ++row) {
        const std::optional<TreeItem> child = of_setitemattributes(row);
        // A null value in a row stops the level with -1; the items appended before it stay in the
        // tree.
        if (!child)
            return -1;
        insertLast(al_parent, *child);
    }
    return rows;
}

// The item of a row; nothing when one of its values is null.
std::optional<TreeItem> DataTree::of_setitemattributes(int row) const
{
    for (const QString &column :
         {is_idcol, is_namecol, is_lastclscol, is_pictureindexcol, is_selectpictureindexcol}) {
        if (ids_buffer.item(row, column).isNull())
            return std::nullopt;
    }
    const QString id = ids_buffer.text(row, is_idcol);
    return TreeItem{.label = labelOf(id, ids_buffer.text(row, is_namecol)),
                    .data = trimSpaces(id),
                    .picture = ids_buffer.item(row, is_pictureindexcol).toInt(),
                    .selectedPicture = ids_buffer.item(row, is_selectpictureindexcol).toInt(),
                    .children = !isLeafFlag(ids_buffer.text(row, is_lastclscol))};
}

void DataTree::itemExpanding(int handle)
{
    // An item that has children already is left alone, or expanding it again would append them
    // twice. When no row is found, or the level fails, the expander goes.
    if (firstChild(handle) == 0 && of_populatelevel(handle) < 1)
        changeItem(handle, [](TreeItem &empty) { empty.children = false; });
}

void DataTree::selectionMoved(int oldHandle, int newHandle)
{
    changeItem(oldHandle, [](TreeItem &left) { left.bold = false; });
    changeItem(newHandle, [](TreeItem &current) { current.bold = true; });
}

int DataTree::of_insertitem(int al_parent, const QString &as_id, const QString &as_name,
                            const QString &as_flag, int ai_index, int ai_selectindex)
{
    return of_insertitem(al_parent, as_id, as_name, as_flag, "last", 0, ai_index, ai_selectindex);
}

int DataTree::of_insertitem(int al_parent, const QString &as_id, const QString &as_name,
                            const QString &as_flag, const QString &as_position, int al_after, int ai_index,
                            int ai_selectindex)
{
    const std::optional<Identity> above = of_getidtype(al_parent);
    if (!above)
        return -1;
    // With one child the parent would count as filled. Its rows may already hold the new one.
    if (firstChild(al_parent) == 0) {
        // The result does not matter here: a parent without rows is the ordinary case for a first
        // child.
        of_populatelevel(al_parent);
        if (const int loaded = childWithData(al_parent, trimSpaces(as_id)))
            return loaded;
    }

    // The row comes first because the item is built by reading it back, with the same null check
    // as for retrieved rows. When a value is not stored, an item cannot be built or the tree gives
    // no handle, the row is deleted again, so that no row stays behind without its item.
    const int row = ids_buffer.insertRow();
    const bool stored =
        ids_buffer.setItem(row, is_idcol, as_id) && ids_buffer.setItem(row, is_namecol, as_name) &&
        ids_buffer.setItem(row, is_lastclscol, as_flag) && ids_buffer.setItem(row, is_pidcol, above->data) &&
        ids_buffer.setItem(row, is_pictureindexcol, ai_index) &&
        ids_buffer.setItem(row, is_selectpictureindexcol, ai_selectindex);
    const std::optional<TreeItem> added = stored ? of_setitemattributes(row) : std::nullopt;
    if (const int handle = added ? place(al_parent, as_position.toLower(), al_after, *added) : 0)
        return handle;
    ids_buffer.deleteRow(row);
    return -1;
}

int DataTree::childWithData(int parent, const QString &data) const
{
    const QList<int> handles = childItems(parent);
    const auto found = std::ranges::find_if(handles, [&](int child) { return item(child)->data == data; });
    // 0 stands for no item, as it does for firstChild(), so the caller can test the handle
    // directly.
    return found == handles.end() ? 0 : *found;
}

int DataTree::place(int parent, const QString &position, int after, const TreeItem &item)
{
    // Expects the position in lower case, which of_insertitem() sees to. `after` is used for
    // "after" alone; an unknown position puts the item first.
    if (position == "last")
        return insertLast(parent, item);
    if (position == "sort")
        return insertSorted(parent, item);
    return position == "after" ? insertAfter(parent, after, item) : insertFirst(parent, item);
}

int DataTree::of_deleteitem(int al_handle)
{
    const std::optional<Identity> identity = of_getidtype(al_handle);
    if (!identity)
        return m_traits.unknownItemResult;
    // Loads children that were never shown. Without this, an unopened item would look childless,
    // and deleting it would leave its children's rows without a parent.
    expandItem(al_handle);
    if (firstChild(al_handle) != 0)
        return -1;
    ids_buffer.deleteRow(findRow(is_idcol, identity->data));
    deleteItem(al_handle);
    return 1;
}

int DataTree::of_setlabel(int al_hdl, const QString &as_label, const QString &as_flag)
{
    // The row is found by the item's data, which this change leaves alone, so the handle is all
    // that a caller needs.
    const bool found = changeItem(al_hdl, [&](TreeItem &changed) {
        changed.label = as_label;
        changed.children = !isLeafFlag(as_flag);
        ids_buffer.setItem(findRow(is_idcol, changed.data), is_lastclscol, as_flag);
    });
    return found ? 1 : -1;
}

int DataTree::findRow(const QString &column, const QString &value)
{
    // of_populatelevel() leaves only one parent's rows in view, and the row sought may belong to
    // another level. Row numbers from before this call may no longer hold, so use the number
    // returned.
    ids_buffer.setFilter({});
    return ids_buffer.findValue(column, value);
}

void DataTree::of_setrmenu(bool ab_isrmenu, int ai_level, bool ab_isredit)
{
    ib_rmbmenu = ab_isrmenu;
    ii_mstalevel = ai_level;
    ib_rmedit = ab_isredit;
}

Window *DataTree::of_getparentwindow() const
{
    return Window::of(this);
}

void DataTree::ue_collapseitem()
{
    collapseItem(il_rhdl);
}

void DataTree::ue_expandall()
{
    expandSubtree(il_rhdl);
}

#include "moc_data_tree.cpp"
