/*
 * Checks how a tabbed dock opens, switches, resizes and closes its documents, and how focus,
 * shortcuts and a button strip behave around them. The dock's announcement of a change and the
 * documents' own events go into one shared log, so the order of the entries shows who heard of
 * what first. takeLog() hands out the log and empties it, so a comparison covers just what
 * happened since the last call. A test that needs a clean start calls it once and drops the
 * result.
 */
#include "platform/ui/document_dock.h"

#include "platform/ui/button_strip.h"
#include "platform/ui/menu.h"
#include "support/logging_window.h"
#include "support/printers.h"
#include "support/widgets.h"

#include <QTabBar>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// A frame window with the strip along its top and the dock below it. The pointers do not own
// anything: the widgets belong to the frame, which is handed over when it is opened.
class Dock : public testing::Test
{
protected:
    Dock()
    {
        auto made = std::make_unique<Window>();
        units::resize(made.get(), 3840, 1300);
        strip = units::make<ButtonStrip>({0, 0, 3840, ButtonStrip::tallHeight}, made.get());
        dock = units::make<DocumentDock>({0, ButtonStrip::tallHeight, 3840, 1000}, made.get());
        // next is null when the last document goes, which leaves the entry "to " without a title.
        dock->onActiveChanging.replace([this](Window *next) { log << "to " + dock->title(next); });
        made->setMenu(std::make_unique<Menu>());
        made->menu()->add("m_system", "系统[&S]");
        frame = widgets::open(std::move(made));
        tabs = dock->findChild<QTabBar *>();
    }

    // The title is used four ways: as the name in the log, as the title and the last argument of
    // open(), and so as the parameter a test reads back from the window. The cast holds because
    // the window handed in is a LoggingWindow.
    LoggingWindow *openDocument(const QString &title, Window::Kind kind = Window::Kind::Main)
    {
        return static_cast<LoggingWindow *>(
            dock->open(std::make_unique<LoggingWindow>(log, title, kind), title, "GroupBox!", title));
    }
    // Returns what was logged and leaves an empty log in one step.
    QStringList takeLog() { return std::exchange(log, {}); }

    QStringList log;
    Window *frame;
    ButtonStrip *strip;
    DocumentDock *dock;
    QTabBar *tabs;
};

TEST_F(Dock, TheChangeIsAnnouncedBeforeTheNewDocumentHearsAnything)
{
    openDocument("a");
    // Asks to be modal on purpose: the dock has to turn it into a document, as the check of kind()
    // shows.
    LoggingWindow *second = openDocument("b", Window::Kind::Modal);
    settle();
    EXPECT_EQ(takeLog(), QStringList({"to a", "a opened", "a resized", "a activated", "a deactivated", "to b",
                                      "b opened", "b resized", "b activated"}));
    EXPECT_EQ(second->parameter().text(), "b");
    EXPECT_EQ(second->kind(), Window::Kind::Document);

    click(tabs, tabs->tabRect(0).center() - QPoint(10, 0));
    EXPECT_EQ(takeLog(), QStringList({"b deactivated", "to a", "a activated"}));
    EXPECT_FALSE(second->isVisible());
    // Titles are compared with their letter case, so "B" does not find "b".
    EXPECT_FALSE(dock->activate("B"));
    EXPECT_TRUE(dock->activate("b"));
    EXPECT_EQ(dock->activeDocument(), second);
}

TEST_F(Dock, ADocumentFillsTheDockWhateverPlaceItAsksFor)
{
    LoggingWindow *first = openDocument("a");
    LoggingWindow *second = openDocument("b");
    // Both this and the centering are wishes that the dock must override.
    units::place(second, 500, 500, 100, 100);
    second->centerOnScreen();
    // Only the second document is on top during this change. The first has to have the new size
    // once it is activated, which the last check shows.
    units::setWidth(dock, 3200);
    EXPECT_EQ(units::geometry(second), QRect(QPoint(0, 0), second->clientSize));
    EXPECT_EQ(second->clientSize.width(), 3200);
    dock->activate(first);
    EXPECT_EQ(first->clientSize, second->clientSize);
}

TEST_F(Dock, KeysAndShortcutsGoToTheActiveDocumentWhichKeepsItsFocus)
{
    const auto addShortcut = [&](Window *window, const char *keys, const QString &entry) {
        if (!window->menu())
            window->setMenu(std::make_unique<Menu>());
        // The handler logs the entry's text, which tells whose F5 ran when both the document and
        // the frame have one.
        window->menu()->add({}, entry, [this, entry] { log << entry; }).shortcut = QKeySequence(keys);
    };
    LoggingWindow *first = openDocument("a");
    auto *lower = units::make<LineEdit>({32, 200, 640, 88}, first);
    lower->show();
    addShortcut(first, "F5", "document");
    addShortcut(frame, "F5", "frame");
    // The tab character moves the focus from the first field to the lower one, so 1 and 2 land in
    // different fields.
    type("1\t2");
    LoggingWindow *second = openDocument("b", Window::Kind::Modal);
    takeLog();
    type("3");
    // The second document has no menu, so the key falls through to the frame's entry.
    press(Qt::Key_F5);
    EXPECT_EQ(takeLog(), QStringList({"frame"}));

    dock->activate(first);
    // Goes to the lower field, where the focus was when the first document was left: that field
    // then reads 24, while the upper one keeps its 1.
    type("4");
    press(Qt::Key_F5);
    EXPECT_EQ(log.last(), "document");
    EXPECT_EQ(first->field->text() + ',' + lower->text() + ',' + second->field->text(), "1,24,3");
}

TEST_F(Dock, ClosingAsksEachDocumentAndReturnsToTheOneUsedBefore)
{
    LoggingWindow *first = openDocument("a");
    LoggingWindow *stubborn = openDocument("b");
    openDocument("c");
    // The order of use is now b, c, a. Closing d must therefore return to a, not to its neighbour
    // c.
    dock->activate(first);
    openDocument("d");
    takeLog();
    click(tabs->tabButton(3, QTabBar::RightSide));
    EXPECT_EQ(takeLog(), QStringList({"d asked", "d closed", "to a", "a activated"}));

    stubborn->mayClose = false;
    // c closes, then b refuses and the closing stops there: a stays open too, and the document
    // that refused is left on top.
    EXPECT_FALSE(dock->closeAll());
    EXPECT_EQ(dock->documents(), QList<Window *>({first, stubborn}));
    EXPECT_EQ(dock->activeDocument(), stubborn);
    stubborn->mayClose = true;
    EXPECT_TRUE(dock->closeAll());
    EXPECT_EQ(log.last(), "to ");
    EXPECT_EQ(tabs->count(), 0);
}

TEST_F(Dock, ADocumentThatClosesItselfOrIsUnknownLeavesNoTab)
{
    LoggingWindow *first = openDocument("a");
    auto refusing = std::make_unique<LoggingWindow>(log, "b");
    // Closes the window while dock->open() is still running. open() must then return null and take
    // its tab away again.
    refusing->onOpened.replace([window = refusing.get()] { window->close(); });
    EXPECT_FALSE(dock->open(std::move(refusing), "b"));
    EXPECT_FALSE(dock->open("w_no_such_window", "c"));
    // The key shows that the focus came back to the first document after both failed attempts.
    type("x");
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(first->field->text(), "x");
}

TEST_F(Dock, DocumentsEndWithTheirFrameWithoutBeingActivatedAgain)
{
    openDocument("a");
    dock->activate(openDocument("b"));
    // b was used just before a, so closing a alone would bring b back. When the frame closes, no
    // "to b" or "b activated" may appear between the two entries.
    dock->activate("a");
    takeLog();
    frame->close();
    settle();
    EXPECT_EQ(takeLog(), QStringList({"a closed", "b closed"}));
    EXPECT_TRUE(windows::all().isEmpty());
}

TEST_F(Dock, AStripButtonReportsItsExactTextAndLeavesTheFocusInTheDocument)
{
    strip->addButton("功能导航", "导航.png", "功能导航");
    strip->addSeparator();
    // The first text is what the button shows and reports; the last is the name it is looked up
    // by. A button added without a name is found by its text.
    strip->addButton("送  货  单", "edit.png", "送货单");
    strip->addButton("收    款", "记现金账.png", "收款");
    strip->addSeparator();
    strip->addButton("退出系统", "退出.png");
    strip->onButtonClicked.replace([&](const QString &text) { log << text; });
    dock->removeCloseButton(openDocument("功能导航"));
    openDocument("客户资料");
    LoggingWindow *document = openDocument("送货单");

    auto *low = units::make<ButtonStrip>({32, 600, 841, 132}, document);
    low->addButton("复制增加", "copy.png", "确定并复制");
    low->addButton("确  定", "yes.png");
    low->addButton("取  消", "close2.png");
    low->show();
    // The last button must lie wholly inside the strip, so all three have to fit its width.
    EXPECT_TRUE(low->rect().contains(low->button("取  消")->geometry()));

    takeLog();
    click(strip->button("送货单"));
    screenshot(frame, "dock");
    // Looked up as 送货单, the button reports the text with its inner spaces.
    EXPECT_EQ(takeLog(), QStringList({"送  货  单"}));
    EXPECT_TRUE(document->field->hasFocus());

    // The buttons that follow must close the gap, so the next one moves to the left edge.
    low->setButtonVisible("确定并复制", false);
    EXPECT_LT(low->button("确  定")->x(), 10);
}

} // namespace
