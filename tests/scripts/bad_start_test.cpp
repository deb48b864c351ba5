/*
 * Checks that the program and its login survive damaged settings and an absent server. Two tests
 * start the real program on a virtual display and steer it by window titles and keys; the third
 * connects within the test process. Damaged files must afterwards hold the same bytes as before.
 */
#include "platform/core/paths.h"
#include "support/login_test.h"
#include "support/virtual_display.h"
#include "tabrel/startup/f_regedit_odbc.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The length is given because the text contains a zero byte, at which it would otherwise end.
const QByteArray damaged("[database]\0\xff\xff", 13);

using BadStart = LoginTest;

// Starts the program in a folder of its own whose tabrel.conf holds the settings.
struct StartedProgram {
    explicit StartedProgram(const QByteArray &settings)
    {
        EXPECT_TRUE(paths::writeFile(home.filePath("tabrel.conf"), settings));
        program.setProcessEnvironment(display.environment());
        program.setWorkingDirectory(home.path());
        program.start(QCoreApplication::applicationDirPath() + "/tabrel", QStringList());
    }

    // Members are destroyed in reverse order, so the process goes before the display and folder it
    // uses. The tests also unpack them in this order.
    const QTemporaryDir home;
    const VirtualDisplay display;
    QProcess program;
};

TEST_F(BadStart, damagedSettingsAreReportedAndLeftAsTheyAre)
{
    StartedProgram started(damaged);
    auto &[home, display, program] = started;

    // A key pressed before the window exists would be lost.
    display.waitForWindow("提示");
    display.press("Return");
    ASSERT_TRUE(program.waitForFinished());
    // The exit code means something only after a normal exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), EXIT_FAILURE);
    EXPECT_EQ(paths::readFile(home.filePath("tabrel.conf")), damaged);
}

TEST_F(BadStart, aServerThatIsDownIsReportedOnceAndTheLoginCanBeLeft)
{
    StartedProgram started("[database]\nserver=" + QDir::tempPath().toUtf8() + "/tabrel-no-server.sock\n");
    auto &[home, display, program] = started;

    display.waitForWindow("提示");
    display.press("Return");
    // One key press must lead straight from the message to the login window.
    display.waitForWindow("账号登录");
    display.press("Escape");
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), EXIT_SUCCESS);
}

TEST_F(BadStart, aSourceThatCannotBeRegisteredKeepsNobodyOut)
{
    ASSERT_TRUE(paths::writeFile(folder.path("datasources.conf"), damaged));
    // Registering the source fails on the damaged file, yet the connection must come up and answer
    // a query.
    ASSERT_TRUE(connectToCentralSchema()) << qPrintable(sqlca().error().text);
    EXPECT_EQ(sqlca().selectRow("select ver_no from ver_tbl")[0].toText(), "1.00");
    EXPECT_EQ(paths::readFile(folder.path("datasources.conf")), damaged);
}

} // namespace
