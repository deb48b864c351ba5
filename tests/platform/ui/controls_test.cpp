/*
 * Tests window controls by giving them keys, clicks, pastes and input-method text, and checking
 * what they then hold, report or paint. A test builds its controls on a window that is not yet
 * open, connects handlers that append to a shared string list, and opens the window before the
 * first input. The order of entries in that list is checked too, so a handler called twice, too
 * early or for a change made by the program fails the comparison. The painting tests grab a
 * control as an image and compare pixels instead.
 */
#include "platform/ui/controls.h"

#include "platform/ui/window.h"
#include "support/hostile_texts.h"
#include "support/printers.h"
#include "support/scripted.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

using namespace widgets;

namespace {

class Controls : public testing::Test
{
protected:
    Controls() { units::resize(window, 2900, 900); }

    template <class C, class... Args>
    C *make(const QRect &where, Args... args)
    {
        return units::make<C>(where, window, args...);
    }
    // Works once per test: it moves the window out, and a second call would pass on an empty
    // pointer.
    void openWindow() { widgets::open(std::move(m_unopened)); }
    std::function<void()> noting(const QString &entry)
    {
        return [this, entry] { log << entry; };
    }

    // Must stay declared before window, which is read out of it: members are initialised in the
    // order of their declaration. The plain pointer is what tests use after openWindow has given
    // the ownership away.
    std::unique_ptr<Window> m_unopened = std::make_unique<Window>();
    Window *window = m_unopened.get();
    QStringList log;
};

TEST_F(Controls, RadioButtonsAreGroupedByTheBoxTheyLieIn)
{
    auto *portrait = make<RadioButton>({60, 80, 400, 72}, "纵向", true);
    auto *landscape = make<RadioButton>({60, 180, 400, 72}, "横向");
    auto *all = make<RadioButton>({660, 80, 400, 72}, "全部");
    all->setChecked(true);
    auto *range = make<RadioButton>({660, 180, 900, 72}, "范围");
    auto *outside = make<RadioButton>({60, 500, 400, 72}, "其他", true);
    // The boxes are made after the buttons and are tied to them by position alone. The untitled
    // one encloses the other two, yet their pairs stay separate groups, so the innermost box
    // counts. The button called outside starts at 500, below that box's bottom edge at 400.
    make<GroupBox>({20, 10, 500, 300}, "方向");
    make<GroupBox>({620, 10, 500, 300}, "页码");
    make<GroupBox>({0, 0, 1200, 400});
    landscape->onClicked.replace(noting("landscape"));
    openWindow();
    const auto ticks = [&] {
        QString text;
        for (const RadioButton *button : {portrait, landscape, all, range, outside})
            text += button->isChecked() ? 'x' : '-';
        return text;
    };

    EXPECT_EQ(ticks(), "x-x-x");
    // The second click finds the button already checked and changes no tick, but still calls
    // onClicked, hence two log entries. The setChecked at the end adds none.
    click(landscape);
    click(landscape);
    EXPECT_EQ(ticks(), "-xx-x");
    // Down on the last button of the group wraps round to portrait and takes the tick along.
    press(Qt::Key_Down);
    range->setChecked(true);
    EXPECT_EQ(ticks(), "x--xx");
    landscape->setChecked(true);
    EXPECT_EQ(log, QStringList({"landscape", "landscape"}));
}

TEST_F(Controls, AFieldIsModifiedOncePerChangeAndBeforeTheDefaultButtonIsClicked)
{
    auto *ok = make<Button>({700, 40, 300, 88}, "确定&O");
    auto *other = make<Button>({1100, 40, 300, 88}, "其他");
    auto *field = make<LineEdit>({20, 40, 600, 72});
    auto *notes = make<TextBox>({20, 200, 600, 300}, "旧");
    window->setTabSequence({field, notes, other, ok});
    window->setDefaultButton(ok);
    field->onModified.replace(noting("field"));
    notes->onModified.replace(noting("notes"));
    ok->onClicked.replace(noting("ok"));
    other->onClicked.replace(noting("other"));
    openWindow();

    preedit("song");
    commit("送");
    // The first Enter reports the field and then clicks the default button. Tab leads to notes,
    // where Enter is a line break and clicks nothing; the next Tab reports notes, and the last
    // Enter clicks the button that now has the focus, other, instead of the default one.
    type("\n\t<b>\n\t\n");
    field->setText("由程序");
    notes->setText("由程序");
    // Tabbing through both fields reports nothing, because their texts were last set by the
    // program. The final "ok" comes from Alt+O, the letter marked by & in the caption.
    focus(field);
    type("\t\t");
    press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(log, QStringList({"field", "ok", "notes", "other", "ok"}));
}

// A stray character undoes the action that brought it, whichever road it came by, with one message that
// names it, and no edit is told.
TEST_F(Controls, AFieldTakesNoControlOrDirectionCharacter)
{
    ScriptedDialogs dialogs;
    auto *field = make<LineEdit>({20, 40, 600, 72});
    field->onEdited.replace(noting("edited"));
    openWindow();
    focus(field);
    for (const hostile::StrayCase &stray : hostile::strayCases()) {
        SCOPED_TRACE(hostile::label(stray.text));
        field->clear();
        log.clear();
        commit(stray.text);
        EXPECT_EQ(field->text(), stray.refusal.isEmpty() ? stray.stored : "");
        EXPECT_EQ(log, stray.refusal.isEmpty() ? QStringList{"edited"} : QStringList());
        EXPECT_EQ(dialogs.takeTexts(),
                  stray.refusal.isEmpty() ? QStringList() : QStringList{"不能输入" + stray.refusal + "。"});
    }
    // The place is the one in the field's text, and what stood there stays.
    field->setText("王五");
    // The literal is split because a hex escape swallows every hex digit after it, so \x01D would
    // be a single character. 王, 五 and C are characters 1 to 3, which makes the stray one the 4th.
    paste("C\x01"
          "D");
    EXPECT_EQ(field->text(), "王五");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"不能输入控制字符（第 4 个字符，U+0001）。"});
}

// A field of lines refuses by every road what no text of lines holds, and keeps its line breaks.
TEST_F(Controls, AFieldOfLinesTakesNoCharacterThatShowsAsNothing)
{
    ScriptedDialogs dialogs;
    auto *notes = make<TextBox>({20, 40, 600, 300}, "第一行");
    openWindow();
    focus(notes);
    press(Qt::Key_End, Qt::ControlModifier);
    const std::pair<const char *, std::function<void(const QString &)>> roads[] = {
        {"paste", [](const QString &text) { paste(text); }},
        {"input method", [](const QString &text) { commit(text); }},
        {"key",
         [this](const QString &text) {
             QTest::sendKeyEvent(QTest::Click, window->windowHandle(), Qt::Key_unknown, text, {});
             settle();
         }},
    };
    for (const auto &[road, enter] : roads) {
        for (const char16_t invisible :
             {u'\u200b', u'\uffa0', u'\u3164', u'\ue000', u'\x01', u'\u2028', u'\u2029'}) {
            const QString code = QString("U+%1").arg(int(invisible), 4, 16, QChar('0')).toUpper();
            SCOPED_TRACE(std::string(road) + " " + code.toStdString());
            // The harmless 7 comes in together with the unwanted character, so an unchanged text
            // shows that the whole input was dropped, not just one character of it.
            enter(QString("7") + QChar(invisible));
            EXPECT_EQ(notes->text(), "第一行");
            const QStringList told = dialogs.takeTexts();
            // Has to stop the test when there is no message, since told[0] is read next.
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].startsWith("不能输入") && told[0].contains(code)) << qPrintable(told[0]);
        }
    }
    // Read as it stands, a no-break space too.
    paste("\n第二\u00a0行");
    EXPECT_EQ(notes->text(), "第一行\n第二\u00a0行");
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
}

TEST_F(Controls, AMaskLimitsTypingAndSpinningKeepsItsRange)
{
    auto *margin = make<MaskedEdit>({20, 40, 300, 72}, "", "###.00");
    auto *copies = make<MaskedEdit>({400, 40, 300, 72}, "2", "#");
    margin->setSpin(*Decimal::parse(u"0.01"), 0);
    copies->setSpin(1, 1);
    copies->onModified.replace([&] { log << copies->text(); });
    openWindow();

    // The mask drops a and -, takes 1, 2 and 3 for its three places and has none left for 4. The
    // point leads to the decimals, where 5 becomes .50.
    type("1a-234.5\n");
    EXPECT_EQ(margin->text(), "123.50");
    press(Qt::Key_Down);
    EXPECT_EQ(margin->text(), "123.49");

    focus(copies);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    copies->setText("8");
    // From 8 the first click gives 9; the second would give 10, which the one-digit mask cannot
    // hold, so nothing changes or is logged. In the same way the second Down above stops at the
    // minimum of 1.
    for (int clicks = 0; clicks < 2; ++clicks)
        click(copies, QPoint(copies->width() - 6, 5));
    EXPECT_EQ(log, QStringList({"1", "9"}));
}

TEST_F(Controls, ListsCountFromOneAndReportOnlyWhatTheUserChooses)
{
    auto *zoom = make<DropDownList>({20, 40, 320, 320}, QStringList{"200%", "100%"});
    auto *list = make<ListBox>({400, 40, 500, 400}, QStringList{"甲", "乙"});
    zoom->allowTyping();
    zoom->onSelectionChanged.replace([&](int item) { log << QString("zoom %1").arg(item); });
    zoom->onModified.replace([&] { log << zoom->text(); });
    list->onSelectionChanged.replace([&](int item) { log << QString("list %1").arg(item); });
    openWindow();
    EXPECT_EQ(zoom->selectedItem(), 0);
    EXPECT_LT(zoom->height(), 25);

    // Setting the text also selects the matching item 1 without a report, so Down arrives at item
    // 2.
    zoom->setText("200%");
    press(Qt::Key_Down);
    press(Qt::Key_A, Qt::ControlModifier);
    // 80% is no item of the list, so only onModified speaks, and just once for Enter and Tab
    // together.
    type("80%\n\t");
    EXPECT_EQ(list->selectedItem(), 0);
    list->selectItem(1);
    press(Qt::Key_Down);
    EXPECT_EQ(log, QStringList({"zoom 2", "100%", "80%", "list 2"}));
    EXPECT_EQ(list->text(), "乙");
}

TEST_F(Controls, ALinkOpensItsAddressIfItHasOne)
{
    ScriptedDesktop desktop;
    auto *link = make<Link>({20, 40, 400, 52}, "在线帮助");
    openWindow();
    click(link);
    link->url = "www.example.com/help";
    click(link);
    EXPECT_EQ(desktop.opened, QList{QUrl("http://www.example.com/help")});
}

// How much red the control shows, which is the colour of its text.
int redInk(QWidget *control)
{
    look::setTextColor(control, colors::rgb(255, 0, 0));
    const QImage image = control->grab().toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Black, white and grey have equal red and green and never count; the margin of 90 also
        // leaves out faintly tinted edge pixels.
        for (int x = 0; x < image.width(); ++x)
            ink += qRed(image.pixel(x, y)) - qGreen(image.pixel(x, y)) > 90;
    }
    return ink;
}

TEST_F(Controls, ChineseTextIsWholeAtTheTightestSizesInUse)
{
    const QList<QWidget *> controls = {
        make<Label>({20, 20, 891, 48}, "请先点“去除彩色”按钮，gy"),
        make<Label>({950, 20, 64, 52}, "量"),
        make<Button>({20, 100, 197, 76}, "应用"),
        make<Button>({240, 100, 274, 84}, "打印设置"),
        make<CheckBox>({540, 100, 320, 56}, "显示标尺", true),
        make<RadioButton>({900, 100, 375, 56}, "正向打印", true),
        make<LineEdit>({20, 220, 400, 64}, "量具 gy"),
        make<MaskedEdit>({450, 220, 219, 72}, "68.00", "###.00"),
    };
    // The cast relies on the MaskedEdit being the last entry of the list above.
    static_cast<MaskedEdit *>(controls.last())->setSpin(1);
    make<DropDownList>({720, 220, 320, 320}, QStringList{"100%"})->selectItem(1);
    make<GroupBox>({1400, 4, 700, 156}, "页边距（厘米）");
    make<LineEdit>({1460, 68, 219, 72}, "68");
    make<PictureButton>({20, 340, 370, 148}, "登录&L", "login.jpg");
    make<PictureButton>({420, 340, 105, 88}, "", "列格式.png");
    make<Picture>({560, 340, 215, 176}, "pwd.jpg");
    make<Link>({820, 340, 325, 48}, "在线帮助");
    make<ProgressBar>({820, 420, 585, 64})->advance(40);
    make<Label>({20, 560, 600, 150}, "说明文字较长时会自动换行，不会丢掉结尾。");
    make<ListBox>({1460, 220, 500, 300})->append("打印机", "print!");
    make<TextBox>({2000, 220, 600, 300}, "第一行\n第二行");
    openWindow();
    window->setFocus();
    screenshot(window, "controls");

    for (QWidget *control : controls) {
        // Text cut off at the tight size would show more ink once the control has grown by 60 by
        // 20 pixels. A tight count of 400 may differ by 12. The minimum of 10 is needed because
        // two blank images would also agree.
        const int tight = redInk(control);
        control->resize(control->size() + QSize(60, 20));
        EXPECT_NEAR(tight, redInk(control), tight * 0.03) << control->metaObject()->className();
        EXPECT_GT(tight, 10);
    }
}

// The bar is the style's full bar up to its value and its empty one after it, in the colours of now.
TEST_F(Controls, AProgressBarShowsItsValueInItsCurrentColours)
{
    auto *bar = make<ProgressBar>({20, 20, 1000, 88});
    openWindow();
    const auto pixelAt = [bar](double across) {
        const QImage shot = bar->grab().toImage();
        return shot.pixelColor(int(shot.width() * across), shot.height() / 2);
    };
    const QColor empty = pixelAt(0.5);
    bar->setValue(50);
    // At 50 the edge lies at half the width, so samples at a quarter and at three quarters fall
    // well to either side of it.
    const QColor reached = pixelAt(0.25);
    EXPECT_NE(reached, empty);
    EXPECT_EQ(pixelAt(0.75), empty);
    bar->setValue(100);
    EXPECT_EQ(pixelAt(0.75), reached);
    QPalette red = bar->palette();
    red.setColor(QPalette::Highlight, Qt::red);
    bar->setPalette(red);
    const QColor shown = pixelAt(0.5); // the style shades the colour a little
    EXPECT_GT(shown.red(), 200);
    EXPECT_LT(shown.green() + shown.blue(), 100);
}

TEST_F(Controls, AButtonShowsTheFocusThatEnterGaveIt)
{
    auto *field = make<LineEdit>({20, 20, 400, 64}, "");
    auto *button = make<Button>({20, 100, 370, 96}, "确定");
    openWindow();
    field->setFocus();
    // Taken before the focus moves, to compare with. The reason given is not Tab, so a focus mark
    // drawn for keyboard navigation alone would leave both images equal.
    const QImage unfocused = button->grab().toImage();
    button->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_NE(button->grab().toImage(), unfocused);
}

} // namespace
