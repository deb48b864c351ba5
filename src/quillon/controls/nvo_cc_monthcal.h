#pragma once

#include "platform/core/colors.h"
#include "quillon/controls/comctl_wrapper.h"

class MonthCalendar;

// Drives a month calendar that it makes on a window, or one that it is handed by number: the selected
// day or days, the months on show, today, the limits, the first day of the week, the scroll step, the
// colours and a hit test. It destroys its calendar when it goes. Where the calendar has no date to give,
// the answer is 1900-01-01 00:00:00.
class nvo_cc_monthcal : public comctl_wrapper
{
public:
    static constexpr qint32 mcs_daystate = 1;
    static constexpr qint32 mcs_multiselect = 2;
    static constexpr qint32 mcs_weeknumbers = 4;
    static constexpr qint32 mcs_notoday = 8; // today is not circled
    static constexpr qint32 gmr_visible = 0;
    static constexpr qint32 gmr_daystate = 1;
    static constexpr qint32 gdtr_min = 1;
    static constexpr qint32 gdtr_max = 2;
    static constexpr qint32 mcsc_background = 0;
    static constexpr qint32 mcsc_text = 1;
    static constexpr qint32 mcsc_titlebk = 2;
    static constexpr qint32 mcsc_titletext = 3;
    static constexpr qint32 mcsc_monthbk = 4;
    static constexpr qint32 mcsc_trailingtext = 5;
    static constexpr qint32 mcht_nowhere = 0;
    static constexpr qint32 mcht_title = 0x10000;
    static constexpr qint32 mcht_titlebk = mcht_title;
    static constexpr qint32 mcht_titlemonth = 0x10001;
    static constexpr qint32 mcht_titleyear = 0x10002;
    static constexpr qint32 mcht_titlebtnnext = 0x01010003;
    static constexpr qint32 mcht_titlebtnprev = 0x02010003;
    static constexpr qint32 mcht_calendar = 0x20000;
    static constexpr qint32 mcht_calendarbk = mcht_calendar;
    static constexpr qint32 mcht_calendardate = 0x20001;
    static constexpr qint32 mcht_calendardatenext = 0x1020001;
    static constexpr qint32 mcht_calendardateprev = 0x2020001;
    static constexpr qint32 mcht_calendarday = 0x20002;
    static constexpr qint32 mcht_calendarweeknum = 0x20003;
    static constexpr qint32 mcht_todaylink = 0x30000;
    static constexpr qint32 mcht_next = 0x1000000;
    static constexpr qint32 mcht_prev = 0x2000000;

    // The point of_hittest() looks at, in pixels of the calendar.
    static constexpr QPoint hitPoint{100, 100};

    static QDateTime unset(); // 1900-01-01 00:00:00

    nvo_cc_monthcal() = default;
    ~nvo_cc_monthcal();

    // A visible calendar at (alx, aly) in pixels of the parent, as small as shows one month; the one held
    // while it lives. 0 when the parent is no control.
    qint32 of_create(qint32 alparent, qint32 alstyle, int alx, int aly);

    // None while several days may be selected.
    std::optional<QDateTime> of_getcursel() const;
    bool of_setcursel(const QDateTime &adtselected);
    qint32 of_getmaxselcount() const;
    bool of_setmaxselcount(qint32 almaxselcount);
    void of_getselrange(QDateTime &adtstart, QDateTime &adtend) const;
    bool of_setselrange(const QDateTime &adtstart, const QDateTime &adtend);
    // The number of months on show, partly shown ones too; the first and last day on show come back.
    qint32 of_getmonthrange(QDateTime &adtstart, QDateTime &adtend) const;
    bool of_setdaystate() const { return false; } // days are never shown in bold
    bool of_getminreqrect(qint32 &alleft, qint32 &altop, qint32 &alright, qint32 &albottom) const;
    // None goes back to the clock's date.
    void of_settoday(const std::optional<QDateTime> &adttoday);
    QDateTime of_gettoday() const;
    qint32 of_hittest() const;
    void of_setcolor(qint32 alarea, ColorCode alcolor);
    qint64 of_getcolor(qint32 alarea) const;
    // 0 is Monday and 6 Sunday; -1 follows the locale.
    void of_setfirstdayofweek(qint32 alday);
    qint32 of_getfirstdayofweek() const;
    void of_getrange(QDateTime &adtmin, QDateTime &adtmax) const;
    bool of_setrange(qint32 algdtr, const QDateTime &adtmin, const QDateTime &adtmax);
    qint32 of_getmonthdelta() const;
    void of_setmonthdelta(qint32 aldelta);

    // The part of the calendar at a point, as an mcht_ value.
    static qint32 hitCode(const MonthCalendar &calendar, const QPoint &point);

private:
    MonthCalendar *calendar() const;
};
