/*
 * Looks up pictures by the names a database may hold and checks which file each one leads to.
 * Names without a file of their own lead to an icon of the theme, and unknown names to an empty
 * text.
 */
#include "platform/core/picture_table.h"

#include "platform/core/paths.h"
#include "support/printers.h"
#include "support/program_folder.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(PictureTable, EveryNameIsListedOnceAndHasAnIcon)
{
    QStringList names = pictureNames();
    EXPECT_EQ(names.removeDuplicates(), 0);
    for (const QString &name : names) {
        EXPECT_EQ(QImage(pictureFile(name, 32)).size(), QSize(32, 32)) << qPrintable(name);
    }
}

TEST(PictureTable, NamesAreFoundAsTheDatabaseHoldsThem)
{
    const std::pair<const char *, const char *> cases[] = {
        {" Save! ", "/32x32/actions/document-save.png"},
        {R"(d:\tools\main\退出.png)", "/32x32/actions/application-exit.png"},
        {R"(pict\Module.GIF)", "/32x32/places/folder-blue.png"},
        {R"(pict\14.gif)", "/32x32/status/wallet-open.png"},
        {"icon:edit-cut", "/32x32/actions/edit-cut.png"},
    };
    for (const auto &[name, file] : cases)
        EXPECT_TRUE(pictureFile(name, 24).endsWith(file)) << name;
    // The last name would reach a real icon if it were joined to a path as it stands, yet it must
    // find nothing.
    for (const char *name : {"", "nosuch!", "nosuch.bmp", "icon:", "icon:../actions/edit-cut"})
        EXPECT_EQ(pictureFile(name), "") << name;
}

TEST(PictureTable, ARealFileComesBeforeTheTheme)
{
    const TempProgramFolder folder;
    ASSERT_TRUE(QDir(paths::programFolder()).mkdir("pict"));
    ASSERT_TRUE(paths::writeFile(paths::resolve("pict/user.gif"), "own"));
    // The result carries the spelling on disk, not the one asked for.
    EXPECT_EQ(pictureFile(R"(PICT\User.gif)"), paths::programFolder() + "/pict/user.gif");
}

} // namespace
