#include "support/printers.h"
#include "support/program_folder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(Paths, ResolveFindsFilesWrittenTheOldWay)
{
    const TempProgramFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("Pic/图片"));
    ASSERT_TRUE(paths::writeFile(folder.path("Pic/图片/Logo.BMP"), "x"));

    EXPECT_EQ(paths::resolve(".\\pic\\图片\\logo.bmp"), folder.path("Pic/图片/Logo.BMP"));
    EXPECT_EQ(paths::resolve(folder.path() + "\\PIC\\New\\a.txt"), folder.path("Pic/New/a.txt"));
}

TEST(Paths, FailuresAreReported)
{
    const TempProgramFolder folder;
    QString error;
    EXPECT_FALSE(paths::writeFile(folder.path("missing/a.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(paths::readFile(folder.path()));
}

} // namespace
