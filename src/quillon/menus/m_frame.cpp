#include "quillon/menus/m_frame.h"

#include "context/context.h"
#include "context/main_frame.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/ui/desktop.h"
#include "platform/ui/document_dock.h"
#include "platform/ui/events.h"
#include "platform/ui/printing.h"
#include "platform/ui/window.h"
#include "quillon/menus/slot_menus.h"
#include "quillon/util/help.h"
#include "sordin/menus/menu_table.h"

#include <QStandardPaths>

namespace {

constexpr auto hidden = MenuRow::State::Hidden;
constexpr auto off = MenuRow::State::HiddenAndDisabled;
constexpr int operationCount = 26;

constexpr Setting purchasePage{"web", "purchase_page"};
constexpr Setting videoPage{"web", "video_page"};

MenuAction openingAddress(Setting address)
{
    return [address](Menu &) { openAddress(address.value()); };
}

MenuAction openingPage(const QString &file)
{
    return [file](Menu &) { openPageFile(paths::resolve(file)); };
}

void startCalculator(Menu &)
{
    for (const char *name : {"gnome-calculator", "kcalc", "deepin-calculator", "mate-calc", "galculator",
                             "qalculate-gtk", "xcalc"}) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty()) {
            desktop::start(program);
            return;
        }
    }
}

void closeOwnWindow(Menu &item)
{
    if (Window *window = item.window())
        window->close();
}

DocumentDock *dockOf(const Menu &item)
{
    return item.window() ? item.window()->findChild<DocumentDock *>() : nullptr;
}

void closeUnlessNavigation(Window *sheet)
{
    if (sheet && sheet->className() != "w_module")
        sheet->close();
}

void closeCurrentSheet(Menu &item)
{
    const DocumentDock *dock = dockOf(item);
    if (Window *sheet = dock ? dock->activeDocument() : nullptr) {
        sheet->setFocus();
        closeUnlessNavigation(sheet);
    }
}

void closeAllSheets(Menu &item)
{
    const DocumentDock *dock = dockOf(item);
    if (!dock)
        return;
    // Closing one sheet may close another.
    const QList<Window *> open = dock->documents();
    for (const QPointer<Window> &sheet : QList<QPointer<Window>>(open.begin(), open.end()))
        closeUnlessNavigation(sheet);
}

void raiseOnActiveDocument(Menu &item)
{
    if (const MainFrame *frame = context().mainFrame)
        events::trigger(frame->of_getactivewindow(), QString(item.tag));
}

QChar letterAt(int index)
{
    return QChar('A' + index);
}

QString placeholderText(QChar letter)
{
    return QString("sub_menu_%1[&%1]").arg(letter);
}

void addSystemMenu(Menu &bar)
{
    Menu &menu = addItem(bar, {.name = "m_system", .text = "系统[&1]", .toolbar = {.order = 15}});
    addItems(menu,
             {
                 {"m_197", "用户密码修改[&M]", opening("w_pwdmodify")},
                 {"m_198", "-"},
                 {.name = "m_s_p",
                  .text = "设置打印机[&P]",
                  .action = [](Menu &) { printing::setUp(); },
                  .tag = "group:日常业务;size:Large",
                  .toolbar = {"blob!"}},
                 {"m_-", "-"},
                 {.name = "m_关于",
                  .text = "关于本软件",
                  .action = opening("w_about"),
                  .tag = "size:Large",
                  .toolbar = {"configodbc!"}},
                 {.name = "m_mryt",
                  .text = "欢迎使用",
                  .action = opening("w_tips"),
                  .tag = "size:Large",
                  .toolbar = {"cascade!"}},
                 {"m_-4", "-"},
                 {.name = "m_s_x",
                  .text = "退出系统[&X]\tAlt+F4",
                  .action = closeOwnWindow,
                  .tag = "size:Large",
                  .shortcut = {"Alt+F4"},
                  .toolbar = {.picture = "exit!", .text = "退出,退出本软件", .order = 1, .visible = false}},
             });
}

// Its key is a digit, as the other menus' are: the letters belong to the buttons of the sheets.
void addContactMenu(Menu &bar)
{
    Menu &menu = addItem(bar, {.name = "m_edit", .text = "联系我们[&5]", .tag = "编辑", .help = "联系我们"});
    addItem(menu, {.name = "m_us",
                   .text = "公司主页\tF1",
                   .action = openingAddress(purchasePage),
                   .tag = "size:Large",
                   .shortcut = {"F1"},
                   .toolbar = {.picture = "help!", .text = "帮助,帮助主题", .order = 5, .visible = false}});
}

Menu &addOperationMenu(Menu &bar)
{
    Menu &menu =
        addItem(bar, {.name = "m_operation", .text = "操作[&2]", .state = hidden, .toolbar = {.bar = 0}});
    for (int index = 0; index < operationCount; ++index) {
        const QChar letter = letterAt(index);
        const QString keys = QString("Alt+") + letter;
        addItem(menu, {.name = QString("m_o_%1").arg(index + 1),
                       .text = placeholderText(letter) + '\t' + keys,
                       .action = raiseOnActiveDocument,
                       .state = off,
                       .tag = letter,
                       .shortcut = keys,
                       .toolbar = {
                           .picture = "close!", .order = 6 + index, .space = index == 0, .visible = false}});
    }
    return menu;
}

Menu &addWindowMenu(Menu &bar)
{
    Menu &menu = addItem(bar, {.name = "m_窗口3", .text = "窗口[&3]", .state = hidden});
    addItems(menu, {
                       {.name = "m_t_c",
                        .text = "计算器[&C]\tCtrl+F11",
                        .action = startCalculator,
                        .state = hidden,
                        .shortcut = {"Ctrl+F11"},
                        .toolbar = {.picture = "compute!", .text = "计算器,", .order = 3, .visible = false}},
                       {.name = "m_t_n",
                        .text = "计算器[&C]",
                        .action = startCalculator,
                        .toolbar = {.picture = "compute!", .text = "计算器", .order = 2, .visible = false}},
                       {.name = "m_-10", .text = "-", .state = hidden, .toolbar = {.visible = false}},
                       {.name = "m_t_x",
                        .text = "关闭当前窗口[&X]\tCtrl+Alt+X",
                        .action = closeCurrentSheet,
                        .state = hidden,
                        .shortcut = {"Ctrl+Alt+X"},
                        .toolbar = {.picture = "close!",
                                    .text = "关闭,关闭当前窗口",
                                    .order = 39,
                                    .space = 1,
                                    .visible = false}},
                       {.name = "m_t_a",
                        .text = "关闭所有窗口[&A]",
                        .action = closeAllSheets,
                        .state = hidden,
                        .toolbar = {.visible = false}},
                   });
    return menu;
}

void addTutorialMenu(Menu &bar)
{
    Menu &menu = addItem(bar, {.name = "m_sp", .text = "教学视频[&4]", .state = off, .tag = "10"});
    addItems(
        menu,
        {
            {"m_sub_0", "出纳业务、报表视频3.87版(6分钟)", openingPage("cnyw_cnbb/cnyw_cnbb.html"), off},
            {"m_sub_1", "票据管理、往来管理视频3.87版(10分钟)", openingPage("wlgl_pjgl/wlgl_pjgl.html"), off},
            {"m_sub_2", "3.72版视频下载（语音）", openingAddress(videoPage), off},
            {"m_sub_3", "", openingAddress(videoPage), off},
            {"m_sub_4", "", openingPage("372flash/wlgl.htm"), off},
            {"m_sub_5", "", openingPage("372flash/grjk.htm"), off},
        });
    while (menu.items().size() < slotsPerMenu)
        addSlotItem(menu, QString("m_sub_%1").arg(menu.items().size()));
}

} // namespace

m_frame::m_frame() : Menu("m_frame", "m_frame")
{
    look = menuLook;
    addSystemMenu(*this);
    addContactMenu(*this);
    m_operation = &addOperationMenu(*this);
    m_window = &addWindowMenu(*this);
    addTutorialMenu(*this);
    addSlotMenus(*this);
}

m_frame *m_frame::current()
{
    MainFrame *frame = context().mainFrame;
    return frame ? dynamic_cast<m_frame *>(frame->mainMenu()) : nullptr;
}

Menu *m_frame::operationItem(QChar letter)
{
    const int index = letter.unicode() - 'A';
    return index >= 0 && index < operationCount ? m_operation->items()[index].get() : nullptr;
}

void m_frame::resetOperationItem(Menu &item)
{
    item.text = item.tag = item.help = QString();
    item.toolbar = {.picture = "Close!", .visible = false};
    item.visible = item.enabled = item.checked = false;
}

void m_frame::resetOperationItems()
{
    for (int index = 0; index < operationCount; ++index) {
        Menu &item = *m_operation->items()[index];
        resetOperationItem(item);
        item.text = placeholderText(letterAt(index));
    }
}

void m_frame::resetOperationsWith(DocumentDock &dock)
{
    dock.onActiveChanging.extend([menu = QPointer(this)](Window *) {
        if (menu)
            menu->resetOperationItems();
    });
}

void m_frame::showWindowItems(bool shown)
{
    for (const char *itemName : {"m_t_n", "m_-10", "m_t_x"}) {
        Menu *item = m_window->find(itemName);
        item->visible = item->toolbar.visible = shown;
    }
}
