#include "quillon/frame/w_frame.h"

#include "context/context.h"
#include "platform/core/ini.h"
#include "platform/report/fonts.h"
#include "platform/ui/busy_painting.h"
#include "platform/ui/controls/drop_down_list.h"
#include "platform/ui/controls/link.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/input.h"
#include "platform/ui/mdi_area.h"
#include "quillon/frame/database_backup.h"
#include "quillon/frame/favourites.h"
#include "quillon/frame/u_logo.h"
#include "quillon/frame/u_splitbar.h"
#include "quillon/frame/u_statusbar.h"
#include "quillon/frame/u_toolbar.h"
#include "quillon/menus/m_frame.h"
#include "quillon/trees/ou_tvdw.h"
#include "quillon/util/string_functions.h"
#include "quillon/util/window_functions.h"

REGISTER_WINDOW(w_frame);

namespace {

constexpr int toolbarBand = 190;
constexpr int treeBelowList = 100;
constexpr int logoBelowToolbar = 7;
constexpr int sheetMargin = 16;
constexpr int shownPanelWidth = 700;
constexpr int openedPanelWidth = 850;
constexpr int shownSplitbarWidth = 8;
constexpr int narrowestPanel = 200;
constexpr int roomRightOfSplitter = 1000;
constexpr int stateItem = 2;
constexpr int clockItem = 5;

constexpr auto panelSection = "PanelType";

// A height in layout units from the top down to the bottom, both rounded to pixels as the window shows
// them, so that what lies above the status bar ends where the bar begins.
int heightBetween(int top, int bottom)
{
    return units::fromPixelsY(units::toPixelsY(bottom) - units::toPixelsY(top));
}

// clang-format off
QString limitText()
{
    return QString("您目前设定为最多允许打开%1个功能窗口,当前打开的窗口已达到最大数量,不能再打开新的功能窗口. \r\n"
                   "除非您关闭一部分已打开的窗口或在个性化设置中将设定值修改为更大的合适的值.");
}
// clang-format on

} // namespace

w_frame::w_frame()
    : mdi_1(new MdiArea(this)), st_splitbar(new u_splitbar(this)), ddplb_1(new DropDownList(this)),
      tv_1(new ou_tvdw(this)), uo_statusbar(new u_statusbar(this)), uo_logo(new u_logo(this)),
      uo_toolbar(new u_toolbar(this)), ids_addbill("d_addbill")
{
    setOuterSize(3131, 1996);
    setOpensMaximized(true);
    setWindowTitle("系统");
    setBackground(colors::buttonFace);
    setMenu(std::make_unique<m_frame>());

    units::resize(st_splitbar, ii_splitbar_width, 80);
    st_splitbar->onPressed.replace([this] {
        st_splitbar->setBackground(colors::rgb(0, 0, 0));
        st_splitbar->raise();
    });
    st_splitbar->onDragged.replace([this](int x) { dragSplitter(x); });
    st_splitbar->onReleased.replace([this] { endSplitterDrag(); });

    ddplb_1->setFont(fonts::font("宋体", -9, 700));
    ddplb_1->setTextColor(colors::rgb(128, 0, 0));
    ddplb_1->onSelectionChanged.replace([this](int index) { wf_choosemodule(index); });
    // The empty module list of a frame that could not read the modules tries again.
    ddplb_1->onDropDown.replace([this] {
        if (!m_modulesUnread)
            return;
        m_modulesUnread = !openModules();
        if (!m_modulesUnread)
            ue_resize();
    });
    tv_1->ib_nameaddid = false;
    tv_1->setPictures(
        {"PasteFunction!", "CreateRuntime5!", "Layer!",        "Project!",        "Library5!",
         "Regenerate!",    "RunWindow!",      "jtyh.jpg",      "AddWatch!",       "AlignBottom!",
         "AppIcon!",       "ArrangeIcons!",   "BringToFront!", "ArrangeTables5!", "CheckIn!",
         "ComputeToday5!", "ComputeSum!",     "Custom005!",    "Custom042!",      "ToDoList!",
         "UnionReturn!",   "Custom050!",      "Rectangle!",    "Rectangle!",      "Report5!"});
    connectTree();
    uo_logo->hide();
    ids_addbill.insertRow();
}

w_frame::~w_frame()
{
    leaveContext();
}

// The modules are read once the frame stands on the screen, so that a wait for the server shows there, under
// the busy pointer, and not as a screen without the program. The tips come after them: posted beside them,
// they would open inside the message that the modules could not be read, and over it.
void w_frame::opened()
{
    context().mainFrame = this;
    setWindowTitle(context().gs_appname);
    ue_open();
    ue_resize();
    events::post(this, [this] {
        paintWhileBusy(this);
        m_modulesUnread = !openModules();
        ue_resize();
        events::post(this, "ue_postopen");
    });
}

// A page that could not read the modules has said why and closed. The module list and the tree would only
// fail the same way, so the frame stays without them until the user opens the empty module list.
bool w_frame::openModules()
{
    mdiwallpaper = mdi_1->open("w_module");
    if (!mdiwallpaper || mdiwallpaper->hasClosed())
        return false;
    fillModules();
    expandFirstItems();
    return true;
}

// The module list: all modules, then the role's, each with its place in the two lists of names.
void w_frame::fillModules()
{
    static const QStringList pictures = {"AddWatch5!", "Custom039!", "Custom040!", "Custom041!", "Custom042!",
                                         "Custom043!", "Custom044!", "Custom045!", "Custom046!", "Custom047!",
                                         "Custom048!", "Custom073!", "Custom099!"};
    RowStore modules("d_module", &sqlca());
    const int rows = modules.retrieve({context().gs_roleid, context().gi_sysid}).count();
    context().gs_tv = ini::read(context().gs_inipath, panelSection, "lastmodul", allModules);
    const QString &remembered = context().gs_tv;

    const QSignalBlocker quiet(ddplb_1);
    ddplb_1->append(allModules, pictures.last());
    is_ddlbname = {allModules};
    is_sqlfilter1 = {"%"};
    int selected = remembered == allModules ? 1 : 0;
    for (int row = 1; row <= rows; ++row) {
        const QString name = modules.text(row, "modulename");
        ddplb_1->append(name, row % 12 == 0 ? QString() : pictures[row % 12 - 1]);
        is_ddlbname << name;
        is_sqlfilter1 << QString::number(modules.integer(row, "moduleid"));
        if (remembered == name)
            selected = row + 1;
    }
    selected = std::max(selected, 1);
    if (remembered.trimmed().isEmpty()) {
        ddplb_1->hide();
        ii_width = 0;
        return;
    }
    ddplb_1->show();
    ddplb_1->selectItem(selected);
    wf_choosemodule(selected);
    ii_width = openedPanelWidth;
    ddplb_1->raise();
}

// The first four items below the root are opened, and the second of them selected.
void w_frame::expandFirstItems()
{
    const int root = tv_1->firstChild(0);
    const QList<int> modules = root > 0 ? tv_1->childItems(root) : QList<int>();
    for (int index = 0; index < std::min<qsizetype>(4, modules.size()); ++index) {
        tv_1->expandSubtree(modules[index]);
        if (index == 1)
            tv_1->selectItem(modules[index]);
    }
}

void w_frame::ue_open()
{
    ib_resize = true;
    const std::pair<QString, QString> items[] = {
        {context().gs_zt.isEmpty() ? "当前账套:" + context().gs_zt_mc : context().gs_zt,
         "pict\\microhelp.BMP"},
        {"状态:就绪", "pict\\status.bmp"},
        {context().gs_appname, "pict\\appname.gif"},
        {context().gs_username, "pict\\user.gif"},
        {QString(), "pict\\time.gif"},
    };
    uo_statusbar->of_initstatus("10/3.5/3.5/2.5/4", ii_statusbar_height);
    m_statusHeight = ii_statusbar_height;
    int number = 0;
    for (const auto &item : items)
        uo_statusbar->of_settext(++number, item.first);
    number = 0;
    for (const auto &item : items)
        uo_statusbar->of_setpicture(++number, item.second);
    uo_statusbar->of_initprogressidx(stateItem);
    uo_statusbar->of_showclock(clockItem);
    mdi_1->show();
    units::move(uo_toolbar, 0, 0);
    uo_toolbar->of_readfrommenu();
    units::resize(uo_logo->shl_1, units::fromPixelsX(62), units::fromPixelsY(41));
    uo_logo->show();
    uo_statusbar->show();
    if (Menu *operations = menu() ? menu()->find("m_operation") : nullptr) {
        for (const std::unique_ptr<Menu> &item : operations->items()) {
            uo_toolbar->of_menusetenabled(*item, false);
            item->enabled = false;
        }
    }
}

void w_frame::ue_postopen()
{
    is_updatenotice = ini::read(context().gs_inipath, "app_env", "updatenotice", "1");
    if (isOpen() && ini::read(context().gs_inipath, "app_env", "tips", "1") != "0")
        windows::open("w_tips", {}, this);
}

void w_frame::resized(int width, int height)
{
    m_workspace = {width, height};
    ue_resize();
}

void w_frame::ue_resize()
{
    if (!ib_resize) {
        mdi_1->hide();
        uo_statusbar->hide();
        uo_logo->hide();
    }
    const int width = m_workspace.width();
    const int height = m_workspace.height();
    const int below = height - m_statusHeight;
    if (ib_resize) {
        units::setWidth(uo_toolbar, width);
        const QRect toolbar = units::geometry(uo_toolbar);
        units::move(uo_logo, width - units::geometry(uo_logo).width(), toolbar.y() + logoBelowToolbar);
    }
    units::place(ddplb_1, 0, toolbarBand, ii_width, units::geometry(ddplb_1).height());
    const int treeTop = toolbarBand + treeBelowList;
    units::place(tv_1, 0, treeTop, ii_width, heightBetween(treeTop, below));
    units::place(st_splitbar, ii_width, toolbarBand, ii_splitbar_width, heightBetween(toolbarBand, below));
    const int clientX = context().gs_tv.trimmed().isEmpty() ? 0 : ii_width + ii_splitbar_width;
    units::place(mdi_1, clientX, toolbarBand, width - clientX, heightBetween(toolbarBand, below));
    const QSize client = mdi_1->size();
    for (const Window *sheet : mdi_1->sheets()) {
        // A maximised sheet follows the client by itself.
        if (QWidget *frame = mdi_1->frameOf(sheet); frame && !mdi_1->isMaximized(sheet))
            frame->resize(client - QSize(units::toPixelsX(sheetMargin), units::toPixelsY(sheetMargin)));
    }
    if (ib_resize)
        uo_statusbar->of_refresh();
    uo_logo->raise();
}

void w_frame::ue_showstatus()
{
    uo_statusbar->of_setvisible(true);
    m_statusHeight = ii_statusbar_height;
    ue_resize();
}

void w_frame::ue_hidestatus()
{
    uo_statusbar->of_setvisible(false);
    m_statusHeight = 0;
    ue_resize();
}

// Nothing reads a stored panel state back but the module list's own lastmodul, which keeps the last choice.
void w_frame::ue_showtv()
{
    ddplb_1->show();
    tv_1->show();
    ii_width = shownPanelWidth;
    st_splitbar->show();
    st_splitbar->setEnabled(true);
    ii_splitbar_width = shownSplitbarWidth;
    context().gs_tv = allModules;
    ue_resize();
}

void w_frame::ue_hidetv()
{
    ddplb_1->hide();
    tv_1->hide();
    ii_width = 0;
    st_splitbar->hide();
    st_splitbar->setEnabled(false);
    ii_splitbar_width = 0;
    context().gs_tv.clear();
    ue_resize();
}

// The panel keeps at least its narrowest width, however narrow the frame.
void w_frame::dragSplitter(int pointerX)
{
    const int widest = m_workspace.width() - roomRightOfSplitter;
    const int x = pointerX < narrowestPanel ? narrowestPanel : pointerX > widest ? widest : pointerX;
    units::move(st_splitbar, std::max(narrowestPanel, x), units::geometry(st_splitbar).y());
}

void w_frame::endSplitterDrag()
{
    st_splitbar->setBackground(colors::buttonFace);
    st_splitbar->raise();
    ii_width = units::geometry(st_splitbar).x();
    ue_resize();
}

// --- Opening functions

void w_frame::of_select_function(const QString &as_id)
{
    const auto target = launcher.prepare(as_id.trimmed().toLongLong(), FunctionLauncher::Parameter::WithId);
    if (!target)
        return;
    of_showmicrohelp(1, context().str_lastfunc.efmicohelp);
    // The parameter is in str_lastfunc; as an open parameter a list would take it for a column to pick.
    of_opensheet(target->docked ? "N" : "Y", target->windowClass);
}

void w_frame::of_select_function(const QString &as_id, const QString &as_arg)
{
    const auto target = launcher.prepare(as_id.trimmed().toLongLong(), FunctionLauncher::Parameter::AsStored);
    if (!target)
        return;
    of_showmicrohelp(1, context().str_lastfunc.efmicohelp);
    if (target->docked)
        of_opensheet("N", target->windowClass);
    else
        of_opensheetwithparm("Y", target->windowClass, as_arg);
}

void w_frame::of_select_function(qint64 funcid)
{
    of_select_function(QString::number(funcid));
}

int w_frame::of_select_tools(qint64 funcid)
{
    return launcher.prepare(funcid, FunctionLauncher::Parameter::WithId) ? 1 : -1;
}

void w_frame::of_opensheet(const QString &, const QString &winname)
{
    openSheet(winname, {});
}

void w_frame::of_opensheetwithparm(const QString &, const QString &winname, const QString &as_parm)
{
    openSheet(winname, as_parm);
}

// An open sheet of the function comes to the top; a new one counts against the limit, the navigation page
// among the sheets.
void w_frame::openSheet(const QString &winname, Parcel parameter)
{
    const QString funcid = context().str_lastfunc.efid;
    Window *sheet = mdi_1->findByTag(funcid);
    if (sheet) {
        mdi_1->activate(sheet);
    } else if (f_getsheetcount() > sheetLimit) {
        dialogs::message("提示", limitText().arg(sheetLimit), dialogs::Icon::Warning);
        return;
    } else {
        sheet = mdi_1->open(winname, std::move(parameter), context().str_lastfunc.efname);
        if (!sheet)
            return;
    }
    mdi_1->setTag(sheet, funcid);
    mdi_1->maximize(sheet);
}

void w_frame::wf_cygn(const QString &as_para)
{
    if (il_selectedid != 0)
        favourites::wf_cygn(il_selectedid, as_para);
}

void w_frame::of_showmicrohelp(int xh, const QString &msg)
{
    uo_statusbar->of_settext(xh, f_str_isnull(msg) ? QString("提示") : "提示：" + msg);
}

QList<Window *> w_frame::documents() const
{
    return mdi_1->sheets();
}

Window *w_frame::of_getactivewindow() const
{
    return mdi_1->activeSheet();
}

void w_frame::activateDocument(Window *document)
{
    mdi_1->activate(document);
}

// --- Keys and closing

// Esc closes the active sheet, but never the navigation page.
bool w_frame::keyPressed(const KeyPress &key)
{
    if (key.key != Qt::Key_Escape)
        return false;
    if (Window *sheet = mdi_1->activeSheet(); sheet && sheet->className() != "w_module")
        sheet->close();
    return true;
}

// The navigation page closes only while closing is allowed, so that is allowed from the Yes on, and no
// longer once a sheet has kept itself open.
bool w_frame::closeQuery()
{
    if (!dialogs::confirm("确认", "您真的要退出系统吗？"))
        return false;
    // The sheets' closing and the backup may wait for the server. Meanwhile the screen shows the frame as it
    // is: without the question, and then without its sheets.
    paintWhileBusy(this);
    context().gb_allowclose = true;
    const auto refused = [] {
        context().gb_allowclose = false;
        return false;
    };
    if (!f_closewindowsbeside(this))
        return refused();
    while (mdi_1->count() > 0) {
        Window *sheet = mdi_1->activeSheet() ? mdi_1->activeSheet() : mdi_1->sheets().last();
        const QPointer<Window> closing = sheet;
        sheet->close();
        if (closing && !closing->hasClosed())
            return refused();
    }
    paintWhileBusy(this);
    backUp();
    sqlca().disconnect();
    return true;
}

// A failure is shown, and the exit goes on when the user has seen it.
void w_frame::backUp()
{
    const WaitPointer busy;
    WindowFunctions::pub_f_process("正在自动备份数据", Decimal::fromUnits(5, 2));
    DatabaseBackup backup;
    backup.onProgress = [](const QString &text, double done) {
        WindowFunctions::pub_f_process(text, Decimal::fromUnits(qRound(done * 100), 2));
    };
    const bool written = backup.run().has_value();
    WindowFunctions::pub_f_process_stop();
    if (!written)
        dialogs::message("提示", "自动备份没有成功：" + backup.errorText(), dialogs::Icon::Warning);
}

void w_frame::closed()
{
    leaveContext();
}

void w_frame::leaveContext()
{
    if (context().mainFrame == this)
        context().mainFrame = nullptr;
    context().gs_tv.clear();
}

#include "moc_w_frame.cpp"
