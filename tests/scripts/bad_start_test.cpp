#include "platform/core/paths.h"
#include "support/login_test.h"
#include "support/virtual_display.h"
#include "tabrel/startup/f_regedit_odbc.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

const QByteArray damaged("[database]\0\xff\xff", 13);

using BadStart = LoginTest;

TEST_F(BadStart, damagedSettingsAreReportedAndLeftAsTheyAre)
{
    const QTemporaryDir home;
    ASSERT_TRUE(paths::writeFile(home.filePath("tabrel.conf"), damaged));
    const VirtualDisplay display;
    QProcess program;
    program.setProcessEnvironment(display.environment());
    program.setWorkingDirectory(home.path());
    program.start(QCoreApplication::applicationDirPath() + "/tabrel", QStringList());

    display.waitForWindow("提示");
    display.press("Return");
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), EXIT_FAILURE);
    EXPECT_EQ(paths::readFile(home.filePath("tabrel.conf")), damaged);
}

TEST_F(BadStart, aServerThatIsDownIsReportedOnceAndTheLoginCanBeLeft)
{
    const QTemporaryDir home;
    ASSERT_TRUE(paths::writeFile(home.filePath("tabrel.conf"),
                                 "[database]\nserver=" + home.filePath("down.sock").toUtf8() + "\n"));
    const VirtualDisplay display;
    QProcess program;
    program.setProcessEnvironment(display.environment());
    program.setWorkingDirectory(home.path());
    program.start(QCoreApplication::applicationDirPath() + "/tabrel", QStringList());

    display.waitForWindow("提示");
    display.press("Return");
    display.waitForWindow("账号登录");
    display.press("Escape");
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), EXIT_SUCCESS);
}

TEST_F(BadStart, aSourceThatCannotBeRegisteredKeepsNobodyOut)
{
    ASSERT_TRUE(paths::writeFile(folder.path("datasources.conf"), damaged));
    ASSERT_TRUE(connectToCentralSchema()) << qPrintable(sqlca().error().text);
    EXPECT_EQ(sqlca().selectRow("select ver_no from ver_tbl")[0].toText(), "1.00");
    EXPECT_EQ(paths::readFile(folder.path("datasources.conf")), damaged);
}

} // namespace
