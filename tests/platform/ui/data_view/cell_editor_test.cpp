/*
 * Tests typing into the cells of a data view: when text is pending, when it is accepted, refused
 * or taken back, and what the handlers are told. Input goes to the current cell and stays pending
 * until Tab, a cursor move, acceptText or a save has it checked and stored in the row. Handlers
 * may interfere at each of these points by moving the focus or cursor, changing values or
 * replacing the whole definition, and the view must still keep its cursor, editor and rows in
 * agreement. The last tests save to a real database table and read the result back with SQL.
 */
#include "platform/core/units.h"
#include "platform/data/column_values.h"
#include "platform/ui/data_view/view_fixture.h"
#include "support/hostile_texts.h"
#include "support/outcomes.h"
#include "support/test_database.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScopedValueRollback>

using namespace widgets;

namespace {

using DataViewEditing = ViewFixture;

// Puts a database table behind the view, so that a test can compare what was typed with what was
// stored. The two rows come from the retrieve, which needs the transaction to be set first.
class DataViewSaving : public ViewFixture
{
protected:
    DataViewSaving()
    {
        shop.run("create table line (id int auto_increment primary key, name varchar(8) unique, unit char(4),"
                 " qty decimal(10,2), due date, gift char(1), kind int)");
        shop.run("insert into line (name, qty) values ('螺丝', 1), ('垫片', 2)");
        grid->setTransaction(&shop.db());
        grid->retrieve();
        start(0);
    }

    TestDatabase shop;
};

// A column worked out from another follows it by every road, and one typed into it by hand stands until the
// other is typed in again.
TEST_F(DataViewEditing, aDerivedColumnFollowsItsSourceByEveryRoad)
{
    // The second argument names the source column and the third computes the value: the first two
    // characters in capitals, so 产品1 gives 产品 and ab gives AB.
    grid->deriveColumn(
        "unit", [] { return QString("name"); },
        [](const QString &name) { return Value(name.left(2).toUpper()); });
    start(1);
    // Selects the whole cell before typing, so the new text replaces the old. Without a tab at its
    // end the text stays pending, which the Esc and discard steps rely on.
    const auto retype = [](DataView &view, const QString &column, const QString &text) {
        views::click(view, 1, column);
        press(Qt::Key_A, Qt::ControlModifier);
        type(text);
    };
    EXPECT_EQ(grid->text(1, "unit"), "产品"); // set by the program
    retype(*grid, "name", "ab");
    EXPECT_EQ(grid->text(1, "unit"), "AB");
    press(Qt::Key_Escape);
    EXPECT_EQ(grid->text(1, "unit"), "产品");
    retype(*grid, "name", "cd");
    grid->discardPendingText();
    EXPECT_EQ(grid->text(1, "unit"), "产品");

    retype(*grid, "unit", "kg\t");
    // Setting the source to the value it already has is no change, so the kg typed by hand must
    // survive it.
    grid->setItem(1, "name", "产品1"); // as it was
    EXPECT_EQ(grid->text(1, "unit"), "kg");
    retype(*grid, "name", "ef");
    EXPECT_EQ(grid->text(1, "unit"), "EF");
    // Esc brings back the kg typed by hand, not a value computed afresh from the name, which would
    // be 产品.
    press(Qt::Key_Escape);
    EXPECT_EQ(grid->text(1, "unit"), "kg");
    retype(*grid, "name", "gh\t");
    EXPECT_EQ(grid->text(1, "unit"), "GH");
    grid->setItem(1, "name", "ij");
    EXPECT_EQ(grid->text(1, "unit"), "IJ");
}

TEST_F(DataViewEditing, candidatesAppearAtTheCellWhateverWasVisitedBefore)
{
    start();
    // qty is visited twice, with another column in between, so a caret position left over from an
    // earlier cell would be caught.
    for (const QString column : {"qty", "name", "qty"}) {
        views::click(*grid, 2, column);
        const QPoint caret = QGuiApplication::inputMethod()->cursorRectangle().center().toPoint();
        // The input method gives the caret in window coordinates and the view gives the cell in
        // its own units, so both are brought to pixels within the grid before they are compared.
        EXPECT_TRUE(units::toPixels(grid->cellRect(2, column)).contains(grid->mapFrom(&host, caret)))
            << qPrintable(column) << " at " << caret.x() << ", " << caret.y();
    }
}

TEST_F(DataViewEditing, lettersThatWereNeverCommittedDoNotHoldTheKeysAfterASave)
{
    start();
    press(Qt::Key_End);
    preedit("luo");
    // Accepting has to end the unfinished composition too; otherwise the Down that follows would
    // go to the input method and the cursor would stay in row 1.
    ASSERT_TRUE(grid->acceptText());
    press(Qt::Key_Down);
    EXPECT_EQ(cursor(), "2 name");
}

TEST_F(DataViewEditing, theFirstCommitReplacesTheCellAndPreeditRaisesNothing)
{
    start();
    preedit("luo");
    // While letters are being composed, these keys belong to the input method: the cursor stays
    // and no handler hears of them.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(cursor(), "1 name");
    EXPECT_TRUE(log.isEmpty());

    commit("螺丝");
    // The commit replaced the old content, but M is added to it, so the handlers see 螺丝 and then
    // 螺丝M. The change itself is reported once, when Tab accepts the cell.
    type("M\t");
    EXPECT_EQ(takeLog(), QStringList({"edit 螺丝", "edit 螺丝M", "changed 1 name 螺丝M"}));
    EXPECT_EQ(grid->text(1, "name"), "螺丝M");
    EXPECT_EQ(cursor(), "1 unit");
}

TEST_F(DataViewEditing, aCommitThatArrivesBeforeTheViewHasSettledIsNotLost)
{
    start();
    // Sends the event straight to the focused widget and waits for nothing, so it arrives while
    // the move to the new row may still be unfinished.
    const auto commitAtOnce = [](const QString &text) {
        QInputMethodEvent event({}, {});
        event.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    grid->setCurrentRow(2);
    commitAtOnce("螺丝");
    grid->setCurrentRow(3);
    commitAtOnce("垫");
    // The second commit in the same cell must add to the first; if the late settling selected the
    // text again, only 片 would be left.
    commitAtOnce("片");
    type("\t");
    EXPECT_EQ(grid->text(2, "name"), "螺丝");
    EXPECT_EQ(grid->text(3, "name"), "垫片");
}

TEST_F(DataViewEditing, handlersMayMoveTheFocusInMidKeystroke)
{
    start();
    grid->onEditChanged.replace([&](int, const QString &, const QString &) { other->setFocus(); });
    commit("螺丝");
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(grid->editText(), "螺丝");

    grid->onEditChanged.replace([](int, const QString &, const QString &) {});
    grid->onItemChanged.replace([&](int, const QString &, const QString &) {
        other->setFocus();
        return DataView::ItemAnswer::Accept;
    });
    // Returning to the grid must keep the pending text and not select it, or M would replace 螺丝
    // instead of following it.
    focus(grid);
    type("M\t");
    EXPECT_EQ(grid->text(1, "name"), "螺丝M");
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(DataViewEditing, typedTextSurvivesWhatHappensAroundIt)
{
    start();
    type("ac");
    // Leaves the caret between a and c. The b typed after all the changes below must land there,
    // which shows that the caret survived as well as the text.
    press(Qt::Key_Left);
    grid->setItem(1, "qty", 9);
    form->setItem(2, "name", "另一行");
    grid->setSort("qty A");
    // The sort and the new row may give the edited row another number, so the checks look it up by
    // its id.
    grid->insertRow(1);
    grid->modify("qty").width = 500;
    focus(other);
    EXPECT_TRUE(grid->hasPendingText());
    focus(grid);
    type("b");
    ASSERT_TRUE(grid->acceptText());
    EXPECT_EQ(grid->text(grid->findValue("id", 1), "name"), "abc");

    type("2");
    EXPECT_EQ(grid->editText(), "ab2c") << "accepting keeps the caret";
    // The filter hides the row being edited. Its pending ab2c must be stored before that, and is
    // found there once the filter is lifted.
    grid->setFilter("id = 2");
    grid->setFilter("");
    EXPECT_EQ(grid->text(grid->findValue("id", 1), "name"), "ab2c");
}

TEST_F(DataViewEditing, settingOrRestoringTheEditedCellReplacesItsTextAndRaisesNothing)
{
    start();
    type("x");
    log.clear();
    // This is the value the row already holds; the typed x must give way all the same, though the
    // data does not change.
    grid->setItem(1, "name", "产品1");
    EXPECT_EQ(grid->editText(), "产品1");
    EXPECT_FALSE(grid->hasPendingText());

    grid->markSaved();
    grid->setEditText("y");
    grid->restoreRow(1);
    EXPECT_EQ(grid->editText(), "产品1");
    EXPECT_TRUE(grid->acceptText());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DataViewEditing, aRejectedValueKeepsTheCursorUntilItIsCorrected)
{
    start();
    grid->setCurrentColumn("qty");
    // Tab is refused, so the cursor stays in the cell and the next keys go on with the same text:
    // \b turns 1x into 1, and 3 makes it 13, which a handler refuses with its own message.
    type("1x\t");
    type("\b3\t");
    EXPECT_EQ(dialogs.takeTexts(), QStringList({"“1x”不是有效的数字。", "不能是十三"}));

    errorAnswer = DataView::ErrorAnswer::RejectSilently;
    itemAnswer = DataView::ItemAnswer::Reject;
    // The text is now 14. A click, a row change and an accept each try to leave the cell, and each
    // must fail while the row keeps its old 1.
    type("\b4");
    views::click(*grid, 2, "name");
    EXPECT_FALSE(grid->setCurrentRow(3));
    EXPECT_FALSE(grid->acceptText());
    EXPECT_EQ(cursor(), "1 qty");
    EXPECT_EQ(grid->integer(1, "qty"), 1);

    itemAnswer = DataView::ItemAnswer::Accept;
    type("\t");
    EXPECT_EQ(grid->integer(1, "qty"), 14);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DataViewEditing, aSilentRejectionKeepsFailingYetLetsTheCursorGo)
{
    start();
    errorAnswer = DataView::ErrorAnswer::RejectAndMoveOn;
    grid->setCurrentColumn("qty");
    type("abc");
    EXPECT_FALSE(grid->acceptText());
    focus(other);
    // Leaving with the focus does not drop the bad text, so accepting fails again. The form
    // refuses to write as well, although the text was typed into the grid.
    EXPECT_FALSE(grid->acceptText());
    EXPECT_FALSE(form->write());

    focus(grid);
    log.clear();
    // Tab reports the error once, gives up the text and moves on. The cell is back at 1 and
    // nothing is pending, so the accept at the end succeeds.
    type("\t");
    EXPECT_EQ(takeLog(), QStringList({"error abc"}));
    EXPECT_EQ(cursor(), "1 due");
    EXPECT_EQ(grid->integer(1, "qty"), 1);
    EXPECT_TRUE(grid->acceptText());
}

TEST_F(DataViewEditing, textThatIsTooLongIsRefusedRatherThanCut)
{
    start();
    QApplication::clipboard()->setText("一二三四五六七八九");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(grid->acceptText());
    EXPECT_EQ(dialogs.takeTexts(), QStringList({"最多只能输入 8 个字符。"}));
    // The paste of nine characters is still whole in the editor; one backspace brings it down to
    // the eight that are allowed.
    type("\b\t");
    EXPECT_EQ(grid->text(1, "name"), "一二三四五六七八");
}

// A single-line text takes no control character and none that turns its direction, by an input method,
// a paste or keys, and says which; a tab becomes a blank. A multi-line one keeps its line breaks only.
TEST_F(DataViewEditing, aSingleLineTextHoldsNoControlOrDirectionCharacter)
{
    start();
    // Gives back the stored text, or the messages if there were any. They are joined with a bar,
    // so a second message makes the comparison fail. Dropping the pending text at the end keeps a
    // refused case from reaching the next one.
    const auto enter = [&](const std::function<void()> &input) {
        grid->setCurrentColumn("name");
        press(Qt::Key_A, Qt::ControlModifier);
        input();
        press(Qt::Key_Tab);
        const QStringList told = dialogs.takeTexts();
        grid->discardPendingText();
        return told.isEmpty() ? grid->text(1, "name") : told.join('|');
    };
    for (const hostile::StrayCase &stray : hostile::strayCases()) {
        SCOPED_TRACE(hostile::label(stray.text));
        const QString refused = "不能输入" + stray.refusal + "。";
        const QString outcome = stray.refusal.isEmpty() ? stray.stored : refused;
        EXPECT_EQ(enter([&] { commit(stray.text); }), outcome);
        if (!stray.text.contains('\n')) { // a paste puts a line break on one line
            EXPECT_EQ(enter([&] { paste(stray.text); }), outcome);
        }
        // A key brings a direction character in, but never a control character.
        const QString byKeys = enter([&] {
            for (const char32_t code : stray.text.toUcs4()) {
                QTest::sendKeyEvent(QTest::Click, host.windowHandle(), Qt::Key_unknown,
                                    QString::fromUcs4(&code, 1), {});
                settle();
            }
        });
        // Keys bring the text in piece by piece, so a result other than the refusal is allowed,
        // provided that no stray character is left in it.
        if (byKeys != refused) {
            EXPECT_FALSE(column_values::strayCharacter(*grid->column("name"), byKeys)) << qPrintable(byKeys);
        }
    }
    EXPECT_EQ(enter([] { paste("上行\n下行"); }), "上行 下行");

    grid->modify("name").edit = {.multiLine = true};
    EXPECT_EQ(enter([] { commit("上行\n下\t行"); }), "上行\n下\t行");
    // The line break counts as a character: 上 is the 1st, the break the 2nd and the direction
    // character the 3rd.
    EXPECT_EQ(enter([] { commit("上\n\u202e行"); }), "不能输入改变文字方向的字符（第 3 个字符，U+202E）。");
    EXPECT_EQ(enter([] { commit("上\n\x1b行"); }), "不能输入控制字符（第 3 个字符，U+001B）。");
    // A separator is refused as it comes, before the box turns it into a line break.
    EXPECT_EQ(enter([] { paste("上行\n下\u00a0行"); }), "上行\n下\u00a0行");
    for (const auto &[text, told] : {std::pair{"上\u2028下", "U+2028"}, {"上\u2029下", "U+2029"}}) {
        for (const auto input : {paste, commit}) {
            SCOPED_TRACE(told);
            EXPECT_EQ(enter([&] { input(text); }),
                      QString("不能输入行或段落分隔符（第 2 个字符，%1）。").arg(told));
        }
    }
}

// A character that shows as nothing is refused as it is pasted or an input method commits it into any kind of
// cell, named, where it would otherwise stand unseen after the 7 and make a number or a date look unreadable;
// the cell keeps what it held.
TEST_F(DataViewEditing, everyKindOfCellRefusesAnInvisibleCharacterAsItComes)
{
    start();
    // Each of these texts is valid in its column by itself, so the invisible character added to it
    // is the one possible cause of a refusal.
    const std::pair<const char *, const char *> cells[] = {
        {"name", "7"}, {"qty", "7"}, {"due", "2026-03-05"}};
    const std::pair<const char *, void (*)(const QString &)> roads[] = {{"paste", paste}, {"commit", commit}};
    for (const auto &[column, typed] : cells) {
        for (const auto &[road, input] : roads) {
            for (const char16_t invisible : {u'\u200b', u'\uffa0', u'\u3164', u'\ue000'}) {
                const QString code = QString("U+%1").arg(int(invisible), 4, 16, QChar('0')).toUpper();
                SCOPED_TRACE(std::string(column) + " " + road + " " + code.toStdString());
                grid->setCurrentColumn(column);
                press(Qt::Key_A, Qt::ControlModifier);
                const QString held = grid->editText();
                input(QString(typed) + QChar(invisible));
                const QStringList told = dialogs.takeTexts();
                ASSERT_EQ(told.size(), 1);
                EXPECT_TRUE(told[0].startsWith("不能输入") && told[0].contains(code)) << qPrintable(told[0]);
                EXPECT_EQ(grid->editText(), held);
                grid->discardPendingText();
            }
        }
    }
}

TEST_F(DataViewEditing, handlersGetANumberAsItWillBeStored)
{
    start();
    grid->setCurrentColumn("qty");
    // As a binary floating-point number 2.675 lies slightly below the half and would round to
    // 2.67. The expected 2.68 therefore holds only if the typed decimal digits themselves are
    // rounded.
    type("2.675\t");
    EXPECT_EQ(log.last(), "changed 1 qty 2.68");
    EXPECT_EQ(grid->text(1, "qty"), "2.68");

    // One that would be kept as nothing is refused, as other numbers that cannot be are.
    grid->setCurrentColumn("qty");
    for (const QString tiny : {"0.0000001", "-0.004", "1e-40"}) {
        type(tiny);
        EXPECT_FALSE(grid->acceptText()) << qPrintable(tiny);
        EXPECT_EQ(dialogs.takeTexts(),
                  QStringList({QString("“%1”不是有效的数字，小数最多 2 位。").arg(tiny)}));
        EXPECT_EQ(grid->text(1, "qty"), "2.68");
        // The refused text stays in the cell, so it is selected for the next number to replace it.
        press(Qt::Key_A, Qt::ControlModifier);
    }
    // The smallest amount that still counts: it rounds up to 0.01, while -0.004 above would round
    // to zero and is refused.
    type("0.005\t");
    EXPECT_EQ(grid->text(1, "qty"), "0.01");
}

TEST_F(DataViewEditing, handlersMayAcceptCorrectAndMoveTheCursor)
{
    start();
    grid->onItemChanged.replace([&](int row, const QString &column, const QString &text) {
        // Accepting again from inside the handler must report success at once and not call the
        // handler a second time for the same text.
        EXPECT_TRUE(grid->acceptText());
        if (column == "qty") {
            grid->setCurrentRow(3);
            return DataView::ItemAnswer::Accept;
        }
        // The handler stores its own version and rejects the typed one, so ABC has to stand and
        // must not be overwritten by abc or by the earlier value.
        grid->setItem(row, column, text.toUpper());
        return DataView::ItemAnswer::RejectAndMoveOn;
    });
    // The 7 belongs to row 1, where it was typed, although the handler has moved to row 3 by then;
    // row 3 keeps its 3. The Tab must not carry the cursor any further from where the handler put
    // it.
    type("abc\t\t7\t");
    EXPECT_EQ(grid->text(1, "name"), "ABC");
    EXPECT_EQ(grid->integer(1, "qty"), 7);
    EXPECT_EQ(grid->integer(3, "qty"), 3);
    EXPECT_EQ(cursor(), "3 qty");
}

// What is read from a cell is what it shows: a value that a handler rejects without correcting it gives way
// to the value kept, and Esc takes back the typing of the cell.
TEST_F(DataViewEditing, aCellShowsWhatItHoldsAfterARejectionOrAnEsc)
{
    start();
    grid->onItemChanged.replace([](int, const QString &, const QString &text) {
        return text == "丢" ? DataView::ItemAnswer::RejectAndMoveOn : DataView::ItemAnswer::Accept;
    });
    type("丢");
    EXPECT_FALSE(grid->acceptText());
    EXPECT_EQ(grid->editText(), "产品1");
    EXPECT_EQ(grid->text(1, "name"), "产品1");

    type("半截");
    // Sent directly to the grid as an event of the test's own, so that it can be asked afterwards
    // whether the view used the key or let it pass.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(grid, &escape);
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_EQ(grid->editText(), "产品1");
    EXPECT_FALSE(grid->hasPendingText());
}

TEST_F(DataViewEditing, handlersMayReplaceTheDefinitionInMidKeystroke)
{
    start();
    // Takes away the rows and columns the view is working on while it is still inside a handler.
    // Each use below does so at another moment: on accepting a value, on a choice from a list, on
    // an edit and on a key.
    const auto replace = [&] { grid->setDefinition("d_test_view_units"); };
    const auto reset = [&] {
        EXPECT_EQ(grid->rowCount(), 5);
        EXPECT_EQ(grid->text(1, "name"), "箱");
        grid->setDefinition("d_test_view_lines");
        fill(2);
    };
    grid->onItemChanged.replace([&](int, const QString &, const QString &) {
        replace();
        return DataView::ItemAnswer::Accept;
    });
    type("a\t");
    reset();

    grid->setCurrentColumn("unit");
    press(Qt::Key_F4);
    views::click(*views::openList(*grid), 2, "name");
    reset();

    grid->onEditChanged.replace([&](int, const QString &, const QString &) { replace(); });
    type("螺");
    reset();

    // The comma runs the replacement first and then returns false, so the view goes on to handle a
    // Tab that was meant for the former definition.
    grid->onKey.replace([&](const KeyPress &) { return replace(), false; });
    type("\t");
    reset();
}

TEST_F(DataViewEditing, displayOnlyPasswordAndMultiLineCells)
{
    grid->modify("name").edit.displayOnly = true;
    start();
    type("x");
    // The cell still takes the cursor with its text selected, for copying, but the x changes
    // nothing.
    EXPECT_EQ(grid->selectedEditText(), "产品1");
    EXPECT_FALSE(grid->hasPendingText());

    // Assigning a whole new edit style also puts displayOnly back to its default, so typing works
    // again.
    grid->modify("name").edit = {.password = true};
    type("683");
    EXPECT_EQ(grid->editText(), "683");
    EXPECT_EQ(grid->findChild<QLineEdit *>()->displayText().count(u'6'), 0);

    // The style changes while 683 is still pending. The text has to move to the new editor with
    // the caret at its end, where Enter now makes a line break.
    grid->modify("name").edit = {.multiLine = true};
    type("\n二行\t");
    EXPECT_EQ(grid->text(1, "name"), "683\n二行");
}

TEST_F(DataViewEditing, randomInputWithMeddlingHandlersKeepsCursorAndEditorTogether)
{
    start(20);
    errorAnswer = DataView::ErrorAnswer::RejectAndMoveOn;
    // The fixed seed gives the same sequence of choices on each run, so a failing step can be
    // reached again.
    QRandomGenerator random(7);
    // Goes one past each end on purpose: with 20 rows the result runs from 0 to 21.
    const auto anyRow = [&] { return random.bounded(grid->rowCount() + 2); };
    const std::function<void()> meddlings[] = {
        [&] { grid->deleteRow(anyRow()); },
        [&] { grid->insertRow(anyRow()); },
        [&] { grid->setSort(random.bounded(2) ? "name A" : "qty D"); },
        [&] { grid->setFilter(random.bounded(3) ? "" : "qty > 10"); },
        [&] { grid->setCurrentRow(anyRow()); },
        [&] { grid->setDropDownOpen(random.bounded(2)); },
        [&] { grid->modify("unit").visible = bool(random.bounded(4)); },
        [&] { grid->removeObject(grid->currentColumn()); },
        [&] { grid->setDefinition("d_test_view_lines"), fill(20); },
    };
    bool meddling = false;
    const auto meddle = [&](auto &&...) {
        // A meddling calls handlers itself, and the flag keeps those from meddling in turn, which
        // could nest without end. Otherwise about one call in six does something.
        if (!meddling && random.bounded(6) == 0) {
            const QScopedValueRollback busy(meddling, true);
            meddlings[random.bounded(int(std::size(meddlings)))]();
        }
    };
    // The grid keeps its handlers after this body and calls some of them as its window closes, when what
    // they refer to is gone: from then on they do nothing.
    const auto live = std::make_shared<bool>(true);
    const auto stop = qScopeGuard([live] { *live = false; });
    const auto whileLive = [live](auto handler) {
        return [live, handler](auto &&...arguments) {
            using Result = decltype(handler(arguments...));
            // Once the test body has ended, the handler is not entered, and the caller gets a
            // default value of the type it expects, or nothing for void.
            return *live ? handler(arguments...) : Result();
        };
    };
    grid->onItemChanged.extend(
        whileLive([&](auto &&...) { return meddle(), DataView::ItemAnswer(random.bounded(3)); }));
    grid->onItemError.extend(whileLive([&](auto &&...) { return meddle(), errorAnswer; }));
    grid->onKey.extend(whileLive([&](auto &&...) { return meddle(), false; }));
    grid->onEditChanged.extend(whileLive(meddle));
    grid->onRowFocusChanged.extend(whileLive(meddle));
    grid->onItemFocusChanged.extend(whileLive(meddle));
    grid->onClicked.extend(whileLive(meddle));
    grid->onScrolled.extend(whileLive(meddle));
    grid->onDropDownOpened.extend(whileLive(meddle));
    grid->onDropDownClosed.extend(whileLive(meddle));

    const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown,
                            Qt::Key_F4,  Qt::Key_Space,  Qt::Key_1,    Qt::Key_B,  Qt::Key_Backspace};
    for (int step = 0; step < 1500; ++step) {
        if (random.bounded(5) == 0)
            click(grid, QPoint(2 + random.bounded(500), 2 + random.bounded(170)));
        else
            press(keys[random.bounded(int(std::size(keys)))]);
        focus(grid);
        // The editor must show the stored value whenever nothing is pending. The column is checked
        // first because a meddling may have moved the cursor or removed the column.
        if (!grid->hasPendingText() && grid->currentColumn() == "name") {
            ASSERT_EQ(grid->editText(), grid->text(grid->currentRow(), "name")) << "step " << step;
        }
    }
}

TEST_F(DataViewSaving, aGridAndAFormThatShareRowsAreTypedIntoAndSaved)
{
    // The tabs lead through name, unit, qty and due, past gift and on to kind, where b picks the
    // entry stored as 2. The unit 千克 is likewise stored as its code, 02.
    type("六角螺丝\t千克\t12.5\t20240305\t\t");
    type("b");
    focus(form);
    form->setCurrentRow(2);
    type("平垫片\t\t1,200\t\t ");
    form->setCurrentColumn("due");
    // Left pending in the form when the grid saves, and expected in the table all the same.
    type("2024.4.1");
    screenshot(&host, "data_view");

    ASSERT_TRUE(isStored(grid->save()));
    // concat_ws leaves out nulls, so the first row shows no gift and the second neither unit nor
    // kind. The typed 1,200 comes back as 1200.00, and the blank typed into gift as Y.
    EXPECT_EQ(shop.value("select group_concat(concat_ws('|', name, unit, qty, due, gift, kind) order by id)"
                         " from line"),
              "六角螺丝|02|12.50|2024-03-05|2,平垫片|1200.00|2024-04-01|Y");
}

TEST_F(DataViewSaving, anotherUsersChangeIsReportedAndNothingIsOverwritten)
{
    // A second connection changes and commits the row after the grid has read it, so the grid's
    // idea of the old name is out of date when it saves.
    Transaction colleague;
    ASSERT_TRUE(colleague.connect(shop.options()));
    ASSERT_TRUE(colleague.execute("update line set name = '螺母' where id = 1") &&
                isStored(colleague.commit()));

    type("螺栓");
    EXPECT_FALSE(isStored(grid->save()));
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(shop.value("select name from line where id = 1"), "螺母");
    // The failed save must leave the user's own text in the grid, so that the typing is not lost.
    EXPECT_EQ(grid->text(1, "name"), "螺栓");
}

} // namespace
