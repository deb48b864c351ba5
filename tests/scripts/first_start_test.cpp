#include "platform/core/paths.h"
#include "quillon/frame/set_release.h"
#include "support/child_process.h"
#include "support/delivery_notes.h"
#include "support/test_database.h"
#include "support/virtual_display.h"
#include "tabrel/account_sets/set_templates.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <csignal>

namespace {

const QString mainWindow = "飞鹊送货单打印软件--My Shop";

// scripts/run with the real program on an empty program folder, worked by keyboard and mouse from outside.
class FirstStart : public testing::Test
{
protected:
    FirstStart()
    {
        QProcessEnvironment environment = display.environment();
        environment.insert("TABREL_EXECUTABLE", QCoreApplication::applicationDirPath() + "/tabrel");
        environment.insert("TABREL_HOME", home.path());
        script.setProcessEnvironment(environment);
        script.setProcessChannelMode(QProcess::MergedChannels);
        child_process::keepApart(script);
        script.start(TABREL_SOURCE_DIR "/scripts/run", QStringList());
    }

    ~FirstStart() override
    {
        script.terminate();
        if (!hasEnded() || HasFailure())
            std::cout << script.readAll().toStdString();
    }

    bool hasEnded()
    {
        return VirtualDisplay::waitUntil(
            [this] { return script.state() == QProcess::NotRunning || script.waitForFinished(100); });
    }

    QRect see(const QString &title)
    {
        const QRect place = display.waitForWindow(title);
        if (const QString folder = qEnvironmentVariable("TABREL_SHOTS"); !folder.isEmpty())
            display.screen().save(folder + "/first_start_" + title + ".png");
        return place;
    }

    TestConnection connectTo(const QString &database) const
    {
        return TestConnection(
            {.host = home.filePath("database/mysql.sock"), .user = "root", .database = database});
    }

    void signInToAccount(const QString &password = "683")
    {
        see("账号登录");
        // The form takes keys once the program has turned to the server.
        ASSERT_TRUE(
            VirtualDisplay::waitUntil([this] { return QFile::exists(home.filePath("datasources.conf")); }));
        display.type("admin\n" + password + "\n"); // the caret starts in the empty account field
    }

    void createAccountSet()
    {
        display.click(see("账套选择").bottomLeft() + QPoint(70, -34));
        see("新建账套");
        display.type("My Shop\nthe first\n\n");
        see("提示");
        display.press("Return");
    }

    void expectCompleteSet(TestConnection &central)
    {
        TestConnection set = connectTo(central.value("select database_name from user_database_tbl").toText());
        EXPECT_EQ(set.value("select count(*) from information_schema.tables where table_schema = database()"
                            " and table_name <> ?",
                            {QString(set_release::markTable)}),
                  Value(qlonglong(set_templates::tables().size())));
        for (const QString &table : set_templates::copiedTables() + set_templates::categoryTables())
            EXPECT_EQ(set.rows("select * from " + table), central.rows("select * from " + table))
                << qPrintable(table);
        set.run("insert into msg_tbl (mem) values ('a')");
        EXPECT_EQ(set.value("select mem from msg_tbl"), Value("A!"));
    }

    void signInAsAdministrator()
    {
        display.click(see("账套选择").topLeft() + QPoint(100, 158));
        display.press("Return");
        see("操作员登录");
        display.press("shift+Tab");
        display.type("9999\t683\n");
    }

    // Once the server answers.
    int countIn(const QString &database, const QString &rows) const
    {
        Transaction db;
        const ConnectOptions root{
            .host = home.filePath("database/mysql.sock"), .user = "root", .database = database};
        return db.connect(root) ? db.selectRow("select count(*) from " + rows)[0].toInt() : -1;
    }

    void killServer() const
    {
        const auto server =
            paths::readFile(home.filePath("database/server.pid")).value_or("").trimmed().toInt();
        ASSERT_GT(server, 0);
        kill(server, SIGKILL);
        ASSERT_TRUE(VirtualDisplay::waitUntil([this] { return !serverIsRunning(); }));
    }

    bool serverIsRunning() const
    {
        QFile lock(home.filePath("database/server.lock"));
        return lock.open(QIODevice::ReadOnly) && flock(lock.handle(), LOCK_EX | LOCK_NB) != 0;
    }

    // The blue bar down the left side of the navigation page.
    bool showsModuleBar() const
    {
        const QColor color = display.screen().pixelColor(20, 600);
        return color.blue() > 2 * color.red();
    }

    // Whether some text is drawn there, dark on the light cells of a grid.
    bool showsText(const QRect &place) const
    {
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                if (display.screen().pixelColor(x, y).lightness() < 100)
                    return true;
            }
        }
        return false;
    }

    VirtualDisplay display;
    QTemporaryDir home;
    QProcess script;
};

TEST_F(FirstStart, leadsFromNothingToTheNavigationPageAndOutAgain)
{
    signInToAccount();
    TestConnection central = connectTo("vrn");
    central.run("insert into trigger_tbl (syn) values (?)",
                {"create trigger shout before insert on msg_tbl for each row"
                 " begin set new.mem = upper(new.mem); set new.mem = concat(new.mem, '!'); end"});
    createAccountSet();
    expectCompleteSet(central);
    signInAsAdministrator();

    see("欢迎使用");
    display.press("Escape");
    see(mainWindow);
    EXPECT_TRUE(VirtualDisplay::waitUntil([this] { return showsModuleBar(); }));

    // The private server dies under the open program, which starts it again at the next click (the delivery
    // note's card), and again at the save of a note that was being typed when it died. That save shows its
    // one message, and the next stores nothing more.
    const QString set = central.value("select database_name from user_database_tbl").toText();
    {
        TestConnection shop = connectTo(set);
        delivery_notes::addMasterData(shop);
    }
    killServer();
    display.click({533, 217});
    EXPECT_TRUE(
        VirtualDisplay::waitUntil([&] { return countIn(set, "pub_userlast where funcid = 202111") == 1; }));
    // The note covers the page once it has opened: a second death before then would be the opening's.
    ASSERT_TRUE(VirtualDisplay::waitUntil([this] { return !showsModuleBar(); }));
    see(mainWindow);
    display.press("ctrl+n");
    display.type("zssd\n\n\nls\n5\n");
    // The program takes the keys in turn, long after they were sent where it runs slowly; the last Enter puts
    // the quantity into the first line's cell.
    ASSERT_TRUE(VirtualDisplay::waitUntil([this] { return showsText({510, 302, 80, 18}); }));
    killServer();
    display.press("ctrl+s");
    see("提示");
    EXPECT_EQ(countIn(set, "vrn_main_tbl where kh_mc = '张三商店'"), 1);
    display.press("Return");
    see(mainWindow);
    display.press("ctrl+s");
    display.press("alt+F4"); // and not into a second message
    see("确认");
    EXPECT_EQ(countIn(set, "vrn_main_tbl"), 1);
    display.press("Return");
    ASSERT_TRUE(hasEnded());
    EXPECT_EQ(script.exitCode(), 0);
    EXPECT_FALSE(serverIsRunning()) << "the server that the program started again outlived it";
}

TEST_F(FirstStart, theThirdWrongPasswordEndsTheProgram)
{
    signInToAccount("wrong");
    for (int attempt = 1; attempt < 3; ++attempt) {
        see("提示");
        display.press("Return");
        see("账号登录");
        display.press("Return"); // the password is still in its field
    }
    see("提示");
    display.press("Return");
    see("警告");
    display.press("Return");
    ASSERT_TRUE(hasEnded());
    EXPECT_EQ(script.exitCode(), 0);
}

} // namespace
