/*
 * Exercises a month calendar through a wrapper that addresses it by handle, comparing the
 * wrapper's answers with the real widget's state, geometry and painted pixels. The fixture freezes
 * the clock and opens a host window, whose handle of_create needs as parent. Most tests create a
 * control through a wrapper, fetch the widget behind it with calendar(), then mix wrapper calls
 * with simulated mouse input. The last test starts from a placed control that carries its own
 * wrapper.
 */
#include "quillon/controls/nvo_cc_monthcal.h"

#include "platform/core/clock.h"
#include "platform/ui/control_handles.h"
#include "platform/ui/month_calendar.h"
#include "platform/ui/window.h"
#include "quillon/controls/uo_cc_monthcal.h"
#include "support/widgets.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QDate today(2020, 11, 22);

QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0));
}

// Gives each test a fixed current day and a fresh 700 by 500 host window. Calendars are laid out
// in it by position, so two can stand side by side.
class Calendar : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is frozen before any calendar exists, since both the reported today and the
        // month first shown depend on it. The 9:30 time also shows that of_gettoday gives midnight
        // of the day.
        wallclock::freeze(QDateTime(today, QTime(9, 30)));
        auto window = std::make_unique<Window>();
        window->resize(700, 500);
        host = widgets::open(std::move(window));
        parent = handles::of(host);
    }
    void TearDown() override
    {
        // Windows go first, while the clock is still frozen, and only then is the frozen time
        // cleared for the tests that follow.
        widgets::destroyWindows();
        wallclock::freeze({});
    }

    MonthCalendar &calendar(const nvo_cc_monthcal &wrapper) const
    {
        // Needs a wrapper that already has its control, because the result of the cast is
        // dereferenced at once.
        return *qobject_cast<MonthCalendar *>(handles::widget(wrapper.of_gethandle()));
    }
    QColor colorAt(QWidget &widget, const QPoint &at) const
    {
        // A grabbed image is measured in device pixels while the point is in widget coordinates,
        // hence the scaling: at a ratio of 2, point (2, 2) reads pixel (4, 4).
        return widget.grab().toImage().pixelColor(at * widget.devicePixelRatioF());
    }
    void drag(QWidget &on, QDate from, QDate to, Qt::KeyboardModifiers modifiers = {})
    {
        auto &shown = static_cast<MonthCalendar &>(on);
        QWindow *window = host->windowHandle();
        // Mouse events go to the top-level window here, so each day's centre is translated from
        // calendar to host coordinates. It is worked out anew for each event, from the calendar's
        // layout at that moment.
        const auto point = [&](QDate date) { return shown.mapTo(host, shown.dayRect(date).center()); };
        QTest::mouseMove(window, point(from));
        QTest::mousePress(window, Qt::LeftButton, modifiers, point(from));
        QTest::mouseMove(window, point(to));
        QTest::mouseRelease(window, Qt::LeftButton, modifiers, point(to));
        widgets::settle();
    }

    QPointer<Window> host;
    qint32 parent = 0;
};

} // namespace

TEST_F(Calendar, withoutAControlEveryCallHasItsFixedAnswer)
{
    nvo_cc_monthcal wrapper;
    QDateTime first = day(2020, 1, 1);
    QDateTime last = first;
    // Starting from 5 rather than 0 proves that the failing call below overwrites its outputs with
    // zeros.
    qint32 left = 5, top = 5, right = 5, bottom = 5;
    EXPECT_EQ(wrapper.of_getmaxselcount(), -1);
    EXPECT_EQ(wrapper.of_getcolor(nvo_cc_monthcal::mcsc_text), -1);
    EXPECT_EQ(wrapper.of_getmonthrange(first, last), -1);
    EXPECT_EQ(wrapper.of_getmonthdelta(), 0);
    EXPECT_EQ(wrapper.of_getfirstdayofweek(), 0);
    EXPECT_EQ(wrapper.of_hittest(), nvo_cc_monthcal::mcht_nowhere);
    EXPECT_EQ(wrapper.of_getcursel(), std::nullopt);
    EXPECT_EQ(wrapper.of_gettoday(), nvo_cc_monthcal::unset());
    EXPECT_FALSE(wrapper.of_setcursel(day(2020, 1, 1)));
    EXPECT_FALSE(wrapper.of_setrange(nvo_cc_monthcal::gdtr_min, first, last));
    EXPECT_FALSE(wrapper.of_getminreqrect(left, top, right, bottom));
    EXPECT_EQ(std::tuple(left, top, right, bottom), std::tuple(0, 0, 0, 0));
    // The date outputs are overwritten as well: both held 1 January 2020 and come back as the
    // unset value, so callers cannot mistake old contents for a selection.
    wrapper.of_getselrange(first, last);
    EXPECT_EQ(std::pair(first, last), std::pair(nvo_cc_monthcal::unset(), nvo_cc_monthcal::unset()));
    wrapper.of_getrange(first, last);
    EXPECT_EQ(first, nvo_cc_monthcal::unset());
    EXPECT_FALSE(wrapper.of_setdaystate());
}

TEST_F(Calendar, isMadeOnceAtTheSmallestSizeThatShowsAMonth)
{
    nvo_cc_monthcal wrapper;
    // Without a parent nothing is created and the answer is 0, which leaves the wrapper free to
    // create its control in the next call.
    EXPECT_EQ(wrapper.of_create(0, 0, 10, 10), 0);
    const qint32 handle = wrapper.of_create(parent, nvo_cc_monthcal::mcs_weeknumbers, 20, 30);
    ASSERT_GT(handle, 0);
    // A second create returns the existing handle and ignores its other arguments: the calendar
    // stays at (20, 30), not (300, 30), and keeps its week numbers although style 0 is passed.
    EXPECT_EQ(wrapper.of_create(parent, 0, 300, 30), handle);
    MonthCalendar &shown = calendar(wrapper);
    EXPECT_EQ(shown.geometry(), QRect(QPoint(20, 30), shown.minimumRequiredSize()));
    EXPECT_EQ(shown.verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    qint32 left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_TRUE(wrapper.of_getminreqrect(left, top, right, bottom));
    EXPECT_EQ(QSize(right - left, bottom - top), shown.size());
    widgets::screenshot(host, "nvo_cc_monthcal-weeks");

    // A QPointer is needed to watch the widget, as the reference is no longer valid once the
    // calendar is destroyed.
    const QPointer<QWidget> alive = &shown;
    {
        nvo_cc_monthcal passing;
        // Taking a handle also takes on the calendar's lifetime: when this second wrapper leaves
        // the block the widget goes, and the first wrapper then reports -1 instead of a stale
        // handle.
        passing.of_sethandle(handle);
    }
    widgets::settle();
    EXPECT_TRUE(alive.isNull()) << "the wrapper's calendar goes with it";
    EXPECT_EQ(wrapper.of_gethandle(), -1);
}

TEST_F(Calendar, oneSelectedDayOrARangeUpToItsMaximum)
{
    nvo_cc_monthcal single;
    single.of_create(parent, 0, 10, 10);
    EXPECT_TRUE(single.of_setcursel(day(2020, 11, 5)));
    EXPECT_EQ(single.of_getcursel(), day(2020, 11, 5));
    QDateTime first;
    QDateTime last;
    // The two modes answer through different calls. A single-selection calendar reports its day by
    // of_getcursel and leaves the range unset; a multiple one does the reverse.
    single.of_getselrange(first, last);
    EXPECT_EQ(std::pair(first, last), std::pair(nvo_cc_monthcal::unset(), nvo_cc_monthcal::unset()));
    EXPECT_FALSE(single.of_setmaxselcount(3));
    EXPECT_FALSE(single.of_setselrange(day(2020, 11, 5), day(2020, 11, 6)));

    nvo_cc_monthcal multiple;
    multiple.of_create(parent, nvo_cc_monthcal::mcs_multiselect, 300, 10);
    MonthCalendar &shown = calendar(multiple);
    EXPECT_EQ(multiple.of_getcursel(), std::nullopt);
    EXPECT_EQ(multiple.of_getmaxselcount(), 7);
    EXPECT_TRUE(multiple.of_setmaxselcount(3));
    // Both ends count towards the maximum, so the 10th to the 12th is exactly three days. The two
    // refused calls after it must leave this range as it was.
    EXPECT_TRUE(multiple.of_setselrange(day(2020, 11, 10), day(2020, 11, 12)));
    EXPECT_FALSE(multiple.of_setselrange(day(2020, 11, 10), day(2020, 11, 13))) << "four days of three";
    EXPECT_FALSE(multiple.of_setcursel(day(2020, 11, 11))) << "one day is for a single selection";
    multiple.of_getselrange(first, last);
    EXPECT_EQ(std::pair(first, last), std::pair(day(2020, 11, 10), day(2020, 11, 12)));

    // The anchor is the day pressed: with a maximum of three, dragging from the 16th towards the
    // 25th keeps the 16th to the 18th.
    drag(shown, {2020, 11, 16}, {2020, 11, 25});
    multiple.of_getselrange(first, last);
    EXPECT_EQ(std::pair(first, last), std::pair(day(2020, 11, 16), day(2020, 11, 18)))
        << "a drag stops at the maximum";
    // The range is reported earliest day first even though the drag ended on its earliest day.
    drag(shown, {2020, 11, 17}, {2020, 11, 15});
    multiple.of_getselrange(first, last);
    EXPECT_EQ(std::pair(first, last), std::pair(day(2020, 11, 15), day(2020, 11, 17))) << "backwards too";
    // The 16th is the middle of the range, so this shows that days between the ends are painted as
    // selected too. Sampling near the corner keeps clear of the day's number.
    EXPECT_EQ(colorAt(shown, shown.dayRect({2020, 11, 16}).topLeft() + QPoint(2, 2)),
              shown.palette().color(QPalette::Active, QPalette::Highlight));
    widgets::screenshot(host, "nvo_cc_monthcal-range");
}

TEST_F(Calendar, todayIsTheClocksUnlessSetAndItsLineGoesThere)
{
    nvo_cc_monthcal wrapper;
    wrapper.of_create(parent, 0, 10, 10);
    MonthCalendar &shown = calendar(wrapper);
    EXPECT_EQ(wrapper.of_gettoday(), day(2020, 11, 22));
    wrapper.of_settoday(day(2021, 3, 8));
    EXPECT_EQ(wrapper.of_gettoday(), day(2021, 3, 8));
    EXPECT_TRUE(shown.findChild<QLabel *>()->text().contains("2021-03-08"));
    // Clicking the today line selects the day that was set, not the clock's, and turns the page
    // from November to its month.
    widgets::click(shown.findChild<QLabel *>());
    EXPECT_EQ(wrapper.of_getcursel(), day(2021, 3, 8));
    EXPECT_EQ(shown.monthShown(), 3);
    // An empty value drops the override, and today comes from the clock again.
    wrapper.of_settoday(std::nullopt);
    EXPECT_EQ(wrapper.of_gettoday(), day(2020, 11, 22));
}

TEST_F(Calendar, limitsFirstDayAndScrollStep)
{
    nvo_cc_monthcal wrapper;
    wrapper.of_create(parent, 0, 10, 10);
    MonthCalendar &shown = calendar(wrapper);
    wrapper.of_setcursel(day(2020, 11, 5));

    QDateTime lower;
    QDateTime upper;
    // The flags decide which of the two dates count. With only the maximum flagged, the lower date
    // of 2000 is ignored and reads back as unset.
    EXPECT_TRUE(wrapper.of_setrange(nvo_cc_monthcal::gdtr_max, day(2000, 1, 1), day(2020, 12, 31)));
    wrapper.of_getrange(lower, upper);
    EXPECT_EQ(std::pair(lower, upper), std::pair(nvo_cc_monthcal::unset(), day(2020, 12, 31)));
    EXPECT_FALSE(wrapper.of_setcursel(day(2021, 1, 1)));
    // Raising the upper limit to 2030 also matters further down, where the scroll step moves the
    // page into 2021, past the earlier limit.
    EXPECT_TRUE(wrapper.of_setrange(nvo_cc_monthcal::gdtr_min | nvo_cc_monthcal::gdtr_max, day(2020, 1, 1),
                                    day(2030, 1, 1)));
    wrapper.of_getrange(lower, upper);
    EXPECT_EQ(std::pair(lower, upper), std::pair(day(2020, 1, 1), day(2030, 1, 1)));

    EXPECT_EQ(wrapper.of_getfirstdayofweek(), -1) << "the locale's until set";
    // The wrapper's numbering is not Qt's: 6 here gives Qt::Sunday, whose own value is 7.
    wrapper.of_setfirstdayofweek(6);
    EXPECT_EQ(wrapper.of_getfirstdayofweek(), 6);
    EXPECT_EQ(shown.firstDayOfWeek(), Qt::Sunday);
    wrapper.of_setfirstdayofweek(-1);
    EXPECT_EQ(wrapper.of_getfirstdayofweek(), -1);

    EXPECT_EQ(wrapper.of_getmonthdelta(), 1);
    wrapper.of_setmonthdelta(3);
    EXPECT_EQ(wrapper.of_getmonthdelta(), 3);
    // The step applies to the arrow buttons in both directions: three months on from November 2020
    // is February 2021, and one click back returns to November.
    widgets::click(shown.findChild<QAbstractButton *>("qt_calendar_nextmonth"));
    EXPECT_EQ(std::pair(shown.yearShown(), shown.monthShown()), std::pair(2021, 2));
    widgets::click(shown.findChild<QAbstractButton *>("qt_calendar_prevmonth"));
    EXPECT_EQ(shown.monthShown(), 11);

    QDateTime first;
    QDateTime last;
    EXPECT_EQ(wrapper.of_getmonthrange(first, last), 3) << "with the days of October and December";
    EXPECT_EQ(first.date().month(), 10);
    EXPECT_EQ(last.date().month(), 12);
}

TEST_F(Calendar, theHitTestNamesThePartUnderAPoint)
{
    nvo_cc_monthcal wrapper;
    wrapper.of_create(parent, nvo_cc_monthcal::mcs_weeknumbers, 10, 10);
    MonthCalendar &shown = calendar(wrapper);
    // Some of these parts are nested inside the navigation bar, so their centres are mapped into
    // the calendar's own coordinates, which the hit test expects.
    const auto centreOf = [&](const char *name) {
        const QWidget *part = shown.findChild<QWidget *>(name);
        return part->mapTo(&shown, part->rect().center());
    };
    QDate firstShown;
    // The first day in the grid marks its top left cell. One cell height above it lie the weekday
    // names, and one cell width to its left the week numbers, which are there because of the
    // creation style.
    shown.monthsShown(true, &firstShown);
    const QRect firstCell = shown.dayRect(firstShown);
    const std::pair<QPoint, qint32> points[] = {
        {centreOf("qt_calendar_prevmonth"), nvo_cc_monthcal::mcht_titlebtnprev},
        {centreOf("qt_calendar_nextmonth"), nvo_cc_monthcal::mcht_titlebtnnext},
        {centreOf("qt_calendar_monthbutton"), nvo_cc_monthcal::mcht_titlemonth},
        {centreOf("qt_calendar_yearbutton"), nvo_cc_monthcal::mcht_titleyear},
        {shown.dayRect({2020, 11, 22}).center(), nvo_cc_monthcal::mcht_calendardate},
        {shown.dayRect({2020, 12, 1}).center(), nvo_cc_monthcal::mcht_calendardatenext},
        {shown.dayRect({2020, 10, 31}).center(), nvo_cc_monthcal::mcht_calendardateprev},
        {firstCell.center() - QPoint(0, firstCell.height()), nvo_cc_monthcal::mcht_calendarday},
        {firstCell.center() - QPoint(firstCell.width(), 0), nvo_cc_monthcal::mcht_calendarweeknum},
        {shown.findChild<QLabel *>()->geometry().center(), nvo_cc_monthcal::mcht_todaylink},
        {QPoint(-1, 5), nvo_cc_monthcal::mcht_nowhere},
    };
    for (const auto &[point, part] : points)
        EXPECT_EQ(nvo_cc_monthcal::hitCode(shown, point), part) << point.x() << "," << point.y();
    // of_hittest takes no point of its own, so it must agree with hitCode at the shared hitPoint.
    EXPECT_EQ(wrapper.of_hittest(), nvo_cc_monthcal::hitCode(shown, nvo_cc_monthcal::hitPoint));

    // The days named are those that a click selects, whatever the month and the first day of the week.
    for (const Qt::DayOfWeek first : {Qt::Monday, Qt::Sunday}) {
        shown.setFirstDay(first);
        // These months put the 1st at the edge of the grid: February 2021 and June 2020 begin on a
        // Monday, August 2021 on a Sunday. The dates tried are the last day of the month before,
        // the 13th, and the 1st of the month after.
        for (const QDate month : {QDate(2021, 2, 1), QDate(2020, 6, 1), QDate(2021, 8, 1)}) {
            shown.setSelectedDay(month);
            for (const QDate date : {month.addDays(-1), month.addDays(12), month.addMonths(1)}) {
                const QPoint at = shown.dayRect(date).center();
                ASSERT_EQ(shown.hitTest(at).date, date);
                widgets::click(&shown, at);
                EXPECT_EQ(shown.selectedDate(), date) << qPrintable(date.toString(Qt::ISODate));
                // Clicking a day of a neighbouring month can turn the page, so the month is
                // selected again before the next date's position is looked up.
                shown.setSelectedDay(month);
            }
        }
    }
}

TEST_F(Calendar, coloursEachArea)
{
    nvo_cc_monthcal wrapper;
    wrapper.of_create(parent, 0, 10, 10);
    MonthCalendar &shown = calendar(wrapper);
    // Selecting the 5th keeps the highlight away from the 10th, whose background is sampled below.
    wrapper.of_setcursel(day(2020, 11, 5));
    const ColorCode cream = colors::rgb(255, 250, 230);
    const ColorCode wine = colors::rgb(128, 0, 32);
    wrapper.of_setcolor(nvo_cc_monthcal::mcsc_monthbk, cream);
    wrapper.of_setcolor(nvo_cc_monthcal::mcsc_titlebk, wine);
    EXPECT_EQ(wrapper.of_getcolor(nvo_cc_monthcal::mcsc_monthbk), qint64(cream));
    // A part number with no colour gets -1, the same answer as a wrapper without a control.
    EXPECT_EQ(wrapper.of_getcolor(9), -1);
    EXPECT_EQ(colors::fromColor(colorAt(shown, shown.dayRect({2020, 11, 10}).topLeft() + QPoint(1, 1))),
              cream);
    QWidget *title = shown.findChild<QWidget *>("qt_calendar_navigationbar");
    EXPECT_EQ(colors::fromColor(colorAt(*title, {1, 1})), wine);
    widgets::screenshot(host, "nvo_cc_monthcal-colours");
}

TEST_F(Calendar, theHostControlIsItsWrappersCalendar)
{
    auto *placed = new uo_cc_monthcal(host);
    units::move(placed, 40, 40);
    placed->show();
    widgets::settle();
    nvo_cc_monthcal &wrapper = placed->of_getmonthcal();
    EXPECT_EQ(wrapper.of_gethandle(), handles::of(placed));
    // The wrapper already holds the placed control, so creating returns that handle and makes no
    // second calendar.
    EXPECT_EQ(wrapper.of_create(parent, 0, 300, 300), handles::of(placed));
    EXPECT_GE(placed->height(), placed->minimumRequiredSize().height()) << "it grows to show a month";
    QDateTime first;
    QDateTime last;
    wrapper.of_getselrange(first, last);
    EXPECT_EQ(first, nvo_cc_monthcal::unset());
    EXPECT_EQ(wrapper.of_getcursel(), day(2020, 11, 22));

    QList<QPoint> clicks;
    // The handler receives positions in the calendar's own coordinates, so they compare directly
    // with the points clicked. It captures the local list by reference, which therefore has to
    // outlive the control.
    placed->onClicked.replace([&](int x, int y) { clicks << QPoint(x, y); });
    const QPoint on = placed->dayRect({2020, 11, 3}).center();
    widgets::click(placed, on);
    // Opening the year editor must add nothing to this list either, as the later comparison
    // expects just the two day clicks.
    EXPECT_EQ(clicks, QList<QPoint>{on});
    // While the year is typed in, the calendar sees the presses of the whole program, the window's too.
    widgets::click(placed->findChild<QWidget *>("qt_calendar_yearbutton"));
    const QWidget *year = placed->findChild<QWidget *>("qt_calendar_yearedit");
    ASSERT_TRUE(year->isVisible());
    const QPoint next = placed->dayRect({2020, 11, 12}).center();
    widgets::click(placed, next);
    EXPECT_EQ(clicks, (QList<QPoint>{on, next})) << "one press, one click";
    EXPECT_FALSE(year->isVisible());

    const ColorCode cream = colors::rgb(255, 250, 230);
    wrapper.of_setcolor(nvo_cc_monthcal::mcsc_monthbk, cream);
    EXPECT_EQ(colors::fromColor(colorAt(*placed, placed->dayRect({2020, 11, 10}).topLeft() + QPoint(1, 1))),
              cream);
    widgets::screenshot(host, "uo_cc_monthcal");

    // The host is the control's parent, so closing the window takes the control and its wrapper
    // along; neither may be used after this.
    const QPointer<uo_cc_monthcal> alive = placed;
    host->close();
    widgets::settle();
    EXPECT_TRUE(alive.isNull());
}
