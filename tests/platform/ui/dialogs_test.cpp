#include "platform/ui/dialogs.h"

#include "platform/core/paths.h"
#include "platform/ui/desktop.h"
#include "support/printers.h"
#include "support/program_folder.h"
#include "support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest-spi.h>

using namespace dialogs;
using namespace widgets;

namespace {

TEST(RealDialogs, EnterGivesTheDefaultButtonAndEscTheHarmlessOne)
{
    const std::tuple<Buttons, int, Qt::Key, Answer> cases[] = {
        {Buttons::Ok, 3, Qt::Key_Escape, Answer::Ok},
        {Buttons::OkCancel, 1, Qt::Key_Escape, Answer::Cancel},
        {Buttons::YesNo, 1, Qt::Key_Return, Answer::Yes},
        {Buttons::YesNo, 1, Qt::Key_Escape, Answer::No},
        {Buttons::YesNoCancel, 2, Qt::Key_Return, Answer::No},
        {Buttons::YesNoCancel, 1, Qt::Key_Escape, Answer::Cancel},
    };
    for (const auto &[buttons, defaultButton, key, answer] : cases) {
        inNextModal([key = key](QWidget &) { press(key); });
        EXPECT_EQ(message("提示", "保存吗?", Icon::Question, buttons, defaultButton), answer);
    }
}

TEST(RealDialogs, AMessageIsPlainTextWithChineseButtonsAndNoBusyPointer)
{
    const WaitPointer busy;
    inNextModal<QMessageBox>([](QMessageBox &box) {
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        screenshot(&box, "message");
        clickButton(&box, "是(Y)");
    });
    EXPECT_TRUE(confirm("确认", "删除客户 <b>甲</b> 吗？", 2));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST(RealDialogs, OneThatNoTestExpectsFailsInsteadOfWaiting)
{
    EXPECT_NONFATAL_FAILURE(message("提示", "没人在看"), "没人在看");
}

TEST(RealDialogs, SavingAddsTheChosenTypesExtensionAndAsksBeforeReplacingThatFile)
{
    const TempProgramFolder folder;
    ASSERT_TRUE(paths::writeFile(paths::resolve("清单.csv"), "old"));
    inNextModal<QFileDialog>([](QFileDialog &dialog) {
        focus(dialog.findChild<QComboBox *>("fileTypeCombo"));
        press(Qt::Key_Down);
        focus(dialog.findChild<QLineEdit *>("fileNameEdit"));
        screenshot(&dialog, "save_file");
        inNextModal<QMessageBox>([](QMessageBox &box) { click(box.button(QMessageBox::Yes)); });
        press(Qt::Key_Return);
    });
    const FileRequest request{"导出", "清单", {{"文本 (*.txt)", "*.txt"}, {"CSV (*.csv)", "*.csv"}}, "txt"};
    EXPECT_EQ(saveFile(request), paths::resolve("清单.csv"));

    inNextModal([](QWidget &) { press(Qt::Key_Escape); });
    EXPECT_EQ(openFile(request), std::nullopt);
}

TEST(RealDesktop, AProgramGetsItsArgumentsWithoutAShell)
{
    const TempProgramFolder folder;
    desktop::setService(nullptr);
    EXPECT_TRUE(desktop::start("touch", {"a b; $(c)"}));
    EXPECT_TRUE(waitUntil([] { return QFile::exists(paths::programFolder() + "/a b; $(c)"); }));
    EXPECT_FALSE(desktop::start("touch x"));
    EXPECT_FALSE(desktop::open(QUrl::fromLocalFile(paths::resolve("missing.html"))));
}

} // namespace
