/*
 * Runs the main window around one table of buttons, which feeds the strip, the query for the
 * grants and the names given to fixed_functions. The constructor builds the strip with its
 * function buttons hidden; opened() enters the window in the context and posts ue_postopen, which
 * fills the status bar, shows the granted buttons and opens the navigation page. A click on a
 * function button reads the grants afresh, then goes through of_select_function and the launcher
 * to a docked or a separate window. Closing gives up the connection last.
 */
#include "tabrel/main_window/w_main2.h"

#include "context/context.h"
#include "platform/core/ini.h"
#include "platform/db/server_action.h"
#include "platform/ui/busy_painting.h"
#include "platform/ui/button_strip.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/document_dock.h"
#include "platform/ui/events.h"
#include "quillon/frame/fixed_functions.h"
#include "quillon/frame/u_cst_toolbarstrip.h"
#include "quillon/frame/u_statusbar.h"
#include "quillon/menus/m_frame.h"
#include "quillon/util/help.h"
#include "quillon/util/window_functions.h"

REGISTER_WINDOW(w_main2);

namespace {

constexpr int ii_statusbar_height = 88;
// Both count from 1 in the order of the items in fillStatusBar: 2 is the one with "状态:就绪", 5 the
// last, whose text is left empty for the clock. Moving an item there means changing these.
constexpr int stateItem = 2;
constexpr int clockItem = 5;

constexpr auto homeLabel = "功能导航";
constexpr auto helpLabel = "帮助";
constexpr auto exitLabel = "退出系统";

// The label is also the key by which the strip hides a button and reports a click, so no two may
// be alike. A funcid of 0 marks a button of the window itself, which needs no grant and stays
// visible.
struct StripButton {
    const char *label;
    const char *picture;
    const char *description;
    int funcid = 0;
    bool endsGroup = false;
};

// At least one entry must keep a funcid other than 0: without any, the query in offeredOnStrip
// would end in an empty "in ()", which is not valid SQL.
constexpr StripButton stripButtons[] = {
    {homeLabel, "导航.png", "功能导航", 0, true},
    {"送  货  单", "edit.png", "送货单", 202111},
    {"收    款", "记现金账.png", "收款", 202118, true},
    {"送货单列表", "应收款.png", "按送货单号列表", 202114},
    {"收款单列表", "report.png", "按收款单号列表", 202130},
    {"销售对账单", "list.png", "按销售货品明细对账单", 202115},
    {"应收明细表", "资金月报表.png", "应收款明细表", 202153, true},
    {"货品资料", "all.png", "货品资料", 206003},
    {"客户资料", "表.png", "客户资料", 206002},
    {"辅助资料", "report_link.png", "辅助资料", 206005, true},
    {exitLabel, "退出.png", ""},
};

// The value is of no interest; the variable exists so that the call is made while the program's
// statics are set up.
[[maybe_unused]] const bool stripNamed = fixed_functions::add([] {
    QList<fixed_functions::Place> places;
    for (const StripButton &button : stripButtons) {
        // Blanks that only widen a label are dropped: "送  货  单" is named as 主窗口的“送货单”按钮.
        if (button.funcid != 0)
            places.append(
                {button.funcid, QString("主窗口的“%1”按钮").arg(QString(button.label).remove(' '))});
    }
    return places;
});

// Those of the strip's functions that the role holds and that are visible; nothing when they cannot be read.
std::optional<QList<qint64>> offeredOnStrip()
{
    // The values must follow the order of the question marks: the role for usergh first, then one
    // id for each mark in the list. The nine function buttons make ten values.
    ValueList values{context().gs_roleid};
    QStringList marks;
    for (const StripButton &button : stripButtons) {
        if (button.funcid != 0) {
            values << button.funcid;
            marks << "?";
        }
    }
    const auto found = sqlca().selectAll("select t1.funcid from pub_t_func t1 join pub_t_userfunc t3 on "
                                         "t3.funcid = t1.funcid where t3.usergh = ? and t1.visible = 1 and "
                                         "t1.funcid in (" +
                                             marks.join(", ") + ")",
                                         values);
    // Kept apart from an empty list: that one means that the role holds none of them, and hides
    // them all.
    if (!found)
        return std::nullopt;
    QList<qint64> offered;
    for (const ValueList &row : *found)
        offered << row.value(0).toInteger();
    return offered;
}

// Why a function of the strip that is not offered does not open, as the catalogue has it now; nothing when
// that cannot be read.
std::optional<QString> notOfferedBecause(qint64 funcid)
{
    // The role comes before the funcid, because the mark inside the exists stands first in the
    // text.
    const SingleRow found = sqlca().selectRow(
        "select t1.visible, exists (select * from pub_t_userfunc t3 where t3.funcid = t1.funcid and "
        "t3.usergh = ?) from pub_t_func t1 where t1.funcid = ?",
        {context().gs_roleid, funcid});
    if (found.failed())
        return std::nullopt;
    if (found.noRow())
        return "该功能已从功能目录中删除，无法打开";
    // Told before the visibility, so for a function that is both hidden and not granted the user
    // hears of the missing grant.
    if (found[1].toInteger() == 0)
        return "您没有打开该窗口的权限";
    return "该功能在菜单管理中设为不可见，不能从这里打开";
}

} // namespace

w_main2::w_main2()
    : uo_1(new u_cst_toolbarstrip(this)), uo_powerdock(new DocumentDock(this)),
      uo_statusbar(new u_statusbar(this))
{
    setOuterSize(3726, 2076);
    setOpensMaximized(true);
    auto frameMenu = std::make_unique<m_frame>();
    // Has to come before setMenu: the move gives frameMenu away, and it must not be used after
    // that.
    frameMenu->resetOperationsWith(*uo_powerdock);
    setMenu(std::move(frameMenu));
    fillStrip();
}

// Serves a window that is destroyed without having been closed; after closed() it finds nothing
// left to do.
w_main2::~w_main2()
{
    leaveContext();
}

void w_main2::fillStrip()
{
    for (const StripButton &button : stripButtons) {
        uo_1->of_additem(button.label, button.picture, button.description);
        if (button.endsGroup)
            uo_1->of_addseparator();
        // Until the grants have been read.
        if (button.funcid != 0)
            uo_1->of_setvisible(button.label, false);
    }
    uo_1->ue_buttonclicked.replace([this](const QString &label) { ue_buttonclicked(label); });
}

void w_main2::ue_buttonclicked(const QString &as_button)
{
    // The buttons with funcid 0 are caught by their labels before this result is used, so
    // openFromStrip gets only real function ids. A label that is not in the table opens nothing.
    const auto button = std::ranges::find(stripButtons, as_button, [](auto &b) { return QString(b.label); });
    if (as_button == homeLabel)
        wf_home();
    else if (as_button == helpLabel)
        openHelp();
    else if (as_button == exitLabel)
        close();
    else if (button != std::end(stripButtons))
        openFromStrip(button->funcid);
}

// The grants and the visibility may have changed since the strip was shown.
void w_main2::openFromStrip(qint64 funcid)
{
    const std::optional<QList<qint64>> offered = offeredOnStrip();
    // Without known grants nothing opens, whether or not the error still has to be told.
    if (!offered) {
        if (server_action::toBeTold(sqlca().error()))
            dialogs::message("提示", "数据库异常，可能是网络不通或数据库服务已经停止,请尝试重新进入系统",
                             dialogs::Icon::Warning);
        return;
    }
    // Done before the answer to the click, so that a button whose function has been withdrawn
    // vanishes even as the user is told why.
    showOffered(*offered);
    if (offered->contains(funcid))
        return of_select_function(funcid);
    if (const std::optional<QString> why = notOfferedBecause(funcid))
        dialogs::message("提示", *why, dialogs::Icon::Warning);
    else if (server_action::toBeTold(sqlca().error()))
        dialogs::message("提示", "数据库异常，可能是网络不通或数据库服务已经停止,请尝试重新进入系统",
                         dialogs::Icon::Warning);
}

// A strip that cannot read the grants keeps what it showed.
void w_main2::offerStripFunctions()
{
    if (const std::optional<QList<qint64>> offered = offeredOnStrip())
        showOffered(*offered);
}

void w_main2::showOffered(const QList<qint64> &offered)
{
    for (const StripButton &button : stripButtons) {
        if (button.funcid != 0)
            uo_1->of_setvisible(button.label, offered.contains(button.funcid));
    }
}

// A save in the function catalogue may have given or taken a function, or hidden one.
void w_main2::ue_functionschanged()
{
    offerStripFunctions();
    // The page may never have been opened or may be gone; the QPointer is null once it is
    // destroyed.
    if (lw_module && lw_module->isOpen())
        events::trigger(lw_module.data(), "wf_refresh");
}

void w_main2::opened()
{
    // Set before the posted ue_postopen runs, so that the windows it opens find the frame in the
    // context.
    context().mainFrame = this;
    dw1.startdwhelper();
    setWindowTitle(context().gs_appname + "--" + context().gs_zt_mc);
    events::post(this, "ue_postopen");
}

// The window stands on the screen as it is before the navigation page reads the modules, so that a wait for
// the server shows there, under the busy pointer.
void w_main2::ue_postopen()
{
    paintWhileBusy(this);
    {
        // The block ends the lock before the tips open, so bar, strip and navigation page appear
        // in one go.
        const RedrawLock drawOnce(this);
        fillStatusBar();
        offerStripFunctions();
        wf_home();
    }
    // The window may have been closed during the reading above. The tips show unless the entry is
    // "0"; a missing one counts as "1".
    if (isOpen() && ini::read(context().gs_inipath, "app_env", "tips", "1") != "0")
        windows::open("w_tips", {}, this);
}

void w_main2::fillStatusBar()
{
    const std::pair<QString, QString> items[] = {
        {"当前账套:" + context().gs_zt_mc, "pict\\microhelp.BMP"},
        {"状态:就绪", "pict\\status.bmp"},
        {context().gs_appname, "pict\\appname.gif"},
        {context().gs_username, "pict\\user.gif"},
        {QString(), "pict\\time.gif"},
    };
    uo_statusbar->of_initstatus("10/3.5/3.5/2.5/4", ii_statusbar_height);
    int number = 0;
    for (const auto &[text, picture] : items) {
        uo_statusbar->of_settext(++number, text);
        uo_statusbar->of_setpicture(number, picture);
    }
    uo_statusbar->of_initprogressidx(stateItem);
    uo_statusbar->of_refresh();

    uo_statusbar->of_showclock(clockItem);
}

void w_main2::resized(int width, int height)
{
    const int top = ButtonStrip::tallHeight;
    units::place(uo_1, 0, 0, width, top);
    // The dock gets what strip and status bar leave: of a height of 2000, that is 1912 less the
    // strip's.
    units::place(uo_powerdock, 0, top, width, height - top - ii_statusbar_height);
    uo_statusbar->of_refresh();
}

// The corner grip comes and goes with the window's state, which may be reported after its size.
void w_main2::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && isOpen())
        uo_statusbar->of_refresh();
    Window::changeEvent(event);
}

void w_main2::ribbonmenuclicked(const QString &as_command)
{
    if (as_command == "m_save" || as_command == "m_saveas")
        dialogs::saveFile(
            {.title = "Select File", .types = {{"All Files (*.*)", "*"}}, .defaultExtension = "DOC"});
    else if (as_command == "m_exit")
        close();
}

bool w_main2::closeQuery()
{
    if (!dialogs::confirm("确认", "您真的要退出系统吗？"))
        return false;
    context().gb_allowclose = true;
    // The windows beside the frame go first; if one of them refuses, the dock is not touched. Any
    // refusal keeps the frame open with its connection, which is why disconnecting waits until all
    // have closed.
    if (!f_closewindowsbeside(this) || !uo_powerdock->closeAll())
        return false;
    dw1.stopdwhelper();
    sqlca().disconnect();
    return true;
}

void w_main2::closed()
{
    leaveContext();
}

void w_main2::leaveContext()
{
    // Clears only its own entry, so that another frame entered since is kept, and a second call
    // does no harm.
    if (context().mainFrame == this)
        context().mainFrame = nullptr;
}

void w_main2::wf_home()
{
    // There is one navigation page at a time: while it is open it is brought forward, otherwise it
    // is opened anew and loses its close button.
    if (lw_module && lw_module->isOpen())
        return uo_powerdock->activate(lw_module.data());
    lw_module = uo_powerdock->open("w_module", homeLabel, "导航.png");
    if (lw_module)
        uo_powerdock->removeCloseButton(lw_module);
}

void w_main2::of_select_function(qint64 funcid)
{
    const auto target = launcher.prepare(funcid, FunctionLauncher::Parameter::AsStored);
    if (!target)
        return;
    const QString title = context().str_lastfunc.efname;
    // Docked windows are found by title: one that is already open comes forward, and only if there
    // is none is a new one opened. Windows outside the dock are not looked up first.
    if (!target->docked)
        windows::open(target->windowClass, {}, this);
    else if (!uo_powerdock->activate(title))
        uo_powerdock->open(target->windowClass, title, "GroupBox!");
}

int w_main2::of_select_tools(qint64 funcid)
{
    // Only prepares the function and opens no window itself; the caller learns from 1 or -1
    // whether that succeeded.
    return launcher.prepare(funcid, FunctionLauncher::Parameter::WithId) ? 1 : -1;
}

QList<Window *> w_main2::documents() const
{
    return uo_powerdock->documents();
}

Window *w_main2::of_getactivewindow() const
{
    return uo_powerdock->activeDocument();
}

void w_main2::activateDocument(Window *document)
{
    uo_powerdock->activate(document);
}

#include "moc_w_main2.cpp"
