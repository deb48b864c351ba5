/*
 * Fills a category tree from the rows in ids_buffer and lets a host insert, relabel, find and
 * reload items. Selecting and right-clicking both go through makeCurrent(), which sets the current
 * item and its parent together; the later insert and label calls act on that pair. Rows and items
 * are separate: wf_gethandle() sees loaded items, while findRow() and wf_find() work on the rows,
 * so a row may exist whose item does not yet.
 */
#include "quillon/trees/ou_tvdw.h"

#include "platform/ui/window.h"
#include "quillon/trees/m_tvdw.h"
#include "quillon/util/string_functions.h"

namespace {

constexpr int newLeafPicture = 11;
constexpr QPoint popupOffset{5, 10};

} // namespace

ou_tvdw::ou_tvdw(QWidget *parent)
    : DataTree(parent, {.rootData = "0-",
                        .pictures = {"pict\\pic001.BMP", "pict\\dir1a.bmp", "pict\\dir1b.bmp",
                                     "pict\\Report.bmp", "Library5!", "Window!", "Rectangle!", "RunWindow!"},
                        .pictureColumnTypes = {ColumnType::Long, ColumnType::Number, ColumnType::Decimal},
                        .unknownItemResult = -2})
{}

void ou_tvdw::openRoot()
{
    // Set before the root opens, so that the levels are filled from the narrowed rows.
    ids_buffer.setFilter(trimSpaces(is_filter));
    DataTree::openRoot();
}

QString ou_tvdw::labelOf(const QString &id, const QString &name) const
{
    // The part up to the first "-" is cut off: "A-103" with the name "Pumps" gives "103 Pumps".
    // Without a "-", indexOf() gives -1 and the id stays whole.
    return ib_nameaddid ? id.mid(id.indexOf('-') + 1) + ' ' + name : name;
}

int ou_tvdw::of_insertitem(int ai_child_flag, const QString &as_id, const QString &as_name)
{
    // A new sibling hangs on the parent of the current item, a new child on the current item
    // itself.
    const int above = ai_child_flag == 0 ? il_parent : il_curhdl;
    return of_insertitem(above, as_id, as_name, "Y", newLeafPicture, newLeafPicture) > 0 ? 1 : -1;
}

int ou_tvdw::of_setlabel(const QString &as_id, const QString &as_label)
{
    const bool found = changeItem(il_curhdl, [&](TreeItem &current) {
        current.label = as_id + ' ' + as_label;
        current.data = as_id;
    });
    return found ? 1 : -1;
}

int ou_tvdw::of_refresh()
{
    sortSubtree(firstChild(0));
    return 1;
}

int ou_tvdw::of_refresh(int al_handle)
{
    // The rows are read before any child is deleted, because a failed read must leave the old
    // children standing.
    if (!item(al_handle) || !retrieveAgain())
        return -1;
    deleteChildren(al_handle);
    of_populatelevel(al_handle);
    expandItem(al_handle);
    return 1;
}

void ou_tvdw::ue_refresh()
{
    of_refresh();
}

void ou_tvdw::wf_retrieve()
{
    retrieveAgain();
}

void ou_tvdw::wf_retrieve(const ValueList &as_retrieve)
{
    retrieve(as_retrieve);
    DataTree::openRoot();
}

bool ou_tvdw::of_havechild(int al_handle) const
{
    return al_handle > 0 && firstChild(al_handle) != 0;
}

int ou_tvdw::wf_gethandle(const QString &as_id) const
{
    return wf_gethandle(firstChild(0), as_id);
}

int ou_tvdw::wf_gethandle(int al_handle, const QString &as_data) const
{
    const std::optional<TreeItem> start = item(al_handle);
    if (!start)
        return -1;
    // The item itself is tested before its children, depth first, so of several items with the
    // same data the topmost on the first matching branch wins.
    if (start->data == as_data)
        return al_handle;
    for (int child : childItems(al_handle)) {
        if (const int found = wf_gethandle(child, as_data); found > 0)
            return found;
    }
    return -1;
}

int ou_tvdw::wf_find(const QString &as_find, const Bindings &bindings)
{
    // wf_gethandle() finds loaded items alone, so every level is opened first; the filter is then
    // cleared so that the search covers all rows.
    ue_expandall();
    ids_buffer.setFilter({});
    const int row = ids_buffer.find(as_find, bindings);
    return row > 0 && selectItem(wf_gethandle(ids_buffer.text(row, is_idcol))) ? 1 : -1;
}

QString ou_tvdw::of_get_fullmc(const QString &as_id, const QString &as_column)
{
    return ids_buffer.text(findRow(is_idcol, as_id), as_column);
}

void ou_tvdw::makeCurrent(int handle)
{
    il_curhdl = handle;
    il_parent = parentItem(handle);
}

void ou_tvdw::selectionMoved(int oldHandle, int newHandle)
{
    DataTree::selectionMoved(oldHandle, newHandle);
    makeCurrent(newHandle);
}

void ou_tvdw::rightClicked(int handle)
{
    // Done before the checks below, so il_curhdl names the clicked item even when no menu opens.
    makeCurrent(handle);
    selectItem(handle);
    const std::optional<Identity> identity = of_getidtype(handle);
    if (!ib_rmbmenu || !identity || level(handle) < ii_mstalevel)
        return;
    m_tvdw menu;
    menu.of_setparent(this, of_getparentwindow());
    offerEditing(menu, handle, *identity);
    menu.find("m_viewitem")->popup(this, input::pointerPosition(this) + popupOffset);
}

void ou_tvdw::offerEditing(Menu &menu, int handle, const Identity &identity)
{
    const bool isRoot = f_str_isnull(identity.id);
    // A root of type "0" takes one child through the menu; once it has one, "m_insertsub" is off.
    const bool isFilledRoot = isRoot && identity.type == "0" && of_havechild(handle);
    const bool isLeaf = of_get_fullmc(identity.data, is_lastclscol) == "Y";
    menu.find("m_insertsub")->enabled = ib_rmedit && !isFilledRoot && !isLeaf;
    menu.find("m_insert")->enabled = ib_rmedit && !isRoot;
    // This asks the rows and not the items, so children on a level that has not been opened also
    // prevent deletion.
    menu.find("m_delete")->enabled = ib_rmedit && !isRoot && findRow(is_pidcol, identity.data) < 1;
}

#include "moc_ou_tvdw.cpp"
