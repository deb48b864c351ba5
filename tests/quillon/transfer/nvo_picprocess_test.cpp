/*
 * Checks that pictures are written and read back byte for byte under the program folder, which
 * failures are reported to the user, and how many passes a length takes.
 */
#include "quillon/transfer/nvo_picprocess.h"

#include "support/printers.h"
#include "support/program_folder.h"
#include "support/scripted.h"

#include <gmock/gmock.h>

namespace {

TEST(PictureFiles, aBlobReplacesTheFileAndAnEmptyOneLeavesIt)
{
    const TempProgramFolder folder;
    // One byte more than two full passes of 32765, so the content does not end on the edge of a
    // pass.
    const QByteArray picture(65531, '\x89');
    ASSERT_TRUE(nvo_picprocess::of_writepic("logo.bmp", "older"));
    ASSERT_TRUE(nvo_picprocess::of_writepic("logo.bmp", picture));
    EXPECT_FALSE(nvo_picprocess::of_writepic("logo.bmp", {}));
    EXPECT_FALSE(nvo_picprocess::of_writepic("missing/logo.bmp", picture));
    // Compared inside EXPECT_TRUE, so a failure does not print the whole picture.
    EXPECT_TRUE(nvo_picprocess::of_readpic(folder.path("logo.bmp")) == picture);
}

TEST(PictureFiles, aFileThatCannotBeReadIsReported)
{
    const TempProgramFolder folder;
    ScriptedDialogs dialogs;
    // An empty file and an empty name both give no bytes and no message; only the two failures
    // further down are reported.
    ASSERT_TRUE(paths::writeFile(folder.path("empty.bmp"), {}));
    EXPECT_TRUE(nvo_picprocess::of_readpic("empty.bmp").isEmpty());
    // The second one opens, and fails when it is read.
    for (const QString &name : {QString("/no/such.bmp"), QString("/proc/self/mem"), QString()})
        EXPECT_TRUE(nvo_picprocess::of_readpic(name).isEmpty());
    EXPECT_THAT(dialogs.texts(),
                testing::ElementsAre("打开文件/no/such.bmp失败!", "打开文件/proc/self/mem失败!"));
}

// The count is the number of started blocks of 32765 bytes, at least one, plus one: 32766 starts
// two and gives 3, while 0 and -1 give 2.
TEST(PictureFiles, passesIncludeAnEmptyLastOne)
{
    for (const auto &[length, passes] :
         {std::pair{-1, 2}, {0, 2}, {32765, 2}, {32766, 3}, {65530, 3}, {65531, 4}})
        EXPECT_EQ(nvo_picprocess::of_gettimes(length), passes) << length;
}

} // namespace
