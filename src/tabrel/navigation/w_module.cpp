/*
 * Lays out the navigation page and fills it for one module at a time. opened() reads the role's
 * modules into dw_module, gives the main ones a button in uo_1 and selects the first. From then on
 * a button moves the current row of dw_module, and the row change leads to showModule, which loads
 * dw_mid and dw_but, sets the banner and marks the button. wf_selectedmodule has to run first in
 * there, since it decides whether dw_mid is a grid or a designed page, and later steps depend on
 * that.
 */
#include "tabrel/navigation/w_module.h"

#include "context/context.h"
#include "platform/db/server_action.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/check_box.h"
#include "platform/ui/dialogs.h"
#include "quillon/frame/fixed_functions.h"
#include "quillon/menus/m_frame.h"
#include "quillon/util/help.h"
#include "quillon/util/window_functions.h"
#include "tabrel/navigation/function_page.h"
#include "tabrel/navigation/module_banner.h"
#include "tabrel/navigation/module_bar.h"

REGISTER_WINDOW(w_module);

namespace {

constexpr int barWidth = 800;
constexpr int moduleListWidth = 700;
constexpr int middleWidth = 2391;
constexpr int ii_right = 654;
constexpr int rightInView = 600;

struct ModuleLook {
    const char *name;
    const char *picture;
    const char *summary;
};

// The modules that get a button.
constexpr ModuleLook mainModules[] = {
    {"送货管理", "出纳业务.png", "开单、收款和对账"},
    {"统计报表", "出纳报表.png", "汇总和分析"},
    {"基础数据", "基础数据.png", "货品、客户和其他资料"},
    {"系统管理", "系统管理.png", "菜单、权限和口令"},
};
constexpr ModuleLook favourites{"常用功能", "icon:folder-favorites", "用右键添加或删除"};
constexpr ModuleLook otherModule{"", "pict\\module.GIF", ""};

const ModuleLook *mainModule(const QString &name)
{
    const auto found = std::ranges::find(mainModules, name, [](auto &look) { return QString(look.name); });
    return found == std::end(mainModules) ? nullptr : found;
}

// The pages that are drawn for their modules, whose cards open functions by id.
constexpr const char *designedPages[] = {"d_sys_func_202", "d_sys_func_206", "d_sys_func_207"};

// Exists for its initialiser, which registers where a designed page shows each function. Blank
// texts and tags of one character are left out, and a page that cannot be loaded adds nothing.
[[maybe_unused]] const bool pagesNamed = fixed_functions::add([] {
    QList<fixed_functions::Place> places;
    for (const char *page : designedPages) {
        const std::optional<Definition> design = Definition::load(page);
        for (const Element &element : design ? design->elements : std::vector<Element>()) {
            if (element.kind == Element::Kind::Text && element.tag.size() > 1 &&
                !element.text.trimmed().isEmpty())
                places.append(
                    {element.tag.toLongLong(), QString("导航页的“%1”").arg(element.text.trimmed())});
        }
    }
    return places;
});

Retrieved retrieveForRole(RowStore &list)
{
    list.setTransaction(&sqlca());
    return list.retrieve({context().gs_roleid, context().gi_sysid});
}

} // namespace

w_module::w_module()
    : uo_1(new ModuleBar(this)), dw_module(new DataView(this, "d_module")), dw_mid(new FunctionPage(this)),
      dw_but(new DataView(this, "d_sys_func_other")), dw_right(new DataView(this, "d_module_right")),
      cbx_nav(units::make<CheckBox>({0, 0, 512, 76}, this, "导航器切换", true)),
      cb_menu(units::make<Button>({0, 0, 430, 84}, this, "票据筛选")), m_banner(new ModuleBanner(this))
{
    setOuterSize(3355, 1972);
    setWindowTitle("导航窗口");
    setBackground(dw_mid->definition().background);
    for (DataView *list : findChildren<DataView *>())
        list->setBordered(false);
    dw_right->setScrollBars(false, false);
    cbx_nav->hide();
    cb_menu->hide();
    // Has to be done before opened(), whose first selection fills the page through these handlers.
    connectModules();
    connectFunctions();
}

void w_module::connectModules()
{
    dw_module->onRowFocusChanged.extend([this](int row) { showModuleOfRow(row); });
    uo_1->onSelected.replace([this](const QString &caption) {
        const int row = dw_module->findValue("modulename", caption);
        // For the current row there is no row change to wait for, so the module is shown directly
        // and a second click reads it again.
        if (row == dw_module->currentRow())
            showModuleOfRow(row);
        else
            dw_module->setCurrentRow(row);
    });
    cbx_nav->onClicked.replace([this] { showModuleOfRow(dw_module->currentRow()); });
    cb_menu->onClicked.replace([this] { windows::open("w_menu_manager", {}, this); });
}

void w_module::opened()
{
    const int modules = of_init();
    if (modules > 0)
        return fillModuleBar();
    if (modules == 0)
        return windows::closeAll();
    // The list has shown the database's message. Only the page closes, so that it can be opened again
    // once the database answers.
    m_unreadable = true;
    // closeQuery() refuses while gb_allowclose is off, so m_unreadable must be set before this.
    close();
}

int w_module::of_init()
{
    const Retrieved modules = retrieveForRole(*dw_module);
    if (modules.none())
        dialogs::message(context().gs_msgname, "没有给该用户分配功能模块！");
    return modules.countOrFailure();
}

void w_module::fillModuleBar()
{
    // The buttons come in the order of the rows, not of mainModules.
    for (int row = 1; row <= dw_module->rowCount(); ++row) {
        if (const ModuleLook *look = mainModule(dw_module->text(row, "modulename")))
            uo_1->of_additem(look->name, look->picture);
    }
    // Checked before the favourites are added, because their button would make the count 1 for a
    // role without any main module.
    if (uo_1->count() == 0) {
        dialogs::message("提示", "该操员没有分配权限");
        return;
    }
    uo_1->of_additem(favourites.name, favourites.picture);
    uo_1->of_selectbutton(1);
}

void w_module::activated()
{
    if (m_frame *mainMenu = m_frame::current()) {
        mainMenu->resetOperationItems();
        mainMenu->showWindowItems(false);
    }
    retrieveForRole(*dw_right);
    dw_module->setFocus();
}

bool w_module::closeQuery()
{
    return context().gb_allowclose || m_unreadable;
}

void w_module::ue_help()
{
    openHelp();
}

int w_module::wf_htmlhelp(const Window *win, const QString &helpfile, const QString &topic)
{
    return WindowFunctions::wf_htmlhelp(win, helpfile, topic);
}

void w_module::showModuleOfRow(int row)
{
    if (row > 0)
        showModule(dw_module->integer(row, "moduleid"), dw_module->text(row, "modulename"));
}

void w_module::showModule(qint64 moduleid, const QString &name)
{
    const RedrawLock drawOnce(this);
    // A failure from the module shown before must not be told again.
    m_unreadFunctions.reset();
    wf_selectedmodule(moduleid);
    if (dw_mid->isGrid())
        dw_mid->modify("t_1").text = " —— " + name;
    // This read comes before listFunctionsOffPage, which adds its rows to the same list.
    retrieveFunctions(*dw_but, moduleid);
    if (!dw_mid->isGrid())
        listFunctionsOffPage(moduleid);

    const ModuleLook *known = moduleid == 0 ? &favourites : mainModule(name);
    const ModuleLook &look = known ? *known : otherModule;
    m_banner->setModule(name, look.picture, look.summary);
    uo_1->mark(name);
    // Grey cards would otherwise pass for functions that the role may not use.
    if (m_unreadFunctions && server_action::toBeTold(*m_unreadFunctions))
        dialogs::message("提示", "无法读取该模块的功能：\n" + m_unreadFunctions->text);
}

Retrieved w_module::retrieveFunctions(RowStore &list, qint64 moduleid)
{
    list.setTransaction(&sqlca());
    const Retrieved read = list.retrieve({context().gs_roleid, moduleid, context().gi_sysid});
    // Later failures are dropped, so showing a module, which takes two or three reads, leads to
    // one message at most.
    if (read.failed() && !m_unreadFunctions)
        m_unreadFunctions = list.lastError();
    return read;
}

void w_module::wf_refresh()
{
    showModuleOfRow(dw_module->currentRow());
    retrieveForRole(*dw_right);
}

void w_module::wf_selectedmodule(qint64 al_module)
{
    const QString designed = QString("d_sys_func_%1").arg(al_module);
    // Module 202 looks for d_sys_func_202. A module without such a definition gets the grid, as
    // does every module while cbx_nav is unticked.
    if (cbx_nav->isChecked() && Definition::load(designed)) {
        dw_mid->setDefinition(designed);
        // The designed page is not filled by a query but gets a single inserted row; the rights
        // come from a separate store.
        dw_mid->insertRow();
        RowStore granted("d_sys_function");
        retrieveFunctions(granted, al_module);
        dw_mid->markGrants(granted);
        return;
    }
    // offerFavourite goes by this name: on d_sys_function_cygn it offers to remove a function,
    // elsewhere to add it.
    dw_mid->setDefinition(cbx_nav->isChecked() && al_module == 0 ? "d_sys_function_cygn" : "d_sys_function");
    retrieveFunctions(*dw_mid, al_module);
}

// A function added in the menu manager has no place on a designed page, and could not be reached otherwise.
void w_module::listFunctionsOffPage(qint64 moduleid)
{
    RowStore granted("d_sys_function");
    retrieveFunctions(granted, moduleid);
    for (int row = 1; row <= granted.rowCount(); ++row) {
        // markGrants has left the tags of granted functions alone, so offers() still finds them. A
        // function that is missing there is listed only if its runwhat names a known window.
        if (!dw_mid->offers(granted.integer(row, "funcid")) &&
            windows::isKnown(granted.text(row, "runwhat").toLower()))
            granted.copyRows(row, row, *dw_but);
    }
}

void w_module::wf_resize(int width, int height)
{
    // The classic frame has a module tree of its own.
    const int ii_module = context().gs_tv.isEmpty() ? barWidth : 0;
    // With the bar, 800 + 2391 + 654 make 3845. A width of 4245 leaves 400 spare, half of it for
    // the banner, and the middle starts at 1000. A width of 3355 leaves none: the banner gets
    // width 0 and the middle starts at 800.
    const int spare = width - (ii_module + middleWidth + ii_right);
    const int middleX = ii_module + std::max(0, spare / 2);
    const int othersY = height * 7 / 10;

    placeModules(ii_module, height);
    units::place(m_banner, ii_module, 0, middleX - ii_module, height);
    units::place(dw_mid, middleX, spare > 0 ? 80 : 0, width - middleX - rightInView, othersY - 8);
    units::place(dw_but, middleX, othersY, middleWidth, height - othersY);
    // Starts 600 from the right edge but is 654 wide, so its last 54 units lie outside the window.
    units::place(dw_right, width - rightInView, 0, ii_right, height);
    dw_right->modify("rr_1").height = height - 40;
    units::move(cbx_nav, width - ii_right + 55, 20);
    units::move(cb_menu, width - ii_right + 55, 20);
}

// The list lies behind the bar, and comes out below the buttons only for a module that has none.
void w_module::placeModules(int width, int height)
{
    const int listWidth = std::min(width, moduleListWidth);
    // The button of the favourites counts too, so five rows with five buttons keep the list behind
    // the bar, and a sixth row brings it out.
    const bool needed = dw_module->rowCount() > uo_1->count();
    const int top = needed ? uo_1->buttonsHeight() : 0;
    units::place(uo_1, 0, 0, width, height);
    units::place(dw_module, needed ? (width - listWidth) / 2 : 0, top, listWidth, height - top);
    if (!needed)
        dw_module->stackUnder(uo_1);
}

#include "moc_w_module.cpp"
