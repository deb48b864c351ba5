// Signing in while the server does not answer is no wrong password, and can be tried again.

#include "platform/ui/controls/drop_down_list.h"
#include "quillon/frame/u_cst_toolbarstrip.h"
#include "quillon/frame/w_frame.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/trees/ou_tvdw.h"
#include "support/login_test.h"
#include "support/silent_server.h"
#include "support/views.h"
#include "tabrel/login/w_database_list.h"
#include "tabrel/login/w_testuser_longin.h"
#include "tabrel/main_window/w_main2.h"
#include "tabrel/navigation/module_bar.h"
#include "tabrel/navigation/w_module.h"
#include "tabrel/startup/boot_settings.h"
#include "tabrel/startup/f_regedit_odbc.h"
#include "tabrel/startup/tabrel.h"

#include <QElapsedTimer>

#include <optional>

using namespace widgets;

namespace {

class SilentSignIn : public SilentServerTest
{
protected:
    void signInAsTheServerStops(const QString &mainWindow);
};

TEST_F(SilentSignIn, anAccountThatCannotBeCheckedCountsNoTryAndIsCheckedWhenTheServerIsBack)
{
    boot::write("aly_acc", CentralSchema::account);
    EXPECT_EQ(resultAfter<w_testuser_longin>([&](w_testuser_longin &window) {
                  ASSERT_TRUE(waitUntil([&] { return window.dw_logon->rowCount() == 1; }));
                  type(CentralSchema::password);
                  for (int attempt = 1; attempt <= 3; ++attempt) {
                      const qint64 ms = whileSilent([] { press(Qt::Key_Return); });
                      EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
                      ASSERT_TRUE(window.isOpen());
                  }
                  press(Qt::Key_Return);
              }),
              CentralSchema::account);
    EXPECT_EQ(dialogs.texts(), QStringList(3, DbError::lostServerText));
}

// The server stops once the operator's sign-in has closed, so what the main window reads as it opens is what
// cannot be read. That is told once, within one limit, with the busy pointer.
void SilentSignIn::signInAsTheServerStops(const QString &mainWindow)
{
    boot::write("aly_acc", CentralSchema::account);
    boot::write("user", "9999");
    ini::write("reportphset.ini", "app_env", "tips", "0");
    QElapsedTimer sinceEnter;
    std::optional<BusyPointerWatch> pointer;
    inNextModal([](QWidget &) { type(QString(CentralSchema::password) + '\n'); });
    inNextModal([](QWidget &) { type("\n"); });
    inNextModal([&](QWidget &window) {
        ASSERT_TRUE(waitUntil([&] { return static_cast<LoginWindow &>(window).dw_logon->rowCount() == 1; }));
        type(CentralSchema::password);
        QObject::connect(&static_cast<Window &>(window), &Window::finished, [&] {
            server.pause();
            pointer.emplace();
            sinceEnter.start();
        });
        press(Qt::Key_Return);
    });
    tabrel program;
    EXPECT_TRUE(program.open(mainWindow));
    EXPECT_TRUE(waitUntil([&] { return !dialogs.messages.isEmpty(); }, 30'000));
    settle();
    const qint64 ms = sinceEnter.elapsed();
    if (!pointer)
        return ADD_FAILURE() << "the operator's sign-in did not open";
    const qint64 withoutBusyPointer = pointer->longestWithout();
    server.resume();
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    EXPECT_TRUE(isBusyMeanwhile(withoutBusyPointer)) << withoutBusyPointer << " ms without the busy pointer";
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
}

// The operator's list was read as the window opened; a sign-in with the server stopped since asks it again,
// tells it as away within one limit, opens nothing, and counts no try; once it answers, the sign-in goes on.
TEST_F(SilentSignIn, anOperatorsSignInOnAStoppedServerSaysSoAndOpensNothing)
{
    boot::write("aly_acc", CentralSchema::account);
    boot::write("user", "9999");
    ini::write("reportphset.ini", "app_env", "tips", "0");
    inNextModal([](QWidget &) { type(QString(CentralSchema::password) + '\n'); });
    inNextModal([](QWidget &) { type("\n"); });
    inNextModal([&](QWidget &window) {
        ASSERT_TRUE(waitUntil([&] { return static_cast<LoginWindow &>(window).dw_logon->rowCount() == 1; }));
        type(CentralSchema::password);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const qint64 ms = whileSilent([] { press(Qt::Key_Return); });
            EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
            EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
            ASSERT_TRUE(window.isVisible());
            EXPECT_FALSE(windows::find("w_main2"));
        }
        press(Qt::Key_Return);
    });
    tabrel program;
    EXPECT_TRUE(program.open("w_main2"));
    settle();
    EXPECT_TRUE(windows::find("w_main2"));
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(SilentSignIn, modulesThatCannotBeReadAreToldAndTheMainWindowStaysToTryAgain)
{
    signInAsTheServerStops("w_main2");
    auto *main = dynamic_cast<w_main2 *>(windows::find("w_main2"));
    ASSERT_TRUE(main);
    EXPECT_FALSE(windows::find("w_module"));
    screenshot(main, "main_window_without_modules");

    click(main->uo_1->button("功能导航"));
    settle();
    auto *page = dynamic_cast<w_module *>(windows::find("w_module"));
    ASSERT_TRUE(page);
    EXPECT_GT(page->uo_1->count(), 0);
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// The list of sets that the server failed to give is no list without sets: once the server answers, what the
// user does next in the window reads it again.
TEST_F(SilentSignIn, theSetListThatCouldNotBeReadIsReadAgainByTheNextAction)
{
    const struct {
        const char *action;
        std::function<void(w_database_list &)> act;
    } actions[] = {
        {"下一步", [](w_database_list &window) { clickButton(&window, "下一步"); }},
        {"a click on the list",
         [](w_database_list &window) {
             click(window.dw_db);
             EXPECT_EQ(window.dw_db->rowCount(), 1);
             press(Qt::Key_Return);
         }},
    };
    for (const auto &each : actions) {
        SCOPED_TRACE(each.action);
        requireSuccess(sqlca(), connectToCentralSchema());
        server.pause();
        EXPECT_EQ(resultAfter<w_database_list>([&](w_database_list &window) {
                      EXPECT_TRUE(waitUntil([&] { return !dialogs.messages.isEmpty(); }, 30'000));
                      settle();
                      screenshot(&window, "account_sets_unread");
                      server.resume();
                      each.act(window);
                      settle();
                      if (window.isOpen())
                          press(Qt::Key_Escape);
                  }),
                  "Y");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
        EXPECT_EQ(context().gs_zt_mc, "测试账套");
    }
}

// The classic frame's navigation page, module list and tree each read the modules.
TEST_F(SilentSignIn, aClassicFrameThatCannotReadItsModulesSaysSoOnceAndTriesAgainFromItsModuleList)
{
    signInAsTheServerStops("w_frame");
    auto *frame = dynamic_cast<w_frame *>(windows::find("w_frame"));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->documents().isEmpty());
    screenshot(frame, "classic_frame_without_modules");

    // Still silent: the try is told once, within one limit, and the list stays empty and shut.
    const qint64 ms = whileSilent([&] { click(frame->ddplb_1); });
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
    EXPECT_EQ(frame->ddplb_1->count(), 0);

    // The server answers again: opening the empty module list reads the modules, the page and the tree.
    click(frame->ddplb_1);
    settle();
    EXPECT_GT(frame->ddplb_1->count(), 1);
    EXPECT_TRUE(windows::find("w_module"));
    EXPECT_GT(frame->tv_1->firstChild(0), 0);
    EXPECT_EQ(dialogs.texts(), QStringList());
    screenshot(frame, "classic_frame_after_another_try");
    press(Qt::Key_Escape);
}

} // namespace
