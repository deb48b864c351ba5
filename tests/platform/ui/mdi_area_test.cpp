/*
 * Checks an area whose sheets are sub-windows: opening, activating, maximising, finding and
 * closing them. Changes of the active sheet and the sheets' own events go into one log, whose
 * order is compared. Sheets react partly through the event loop, so the tests call settle() after
 * an action before they look at the result.
 */
#include "platform/ui/mdi_area.h"

#include "support/logging_window.h"
#include "support/widgets.h"

#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// One frame window filled by the area. frame and area are plain pointers into windows that the
// destructor takes down.
class Sheets : public testing::Test
{
protected:
    Sheets()
    {
        auto made = std::make_unique<Window>();
        units::resize(made.get(), 3840, 1300);
        area = units::make<MdiArea>({0, 0, 3840, 1300}, made.get());
        area->onActiveChanging.replace(
            [this](Window *next) { log << "to " + (next ? area->title(next) : "none"); });
        frame = widgets::open(std::move(made));
    }
    // The windows hold references to log and a handler that uses this object, so they must be gone
    // before the members are destroyed.
    ~Sheets() override { widgets::destroyWindows(); }

    // Opens a sheet under its name, which also serves as its title and parameter, and settles so
    // that its opening is complete and logged on return.
    LoggingWindow *openSheet(const QString &name)
    {
        auto *sheet =
            static_cast<LoggingWindow *>(area->open(std::make_unique<LoggingWindow>(log, name), name, name));
        settle();
        return sheet;
    }
    QStringList takeLog() { return std::exchange(log, {}); }

    QStringList log;
    Window *frame;
    MdiArea *area;
};

TEST_F(Sheets, aSheetIsASubWindowThatHearsOfItsActivation)
{
    LoggingWindow *first = openSheet("a");
    LoggingWindow *second = openSheet("b");
    const QStringList opening = takeLog();
    EXPECT_EQ(opening, QStringList({"to a", "a opened", "a resized", "a activated", "a deactivated", "to b",
                                    "b opened", "b resized", "b activated"}))
        << opening.join(", ").toStdString();
    EXPECT_EQ(second->parameter().text(), "b");
    EXPECT_EQ(second->kind(), Window::Kind::Document);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(area->frameOf(second)));
    EXPECT_EQ(area->sheets(), (QList<Window *>{first, second}));
    EXPECT_EQ(area->activeSheet(), second);

    // Uncovers the first sheet's field, so that the click below can reach it.
    area->frameOf(second)->move(area->client()->width() / 2, 0); // the user moves it aside
    widgets::click(first->field);
    EXPECT_EQ(takeLog(), QStringList({"b deactivated", "to a", "a activated"}));
    EXPECT_EQ(area->activeSheet(), first);
    EXPECT_TRUE(first->field->hasFocus());

    // Maximised while it is not active; once activated it must have the full size of the client.
    area->maximize(second);
    area->activate(second);
    settle();
    EXPECT_TRUE(area->isMaximized(second));
    EXPECT_EQ(area->frameOf(second)->size(), area->client()->size());
    widgets::screenshot(frame, "mdi_area");

    // Has to undo the maximising as well, or the sheets would lie on top of each other.
    area->cascade();
    settle();
    EXPECT_FALSE(area->isMaximized(second));
    EXPECT_NE(area->frameOf(first)->pos(), area->frameOf(second)->pos());
}

TEST_F(Sheets, findsSheetsByTagTitleAndClass)
{
    LoggingWindow *first = openSheet("甲");
    LoggingWindow *second = openSheet("乙");
    area->setTag(first, " 202111 ");
    area->setTag(second, "202111");
    // Both tags match once the spaces around them are ignored, and the sheet opened first wins.
    // Spaces in the text searched for are ignored too, but a part such as 202 finds nothing.
    EXPECT_EQ(area->findByTag("202111"), first);
    EXPECT_EQ(area->findByTag(" 202111"), first);
    EXPECT_EQ(area->findByTag("202"), nullptr);
    EXPECT_EQ(area->findByTitle("乙"), second);
    EXPECT_EQ(area->findByTitle("丙"), nullptr);
    EXPECT_EQ(area->findByClass("W_NOSUCH"), nullptr);
    EXPECT_EQ(area->tag(second), "202111");
}

TEST_F(Sheets, closingGoesBackToTheSheetActiveBefore)
{
    LoggingWindow *first = openSheet("a");
    openSheet("b");
    LoggingWindow *third = openSheet("c");
    // Makes a the active sheet, with c used before it and b before that.
    area->activate(first);
    takeLog();
    // c is not the active sheet, so closing it changes nothing for a, and the log shows no "to"
    // entry between "c closed" and "a asked".
    third->close();
    settle();
    EXPECT_EQ(area->activeSheet(), first);
    EXPECT_EQ(area->count(), 2);

    // c is gone, so b is the sheet used before a.
    area->activeSheet()->close();
    settle();
    EXPECT_EQ(takeLog(), QStringList({"c asked", "c closed", "a asked", "a closed", "to b", "b activated"}));
    area->activeSheet()->close();
    settle();
    EXPECT_EQ(takeLog().last(), "to none");
    EXPECT_EQ(area->activeSheet(), nullptr);
}

// Restored, every sheet lies inside the client, each a step below the one opened before.
TEST_F(Sheets, aNewSheetLiesInsideTheClient)
{
    QList<QRect> places;
    for (const char *name : {"a", "b", "c"}) {
        places << area->frameOf(openSheet(name))->geometry();
    }
    for (const QRect &place : std::as_const(places))
        EXPECT_TRUE(area->client()->rect().contains(place)) << place.x() << ',' << place.y();
    // The length is x plus y of the corner, so it grows with each step down and to the right.
    EXPECT_LT(places[0].topLeft().manhattanLength(), places[1].topLeft().manhattanLength());
    EXPECT_LT(places[1].topLeft().manhattanLength(), places[2].topLeft().manhattanLength());
}

// A sheet that comes back to the top after a maximised one has closed fills the client, as it did while
// that one was on top, and no sheet is left lying outside it.
TEST_F(Sheets, closingAMaximisedSheetLeavesTheNextOneMaximised)
{
    LoggingWindow *first = openSheet("a");
    // Only b and c are maximised by the test; a never is.
    for (const char *name : {"b", "c"}) {
        area->maximize(openSheet(name));
        settle();
    }
    LoggingWindow *second = static_cast<LoggingWindow *>(area->findByTitle("b"));
    area->activeSheet()->close();
    settle();
    ASSERT_EQ(area->activeSheet(), second);
    // b must still be maximised after c has closed, and its frame must start at the client's
    // corner, not only have its size.
    EXPECT_TRUE(area->isMaximized(second));
    EXPECT_EQ(area->frameOf(second)->geometry(), area->client()->rect());
    second->close();
    settle();
    ASSERT_EQ(area->activeSheet(), first);
    // a takes over the maximised state from b, although it was opened at normal size.
    EXPECT_TRUE(area->isMaximized(first));
    EXPECT_EQ(area->frameOf(first)->geometry(), area->client()->rect());
}

TEST_F(Sheets, closingAllStopsAtTheFirstThatRefuses)
{
    // This sheet refuses. Closing starts with b, so one sheet is left when it stops at a.
    openSheet("a")->mayClose = false;
    openSheet("b");
    EXPECT_FALSE(area->closeAll());
    EXPECT_EQ(area->count(), 1);
    static_cast<LoggingWindow *>(area->activeSheet())->mayClose = true;
    EXPECT_TRUE(area->closeAll());
    // An unknown class name gives null and opens no sheet.
    EXPECT_EQ(area->open("w_nosuchclass"), nullptr);
}

TEST_F(Sheets, theSubWindowsCloseButtonAsksTheSheet)
{
    LoggingWindow *sheet = openSheet("a");
    sheet->mayClose = false;
    // Closing the frame must go through the sheet's own question. A refusal leaves the sheet open,
    // and consent removes it from the area.
    area->frameOf(sheet)->close();
    settle();
    EXPECT_TRUE(sheet->isOpen());
    sheet->mayClose = true;
    area->frameOf(sheet)->close();
    settle();
    EXPECT_EQ(area->count(), 0);
}

} // namespace
