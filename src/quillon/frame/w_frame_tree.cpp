// The classic frame's function tree: filled for the chosen module, it switches the navigation page to
// the module of the selected item, opens a function by a double click or Enter and offers the frequently used
// list by a right click.

#include "context/context.h"
#include "platform/core/ini.h"
#include "platform/ui/controls/drop_down_list.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/input.h"
#include "quillon/frame/w_frame.h"
#include "quillon/menus/m_pub_popmenu.h"
#include "quillon/trees/ou_tvdw.h"

namespace {

constexpr auto favouritesName = "常用功能";
constexpr auto favouritesId = "00";
constexpr int firstFunctionPicture = 4;
constexpr int functionLevel = 3;
const QPoint popupOffset(5, 10);

// The text after "0-".
QString idOf(const TreeItem &item)
{
    return item.data.mid(2);
}

} // namespace

void w_frame::connectTree()
{
    tv_1->onSelectionChanged.extend([this](int, int newhandle) { treeSelectionChanged(newhandle); });
    tv_1->onDoubleClicked.extend([this](int handle) { treeDoubleClicked(handle); });
    // Enter opens the selected function as a double click does.
    tv_1->onKey.replace([this, inherited = tv_1->onKey.handler()](const KeyPress &press) {
        const int handle = tv_1->selectedItem();
        const std::optional<TreeItem> item = handle > 0 ? tv_1->item(handle) : std::nullopt;
        if (press.key != Qt::Key_Return || press.modifiers != Qt::NoModifier || !item ||
            item->picture < firstFunctionPicture)
            return inherited(press);
        treeDoubleClicked(handle);
        return true;
    });
    tv_1->onRightClicked.replace([this](int handle) { treeRightClicked(handle); });
}

void w_frame::wf_choosemodule(int index)
{
    if (index < 1 || index > is_ddlbname.size())
        return;
    const QString name = is_ddlbname[index - 1];
    tv_1->deleteAll();
    ini::write(context().gs_inipath, "PanelType", "lastmodul", name);
    context().gs_tv = name;
    const QString source = name == favouritesName ? "d_function_cygn_tv" : "d_function_tv";
    tv_1->of_insertroot(name);
    tv_1->of_setrmenu(false, 1, false);
    if (tv_1->of_setdatasource(source, "funcid", "funcname", "upid", "endflag", "levelid", "selpicidx",
                               {context().gs_roleid, "1", is_sqlfilter1[index - 1]}) < 0)
        tv_1->reportUnbound();
    if (name != allModules)
        tv_1->ue_expandall();
}

// The tree and the navigation page show what the role holds and sees now; the tree keeps its choice where
// it still offers it, and the page the module that the choice stands for.
void w_frame::ue_functionschanged()
{
    if (mdiwallpaper && mdiwallpaper->isOpen())
        events::trigger(mdiwallpaper.data(), "wf_refresh");
    if (m_modulesUnread || ddplb_1->isHidden())
        return;
    const std::optional<TreeItem> chosen = tv_1->item(tv_1->selectedItem());
    wf_choosemodule(ddplb_1->selectedItem());
    const std::function<int(int)> find = [&](int parent) {
        for (const int child : tv_1->childItems(parent)) {
            if (tv_1->item(child)->data == chosen->data)
                return child;
            if (const int below = find(child))
                return below;
        }
        return 0;
    };
    if (const int again = chosen ? find(0) : 0)
        tv_1->selectItem(again);
    is_funcid.clear();
    treeSelectionChanged(tv_1->selectedItem());
}

// A function's item stands for its module, except under module 200, where it stands for itself.
void w_frame::treeSelectionChanged(int newhandle)
{
    const std::optional<TreeItem> selected = tv_1->item(newhandle);
    QString id;
    QString name;
    switch (selected ? tv_1->level(newhandle) : 0) {
    case 2:
        id = idOf(*selected);
        name = selected->label;
        break;
    case functionLevel: {
        const std::optional<TreeItem> module = tv_1->item(tv_1->parentItem(newhandle));
        if (!module)
            return;
        const bool standsAlone = idOf(*module) == "200";
        id = standsAlone ? idOf(*selected) : idOf(*module);
        name = standsAlone ? selected->label : module->label;
        break;
    }
    case 1: {
        const std::optional<TreeItem> first = tv_1->item(tv_1->firstChild(newhandle));
        if (!first)
            return;
        id = first->data.left(3);
        name = first->label;
        break;
    }
    default:
        break;
    }
    if (id == is_funcid)
        return;
    is_funcid = id;
    if (mdiwallpaper)
        QMetaObject::invokeMethod(mdiwallpaper, "showModule", Q_ARG(qint64, id.toLongLong()),
                                  Q_ARG(QString, name));
}

void w_frame::treeDoubleClicked(int handle)
{
    const std::optional<TreeItem> item = tv_1->item(handle);
    if (!item || item->picture < firstFunctionPicture)
        return;
    const QString funcid = idOf(*item);
    if (funcid.startsWith("200"))
        return;
    if (Window *frame = windows::find("w_frame"))
        events::trigger(frame, "of_select_function", funcid);
}

// Replaces the tree's own popup: a function under a module can be added to the frequently used ones, one
// under the frequently used node taken out.
void w_frame::treeRightClicked(int handle)
{
    tv_1->il_curhdl = handle;
    tv_1->selectItem(handle);
    const std::optional<TreeItem> item = tv_1->item(handle);
    if (!item || tv_1->level(handle) < functionLevel)
        return;
    const auto identity = tv_1->of_getidtype(handle);
    const int parent = tv_1->parentItem(handle);
    const auto above = tv_1->of_getidtype(parent);
    if (!identity || !above)
        return;

    m_pub_popmenu menu;
    Menu *offered = menu.m_del;
    if (above->id != favouritesId) {
        const QString module = tv_1->item(parent)->label;
        ids_addbill.setItem(1, "parentid", above->id.toLongLong());
        ids_addbill.setItem(1, "parentname", module);
        ids_addbill.setItem(1, "menu_name", "XXX(" + module + ")");
        offered = menu.m_add;
    }
    offered->visible = offered->enabled = true;
    menu.of_setparent(this);
    il_selectedid = identity->id.toLongLong();
    menu.m_cygn->popup(tv_1, input::pointerPosition(tv_1) + popupOffset);
}
