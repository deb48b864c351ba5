/*
 * Drives the dialogs as a user would, with keys and clicks on the windows that really open. A
 * dialog call blocks until it is answered, so each test first hands inNextModal what is to be done
 * in the next modal window and only then makes the call. Where one dialog raises another, the
 * inner handler is registered inside the outer one, just before the key that raises it. The file
 * dialog tests work on real files in a TempProgramFolder that lasts as long as the test.
 */
#include "platform/ui/dialogs.h"

#include "platform/core/paths.h"
#include "platform/ui/desktop.h"
#include "support/printers.h"
#include "support/program_folder.h"
#include "support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <gtest/gtest-spi.h>

using namespace dialogs;
using namespace widgets;

namespace {

TEST(RealDialogs, EnterGivesTheDefaultButtonAndEscTheHarmlessOne)
{
    // Each row holds the buttons, the number of the default button, the key pressed and the answer
    // expected. The number counts from 1: YesNoCancel with 2 gives No on Return. With Ok alone the
    // number 3 names no button, and Esc still answers Ok.
    const std::tuple<Buttons, int, Qt::Key, Answer> cases[] = {
        {Buttons::Ok, 3, Qt::Key_Escape, Answer::Ok},
        {Buttons::OkCancel, 1, Qt::Key_Escape, Answer::Cancel},
        {Buttons::YesNo, 1, Qt::Key_Return, Answer::Yes},
        {Buttons::YesNo, 1, Qt::Key_Escape, Answer::No},
        {Buttons::YesNoCancel, 2, Qt::Key_Return, Answer::No},
        {Buttons::YesNoCancel, 1, Qt::Key_Escape, Answer::Cancel},
    };
    for (const auto &[buttons, defaultButton, key, answer] : cases) {
        // Has to be set before message() is called, because that call does not return until the
        // key has closed the box.
        inNextModal([key = key](QWidget &) { press(key); });
        EXPECT_EQ(message("提示", "保存吗?", Icon::Question, buttons, defaultButton), answer);
    }
}

TEST(RealDialogs, AMessageIsPlainTextWithChineseButtonsAndNoBusyPointer)
{
    // Lives to the end of the test, so the box must lay an arrow over the wait cursor and take it
    // away again when it closes.
    const WaitPointer busy;
    inNextModal<QMessageBox>([](QMessageBox &box) {
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        screenshot(&box, "message");
        clickButton(&box, "是(Y)");
    });
    // The <b> would vanish in rich text. The default is the second button, so the true result
    // comes from the click on 是 and not from a default.
    EXPECT_TRUE(confirm("确认", "删除客户 <b>甲</b> 吗？", 2));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

// A text that the screen does not hold is shown whole, in a part that scrolls and can be copied, and the box
// with its button stays on the screen: fifty numbers on lines of their own, a thousand in one line, and a
// refusal whose long statement stands before the database's answer.
TEST(RealDialogs, ALongTextIsShownWholeInAPartThatScrollsInABoxThatFits)
{
    // 51 lines in all, the heading and then 13800000000 to 13800000049, so it is the height that
    // overflows.
    QStringList lines{"以下 50 个发送失败："}, numbers;
    for (int number = 0; number < 50; ++number)
        lines << QString("1380000%1").arg(number, 4, 10, QChar('0'));
    // Each is 139 and eight digits, so 7 becomes 13900000007. Joined without a line break they
    // overflow the width unless the text is wrapped.
    for (int number = 0; number < 1000; ++number)
        numbers << QString("139%1").arg(number, 8, 10, QChar('0'));
    const QString statement = "insert into contacts_tbl (kh_bm, kh_mc) select kh_bm, kh_mc from (" +
                              QStringList(60, "select 'K001' as kh_bm, '甲' as kh_mc union all").join(' ') +
                              " select 'K002', '乙') t";
    const QString texts[] = {
        lines.join('\n'),
        "以下号码发送失败：" + numbers.join("、"),
        "账套升级没有完成：数据库拒绝了这一步：\n" + statement +
            "\n数据库的回答：Got error 28 \"No space left on device\" from storage engine InnoDB",
    };
    for (int number = 0; const QString &text : texts) {
        // The capture is evaluated once, when the lambda is made, so the three texts give the
        // screenshots message_long_1 to message_long_3.
        inNextModal<QMessageBox>([&, shot = "message_long_" + QString::number(++number)](QMessageBox &box) {
            const QRect screen = box.screen()->availableGeometry();
            EXPECT_LE(box.frameGeometry().height(), screen.height());
            EXPECT_LE(box.frameGeometry().width(), screen.width());
            QAbstractButton *ok = box.buttons().value(0);
            // A failed ASSERT returns from this handler only, not from the test. It keeps the
            // lines below from using a null pointer.
            ASSERT_TRUE(ok);
            // The button's corner is mapped to global coordinates because availableGeometry() is
            // given in them.
            EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint()), ok->size())));
            const auto *shown = box.findChild<QPlainTextEdit *>();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->toPlainText(), text);
            EXPECT_TRUE(shown->isReadOnly());
            EXPECT_TRUE(shown->textInteractionFlags() & Qt::TextSelectableByKeyboard);
            // A range of 0 means there is nothing to scroll sideways: even the thousand numbers in
            // one line are wrapped.
            EXPECT_EQ(shown->horizontalScrollBar()->maximum(), 0);
            screenshot(&box, shot);
            click(ok);
        });
        message("提示", text, Icon::Stop);
    }
}

TEST(RealDialogs, OneThatNoTestExpectsFailsInsteadOfWaiting)
{
    // No handler is registered here, so message() has to return by itself and report a failure
    // that contains the text of the box. If it waited, the test run would hang.
    EXPECT_NONFATAL_FAILURE(message("提示", "没人在看"), "没人在看");
}

TEST(RealDialogs, SavingAddsTheChosenTypesExtensionAndAsksBeforeReplacingThatFile)
{
    const TempProgramFolder folder;
    // This file makes the question about replacing appear. It has the extension of the second
    // type, so the question also proves that the chosen type was applied before the check.
    ASSERT_TRUE(paths::writeFile(paths::resolve("清单.csv"), "old"));
    inNextModal<QFileDialog>([](QFileDialog &dialog) {
        focus(dialog.findChild<QComboBox *>("fileTypeCombo"));
        // Moves from the first type, txt, to the second, csv. The proposed name 清单 has no
        // extension and so becomes 清单.csv, although the request gives txt as its default.
        press(Qt::Key_Down);
        focus(dialog.findChild<QLineEdit *>("fileNameEdit"));
        screenshot(&dialog, "save_file");
        // Registered before Return is pressed, since that key press does not come back until the
        // question has been answered.
        inNextModal<QMessageBox>([](QMessageBox &box) { click(box.button(QMessageBox::Yes)); });
        press(Qt::Key_Return);
    });
    const FileRequest request{"导出", "清单", {{"文本 (*.txt)", "*.txt"}, {"CSV (*.csv)", "*.csv"}}, "txt"};
    EXPECT_EQ(saveFile(request), paths::resolve("清单.csv"));

    // Esc in the file dialog is no error: the caller gets an empty optional.
    inNextModal([](QWidget &) { press(Qt::Key_Escape); });
    EXPECT_EQ(openFile(request), std::nullopt);
}

// The name typed is the one file, taken in the folder shown, or it is refused with the reason and the
// dialog stays open. Qt's own reading would take quoted parts as a list of files and keep the first. A
// backslash is part of the name, and so is its letter case.
TEST(RealDialogs, TheTypedNameIsTheFileChosenOrIsRefusedWithWhy)
{
    const TempProgramFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("导出/下层"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("导出/x"));
    // Each file holds its own name as its content, so reading it back later shows which one was
    // opened. x\y.csv and x/y.csv stand side by side to catch a backslash taken for a folder
    // separator.
    for (const QString name : {"ab\"cd.txt", "ab", "q.xls", "x\\y.csv", "x/y.csv"})
        ASSERT_TRUE(paths::writeFile(folder.path("导出/" + name), name.toUtf8()));
    // The link points to nothing, so a check that follows links would report no file there. Saving
    // under its name must ask all the same.
    ASSERT_TRUE(QFile::link(folder.path("没有/悬空.xls"), folder.path("导出/悬空.xls")));
    const QString shown = folder.path("导出") + '/';
    constexpr auto save = Service::FileMode::Save, open = Service::FileMode::Open;
    // A case has either a chosen path or a refusal, and a question only beside a chosen path. The
    // proposed extension is added where the name has none, so 送货单 gives 送货单.xls, while report.htm
    // keeps its own. Relative parts are resolved from the folder shown: ../上级.xls lands one level
    // above 导出.
    const struct {
        Service::FileMode mode;
        QString typed;
        QString chosen;   // or
        QString refusal;  // the start of the reason
        QString question; // answered 是
    } cases[] = {
        {save, "ab\"cd.xls", shown + "ab\"cd.xls", {}},
        {save, "-n \"q\" 'x' a.xls", shown + "-n \"q\" 'x' a.xls", {}},
        {save, "a  b", shown + "a  b.xls", {}},
        {save, "送货单", shown + "送货单.xls", {}},
        {save, "../上级.xls", folder.path("上级.xls"), {}},
        {save, "下层/../下层/甲.xls", shown + "下层/甲.xls", {}},
        {save, " a.xls", {}, "文件名“ a.xls”的开头或结尾有空格"},
        {save, "   ", {}, "请输入文件名"},
        {save, "a\u2028b.xls", {}, "文件名中不能有行或段落分隔符（第 2 个字符，U+2028）"},
        {save, "\u3164.xls", {}, "文件名中不能有看不见的字符（第 1 个字符，U+3164）"},
        {save, "梨\u200b.xls", {}, "文件名中不能有看不见的字符（第 2 个字符，U+200B）"},
        {save, "\u202egnp.xls", {}, "文件名中不能有改变文字方向的字符（第 1 个字符，U+202E）"},
        {save, "\u2800.xls", {}, "文件名中不能有看不见的字符（第 1 个字符，U+2800）"},
        {save, "梨\ue000.xls", {}, "文件名中不能有私用区的字符（第 2 个字符，U+E000）"},
        {save, "👨\u200d👩\u200d👧.xls", shown + "👨\u200d👩\u200d👧.xls", {}},
        {save, "没有/a.xls", {}, "没有文件夹 " + shown + "没有"},
        {save, QString(90, u'长'), {}, "文件名太长"},
        {open, "ab\"cd.txt", shown + "ab\"cd.txt", {}},
        {open, "\"ab\" cd.txt", {}, "找不到文件 " + shown + "\"ab\" cd.txt"},
        {open, "没有.txt", {}, "找不到文件 " + shown + "没有.txt"},
        {open, "x\\y.csv", shown + "x\\y.csv", {}},
        {open, "X/Y.csv", {}, "没有文件夹 " + shown + "X"},
        {open, "Q.XLS", {}, "找不到文件 " + shown + "Q.XLS"},
        {save, "x\\新.csv", shown + "x\\新.csv", {}},
        {save, "report.htm", shown + "report.htm", {}},
        {save, "q.bhtm", shown + "q.bhtm", {}},
        {save, "悬空.xls", shown + "悬空.xls", {}, "悬空.xls 已存在。"},
        {save, "悬空", shown + "悬空.xls", {}, "悬空.xls 已存在。"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.typed.toStdString());
        QString said;
        inNextModal<QFileDialog>([&](QFileDialog &dialog) {
            focus(dialog.findChild<QLineEdit *>("fileNameEdit"));
            // Clears the proposed name, so that what is typed is the whole name.
            press(Qt::Key_A, Qt::ControlModifier);
            press(Qt::Key_Backspace);
            type(test.typed);
            // Set only for the cases that expect a question; it must be in place before the Return
            // below.
            if (!test.question.isEmpty()) {
                inNextModal<QMessageBox>([&](QMessageBox &box) {
                    said = box.text();
                    screenshot(&box, "file_link_replaced");
                    click(box.button(QMessageBox::Yes));
                });
            }
            // Without a refusal, Return ends the dialog and nothing is left to do in it.
            if (test.refusal.isEmpty())
                return press(Qt::Key_Return);
            inNextModal<QMessageBox>([&](QMessageBox &box) {
                said = box.text();
                screenshot(&box, "file_name_refused");
                press(Qt::Key_Return);
            });
            press(Qt::Key_Return);
            // The refusal box is gone by now and the file dialog must still be open. Esc then
            // closes it, which makes the call return nullopt as the case expects.
            EXPECT_TRUE(dialog.isVisible());
            press(Qt::Key_Escape);
        });
        // The proposed name is a full path, which makes the dialog start in 导出, the folder that
        // the expected paths are built on.
        const FileRequest request{"选择文件", shown + "清单", {{"Excel文件 (*.xls)", "*.xls"}}, "xls"};
        const std::optional<QString> chosen = test.mode == save ? saveFile(request) : openFile(request);
        EXPECT_EQ(chosen, test.refusal.isEmpty() ? std::optional(test.chosen) : std::nullopt);
        EXPECT_TRUE(said.startsWith(test.question.isEmpty() ? test.refusal : test.question))
            << qPrintable(said);
        if (chosen && test.mode == open) {
            // The content equals the typed name only if the very file was opened: x/y.csv holds
            // other bytes than x\y.csv.
            EXPECT_EQ(paths::readFile(*chosen), test.typed.toUtf8());
        }
    }
}

TEST(RealDesktop, AProgramGetsItsArgumentsWithoutAShell)
{
    const TempProgramFolder folder;
    // With no service set the calls reach the real system, so touch really has to create its file.
    desktop::setService(nullptr);
    // Spaces, the semicolon and $(c) would split or expand in a shell. They must arrive as one
    // argument and become one file name. The name is relative, so finding the file in the program
    // folder also shows where the program was started.
    EXPECT_TRUE(desktop::start("touch", {"a b; $(c)"}));
    // start() may return before the program has done its work, so the file is waited for.
    EXPECT_TRUE(waitUntil([] { return QFile::exists(paths::programFolder() + "/a b; $(c)"); }));
    // The first argument is the program's name as a whole; it is not split into a program and an
    // argument.
    EXPECT_FALSE(desktop::start("touch x"));
    EXPECT_FALSE(desktop::open(QUrl::fromLocalFile(paths::resolve("missing.html"))));
}

} // namespace
