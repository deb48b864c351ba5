#include "support/printers.h"
#include "support/program_folder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Paths, OnlyStoredNamesAreReadTheOldWay)
{
    const TempProgramFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("Pic/图片"));
    ASSERT_TRUE(paths::writeFile(folder.path("Pic/图片/Logo.BMP"), "x"));

    EXPECT_EQ(paths::resolve(".\\pic\\图片\\logo.bmp"), folder.path("Pic/图片/Logo.BMP"));
    EXPECT_EQ(paths::resolve(folder.path() + "\\PIC\\New\\a.txt"), folder.path("Pic/New/a.txt"));
    // What a user types is that name, in the program folder where it is relative.
    EXPECT_EQ(paths::asTyped(".\\pic\\图片\\logo.bmp"), folder.path(".\\pic\\图片\\logo.bmp"));
    EXPECT_EQ(paths::asTyped("pic/../Pic/logo.bmp"), folder.path("Pic/logo.bmp"));
    EXPECT_EQ(paths::asTyped(folder.path("a\\b")), folder.path("a\\b"));
}

TEST(Paths, AFailedWriteGivesItsCause)
{
    const TempProgramFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("目录"));
    const std::pair<QString, QString> cases[] = {
        {folder.path("missing/a.txt"), "文件夹不存在"},
        {folder.path(QString(86, u'长')), "文件名太长"},
        {folder.path("目录"), "已有同名的文件夹"},
    };
    for (const auto &[path, cause] : cases) {
        QString error;
        EXPECT_FALSE(paths::writeFile(path, "x", &error));
        EXPECT_EQ(error, cause) << qPrintable(path);
    }
    EXPECT_FALSE(paths::readFile(folder.path()));
}

// Written as nobody, since no folder keeps root out. The process that runs the test a second time for
// the death test has a program folder of its own, and is ended before that could remove itself: so the
// writing is done by a child of it, and it removes the folder itself.
TEST(Paths, AFolderWithoutWriteRightsIsTheCause)
{
    const TempProgramFolder folder;
    const auto asNobody = [&] {
        if (!QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner))
            std::_Exit(2);
        const pid_t writer = fork();
        if (writer == 0) {
            if (geteuid() == 0 && setuid(65534) != 0)
                std::_Exit(2);
            QString error;
            const bool written = paths::writeFile(folder.path("a.txt"), "x", &error);
            std::fputs(error.toUtf8().constData(), stderr);
            std::_Exit(written ? 1 : 0);
        }
        int status = 0;
        const bool ended = writer > 0 && waitpid(writer, &status, 0) == writer && WIFEXITED(status);
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(folder.path()).removeRecursively();
        std::_Exit(ended ? WEXITSTATUS(status) : 3);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(asNobody(), testing::ExitedWithCode(0), "没有在这个文件夹中写入的权限");
}

} // namespace
