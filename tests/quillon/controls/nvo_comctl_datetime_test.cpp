/*
 * Drives a wrapper that holds a date picker by an integer handle, and checks its answers against
 * the real widget found behind that handle. Before a test the clock is frozen at one moment and a
 * 400 by 300 window is opened, whose handle serves as the parent for new pickers; afterwards the
 * windows go first and the fixed time second. Values go in through the wrapper and are read back
 * both from it and from the widget's text, check box and calendar. Calls without a control are
 * tested beside the normal ones, since they report failure by return value: -1, 0, false or no
 * value.
 */
#include "quillon/controls/nvo_comctl_datetime.h"

#include "platform/core/clock.h"
#include "platform/ui/control_handles.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/month_calendar.h"
#include "platform/ui/window.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

// Has no milliseconds, so a result cut to whole seconds compares equal to it. Tests add 678 ms to
// a value to prove that cut.
const QDateTime moment(QDate(2020, 11, 22), QTime(14, 55, 53));

class DateTimePicker : public testing::Test
{
protected:
    void SetUp() override
    {
        // Frozen before the window and its pickers are made, so that whatever they read from the
        // clock is the same on each run.
        wallclock::freeze(moment);
        auto window = std::make_unique<Window>();
        window->resize(400, 300);
        // The window is moved into open(), so the fixture does not own it and keeps only a guarded
        // pointer.
        host = widgets::open(std::move(window));
        parent = handles::of(host);
    }
    void TearDown() override
    {
        widgets::destroyWindows();
        // The empty value takes the place of moment, which would otherwise stay in force for the
        // next test.
        wallclock::freeze({});
    }

    // Looks the widget up by number at each call, so it follows the wrapper after a takeover. The
    // result is null if the widget behind the handle is no DatePicker, so a test needs a live
    // control before it uses it.
    DatePicker *picker(const nvo_comctl_datetime &wrapper) const
    {
        return qobject_cast<DatePicker *>(handles::widget(wrapper.of_gethandle()));
    }

    QPointer<Window> host;
    qint32 parent = 0;
};

} // namespace

TEST_F(DateTimePicker, recordsCarryWholeSecondsAndNothingElse)
{
    // The fields run year, month, day of week, day, hour, minute, second, millisecond. 22 November
    // 2020 was a Sunday, so the 3 does not fit the date; both it and the 500 ms must be ignored on
    // reading.
    systemtime record{2020, 11, 3, 22, 14, 55, 53, 500};
    EXPECT_EQ(comctl_wrapper::of_getdatetime(record), moment);

    comctl_wrapper::of_getsystemtime(moment.addMSecs(678), record);
    EXPECT_EQ(record, (systemtime{2020, 11, 0, 22, 14, 55, 53, 0})) << "day of week and milliseconds are 0";
    // No value overwrites the whole record left by the call above with zeros, and the zero record
    // reads back as no value, so "none" survives the round trip.
    comctl_wrapper::of_getsystemtime(std::nullopt, record);
    EXPECT_EQ(record, systemtime{});
    EXPECT_EQ(comctl_wrapper::of_getdatetime(record), std::nullopt);
    // Month 13 and hour 25 give no value instead of rolling over into the next year or day.
    EXPECT_EQ(comctl_wrapper::of_getdatetime({2020, 13, 0, 1, 0, 0, 0, 0}), std::nullopt);
    EXPECT_EQ(comctl_wrapper::of_getdatetime({2020, 11, 0, 22, 25, 0, 0, 0}), std::nullopt);
}

TEST_F(DateTimePicker, holdsOneLiveControlAndTakesOverAnotherByItsNumber)
{
    nvo_comctl_datetime wrapper;
    // Two different answers mean "none" here: -1 for a handle not held, 0 for a create that
    // failed. Destroying nothing counts as success.
    EXPECT_EQ(wrapper.of_gethandle(), -1);
    EXPECT_TRUE(wrapper.of_destroy());
    EXPECT_EQ(wrapper.of_create(0, 0, 10, 10, 160, 24), 0) << "no parent";

    const qint32 first = wrapper.of_create(parent, 0, 10, 10, 160, 24);
    ASSERT_GT(first, 0);
    // The second call asks for y = 50, yet the geometry below is still that of the first call: an
    // existing control is neither replaced nor moved.
    EXPECT_EQ(wrapper.of_create(parent, 0, 10, 50, 160, 24), first) << "no second control";
    EXPECT_EQ(host->findChildren<DatePicker *>().size(), 1);
    EXPECT_EQ(picker(wrapper)->geometry(), QRect(10, 10, 160, 24));
    EXPECT_TRUE(picker(wrapper)->isVisible());

    wrapper.of_sethandle(0);
    // Taking over a handle destroys the control held before, so the wrapper's own number must be
    // told apart or it would destroy the control it is to keep.
    wrapper.of_sethandle(first);
    EXPECT_EQ(wrapper.of_gethandle(), first) << "nothing, and its own number, change nothing";

    nvo_comctl_datetime other;
    const qint32 second = other.of_create(parent, 0, 10, 50, 160, 24);
    // Fetched before the takeover, while the number still leads to the widget. The guarded pointer
    // turns null once the widget is deleted.
    const QPointer<QWidget> firstControl = handles::widget(first);
    wrapper.of_sethandle(second);
    EXPECT_EQ(wrapper.of_gethandle(), second);
    // The number must be dead at once, whereas the widget itself is only expected to be gone after
    // settle().
    EXPECT_FALSE(handles::isWindow(first));
    widgets::settle();
    EXPECT_TRUE(firstControl.isNull()) << "the control held before is destroyed";

    // Both wrappers hold the same control at this point, and one of them destroys it. The second
    // call finds nothing left and still succeeds.
    EXPECT_TRUE(wrapper.of_destroy());
    EXPECT_TRUE(wrapper.of_destroy());
    EXPECT_EQ(other.of_gethandle(), -1) << "a destroyed control is none for every holder";
    EXPECT_GT(wrapper.of_create(parent, 0, 10, 10, 160, 24), second) << "after destroy, a new control";

    {
        nvo_comctl_datetime passing;
        passing.of_create(parent, 0, 10, 90, 160, 24);
    }
    widgets::settle();
    // The two are the picker created last by wrapper and the one left by passing. The host window
    // keeps a picker alive, not the wrapper's lifetime.
    EXPECT_EQ(host->findChildren<DatePicker *>().size(), 2) << "the picker stays when its wrapper goes";
}

TEST_F(DateTimePicker, noDateIsAClearedBoxAndReadsBackAsNone)
{
    nvo_comctl_datetime wrapper;
    wrapper.of_create(parent, nvo_comctl_datetime::dts_shownone, 10, 10, 180, 24);
    DatePicker *shown = picker(wrapper);
    ASSERT_TRUE(shown->noneBox()->isVisible());

    EXPECT_TRUE(wrapper.of_setdatetime(moment.addMSecs(678)));
    EXPECT_EQ(wrapper.of_getdatetime(), moment) << "without the milliseconds";
    EXPECT_EQ(shown->text(), "2020-11-22");
    EXPECT_TRUE(wrapper.of_setdatetime(std::nullopt));
    EXPECT_FALSE(shown->noneBox()->isChecked());
    EXPECT_EQ(wrapper.of_getdatetime(), std::nullopt);
    widgets::screenshot(host, "nvo_comctl_datetime-none");

    widgets::focus(shown);
    // Starts from the cleared box: one step of the date both ticks it and gives the wrapper a
    // value again.
    widgets::press(Qt::Key_Up);
    EXPECT_TRUE(shown->noneBox()->isChecked()) << "changing the date ticks the box";
    EXPECT_TRUE(wrapper.of_getdatetime().has_value());
    widgets::click(shown->noneBox());
    EXPECT_EQ(wrapper.of_getdatetime(), std::nullopt);

    nvo_comctl_datetime plain;
    // This style has neither the check box nor the drop-down calendar, so there is no way to show
    // "no date" and the request for it is refused with the old date kept.
    plain.of_create(parent, nvo_comctl_datetime::dts_updown, 10, 50, 180, 24);
    EXPECT_FALSE(picker(plain)->noneBox()->isVisible());
    EXPECT_FALSE(picker(plain)->calendarPopup());
    EXPECT_FALSE(plain.of_setdatetime(std::nullopt)) << "a picker without the box always has a date";
    EXPECT_TRUE(plain.of_getdatetime().has_value());

    nvo_comctl_datetime none;
    EXPECT_FALSE(none.of_setdatetime(moment));
    EXPECT_EQ(none.of_getdatetime(), std::nullopt);
}

TEST_F(DateTimePicker, limitsMayBeSetOneByOne)
{
    nvo_comctl_datetime wrapper;
    // Both variables start filled so that the failed call can be seen to empty them as well as
    // return -1.
    std::optional<QDateTime> lower = moment;
    std::optional<QDateTime> upper = moment;
    EXPECT_EQ(wrapper.of_getrange(lower, upper), -1);
    EXPECT_EQ(std::pair(lower, upper), std::pair(std::optional<QDateTime>(), std::optional<QDateTime>()));
    EXPECT_FALSE(wrapper.of_setrange(moment, {}));

    wrapper.of_create(parent, 0, 10, 10, 180, 24);
    EXPECT_TRUE(wrapper.of_setrange(moment, {}));
    // The result tells which limits are set: gdtr_min or gdtr_max alone here, 0 for none. It
    // differs from the -1 given without a control.
    EXPECT_EQ(wrapper.of_getrange(lower, upper), nvo_comctl_datetime::gdtr_min);
    EXPECT_EQ(lower, moment);
    EXPECT_EQ(upper, std::nullopt);
    EXPECT_FALSE(wrapper.of_setdatetime(moment.addDays(-1))) << "below the lower limit";
    // A pattern without the day keeps the limits.
    EXPECT_TRUE(wrapper.of_setformat("HH:mm"));
    // With only hours and minutes shown, a day three days on is still accepted. Back in the full
    // pattern, 40 days on passes as there is no upper limit, and one day below the lower limit is
    // refused, so the change of pattern neither narrowed nor lost the range.
    EXPECT_TRUE(wrapper.of_setdatetime(moment.addDays(3)));
    EXPECT_TRUE(wrapper.of_setformat("yyyy-MM-dd"));
    EXPECT_TRUE(wrapper.of_setdatetime(moment.addDays(40)));
    EXPECT_FALSE(wrapper.of_setdatetime(moment.addDays(-1)));
    EXPECT_EQ(wrapper.of_getrange(lower, upper), nvo_comctl_datetime::gdtr_min);
    EXPECT_EQ(lower, moment);

    // Each call sets both ends. Leaving out the lower limit removes the earlier one, which is why
    // a date fifty years back is accepted next.
    EXPECT_TRUE(wrapper.of_setrange({}, moment.addDays(30)));
    EXPECT_EQ(wrapper.of_getrange(lower, upper), nvo_comctl_datetime::gdtr_max);
    EXPECT_TRUE(wrapper.of_setdatetime(moment.addYears(-50)));
    EXPECT_TRUE(wrapper.of_setrange({}, {}));
    EXPECT_EQ(wrapper.of_getrange(lower, upper), 0);
    EXPECT_EQ(std::pair(lower, upper), std::pair(std::optional<QDateTime>(), std::optional<QDateTime>()));
}

TEST_F(DateTimePicker, showsTheValueInTheGivenPattern)
{
    nvo_comctl_datetime wrapper;
    EXPECT_FALSE(wrapper.of_setformat("yyyy"));
    wrapper.of_create(parent, 0, 10, 10, 240, 24);
    wrapper.of_setdatetime(moment);
    // One h or H gives no leading zero, two do; h counts to 12 and H to 23. A single t is the
    // first character of the half-day mark and tt the whole of it. Quoted text is literal and a
    // doubled quote stands for one, so yyyy''s gives 2020'53. A single y keeps the last digit of
    // 2020, and an empty pattern returns to the default.
    const std::pair<QString, QString> patterns[] = {
        {"yyyy'年'M'月'd'日' HH:mm", "2020年11月22日 14:55"},
        {"'Day' d 'of' MM, yy", "Day 22 of 11, 20"},
        {"H:mm:ss", "14:55:53"},
        {"hh:mm tt", "02:55 下午"},
        {"hh:mm", "02:55"},
        {"h:mm t", "2:55 下"},
        {"H:mm t", "14:55 下"},
        {"y/M/d", "0/11/22"},
        {"dd/MM/yyyy''s", "22/11/2020'53"},
        {"'It''s' d'.'", "It's 22."},
        {"", "2020-11-22"},
    };
    for (const auto &[pattern, text] : patterns) {
        EXPECT_TRUE(wrapper.of_setformat(pattern));
        EXPECT_EQ(picker(wrapper)->text(), text) << qPrintable(pattern);
    }

    // Hours of 1 to 12 keep their half of the day when stepped.
    wrapper.of_setformat("hh:mm t");
    widgets::focus(picker(wrapper));
    // Home selects the hour, the first part of the pattern. Stepping 02:55 in the afternoon up
    // must give 15:55, not 03:55 in the morning.
    widgets::press(Qt::Key_Home);
    widgets::press(Qt::Key_Up);
    EXPECT_EQ(wrapper.of_getdatetime(), moment.addSecs(3600));
    EXPECT_EQ(picker(wrapper)->text(), "03:55 下");
    wrapper.of_setdatetime(QDateTime(moment.date(), QTime(0, 5)));
    EXPECT_EQ(picker(wrapper)->text(), "12:05 上") << "midnight";

    nvo_comctl_datetime styled;
    styled.of_create(parent, nvo_comctl_datetime::dts_longdateformat, 10, 50, 240, 24);
    styled.of_setdatetime(moment);
    EXPECT_EQ(picker(styled)->text(), "2020年11月22日");
    nvo_comctl_datetime clock;
    clock.of_create(parent, nvo_comctl_datetime::dts_timeformat, 10, 90, 240, 24);
    // The day is not shown in this style but is still stored: the value 400 days back is read
    // again in full.
    EXPECT_TRUE(clock.of_setdatetime(moment.addDays(-400))) << "a clock takes any day";
    EXPECT_EQ(clock.of_getdatetime(), moment.addDays(-400));
    EXPECT_TRUE(clock.of_setdatetime(moment));
    EXPECT_EQ(picker(clock)->text(), "14:55:53");
    widgets::screenshot(host, "nvo_comctl_datetime-styles");
}

TEST_F(DateTimePicker, colouresTheDropDownCalendar)
{
    nvo_comctl_datetime wrapper;
    EXPECT_EQ(wrapper.of_getmcolor(nvo_comctl_datetime::mcsc_monthbk), -1);
    EXPECT_FALSE(wrapper.of_setmcolor(nvo_comctl_datetime::mcsc_monthbk, colors::black));
    wrapper.of_create(parent, 0, 10, 10, 180, 24);

    const ColorCode cream = colors::rgb(255, 250, 230);
    EXPECT_TRUE(wrapper.of_setmcolor(nvo_comctl_datetime::mcsc_monthbk, cream));
    EXPECT_EQ(wrapper.of_getmcolor(nvo_comctl_datetime::mcsc_monthbk), qint64(cream));
    EXPECT_EQ(picker(wrapper)->monthCalendar()->color(MonthCalendar::Area::MonthBackground), cream);
    EXPECT_TRUE(wrapper.of_setmcolor(nvo_comctl_datetime::mcsc_text, colors::black));
    EXPECT_TRUE(wrapper.of_setmcolor(nvo_comctl_datetime::mcsc_text, colors::rgb(0, 0, 128)))
        << "a previous colour of black is no failure";
    // Outside the known areas, here 6 and -1, setting fails and reading gives -1, as without a
    // control.
    EXPECT_FALSE(wrapper.of_setmcolor(6, cream));
    EXPECT_EQ(wrapper.of_getmcolor(-1), -1);

    DatePicker *shown = picker(wrapper);
    wrapper.of_setdatetime(moment);
    // Eight pixels in from the right edge and halfway down is on the arrow: (172, 12) in a picker
    // of 180 by 24.
    widgets::click(shown, QPoint(shown->width() - 8, shown->height() / 2));
    MonthCalendar *dropped = shown->monthCalendar();
    ASSERT_TRUE(dropped->isVisible()) << "the arrow drops the calendar down";
    EXPECT_EQ(dropped->selectedDate(), moment.date());
    widgets::screenshot(host, "nvo_comctl_datetime-calendar");
    // Picking a day closes the calendar and replaces only the date; the time of 14:55:53 is kept.
    widgets::click(dropped, dropped->dayRect({2020, 11, 3}).center());
    EXPECT_FALSE(dropped->isVisible());
    EXPECT_EQ(wrapper.of_getdatetime(), QDateTime(QDate(2020, 11, 3), moment.time()));

    nvo_comctl_datetime right;
    right.of_create(parent, nvo_comctl_datetime::dts_rightalign, 200, 10, 120, 24);
    DatePicker *narrow = picker(right);
    widgets::click(narrow, QPoint(narrow->width() - 8, narrow->height() / 2));
    const QWidget *popup = narrow->monthCalendar()->window();
    ASSERT_TRUE(popup->isVisible());
    // QRect::right() is the last column inside the rectangle, so it is compared with column width
    // - 1, which is 119 here. Both sides are in screen coordinates, as the popup is a window of
    // its own.
    EXPECT_EQ(popup->geometry().right(), narrow->mapToGlobal(QPoint(narrow->width() - 1, 0)).x())
        << "the calendar drops down under the right edge";
    widgets::press(Qt::Key_Escape);
}
