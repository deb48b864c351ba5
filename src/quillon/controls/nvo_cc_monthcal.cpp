/*
 * Drives a month calendar control through numeric handles, flags and codes, translating them to
 * and from the control's Qt types. Each call looks the control up again from the stored handle and
 * falls back to a fixed answer when there is none. Only whole days reach the control, and days
 * come back as midnight. of_create() has to run, or a handle be set, before the other calls have
 * an effect.
 */
#include "quillon/controls/nvo_cc_monthcal.h"

#include "platform/ui/month_calendar.h"

namespace {

bool isArea(qint32 index)
{
    return index >= 0 && index < MonthCalendar::areaCount;
}

QDateTime startOf(QDate day)
{
    return QDateTime(day, QTime(0, 0));
}

} // namespace

// Stands for "no date" in results that have no optional form; a caller can't tell it from a real 1
// January 1900.
QDateTime nvo_cc_monthcal::unset()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

nvo_cc_monthcal::~nvo_cc_monthcal()
{
    // The base destructor leaves the control alone, so it is destroyed here.
    of_destroy();
}

MonthCalendar *nvo_cc_monthcal::calendar() const
{
    return control<MonthCalendar>();
}

qint32 nvo_cc_monthcal::of_create(qint32 alparent, qint32 alstyle, int alx, int aly)
{
    // A live calendar is kept: a second call returns its handle and ignores the new parent, style
    // and position.
    if (handles::isWindow(ilhandle))
        return ilhandle;
    QWidget *parent = handles::widget(alparent);
    if (!parent)
        return 0;
    auto *created = new MonthCalendar(parent);
    created->setMultiSelect(alstyle & mcs_multiselect);
    created->setWeekNumbers(alstyle & mcs_weeknumbers);
    // This flag is the inverse of the others: setting it turns the circle off.
    created->setTodayCircled(!(alstyle & mcs_notoday));
    // The handle must be stored before the size is asked for, because of_getminreqrect() finds the
    // calendar through it. In the other order the size would come back as 0 by 0.
    ilhandle = handles::of(created);
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    of_getminreqrect(left, top, right, bottom);
    created->setGeometry(alx, aly, right - left, bottom - top);
    created->show();
    return ilhandle;
}

std::optional<QDateTime> nvo_cc_monthcal::of_getcursel() const
{
    const MonthCalendar *shown = calendar();
    const std::optional<QDate> day = shown ? shown->selectedDay() : std::nullopt;
    return day ? std::optional(startOf(*day)) : std::nullopt;
}

bool nvo_cc_monthcal::of_setcursel(const QDateTime &adtselected)
{
    MonthCalendar *shown = calendar();
    return shown && shown->setSelectedDay(adtselected.date());
}

qint32 nvo_cc_monthcal::of_getmaxselcount() const
{
    const MonthCalendar *shown = calendar();
    return shown ? shown->maxSelectionCount() : -1;
}

bool nvo_cc_monthcal::of_setmaxselcount(qint32 almaxselcount)
{
    MonthCalendar *shown = calendar();
    return shown && shown->setMaxSelectionCount(almaxselcount);
}

void nvo_cc_monthcal::of_getselrange(QDateTime &adtstart, QDateTime &adtend) const
{
    // Both ends are preset, so with no calendar or no selection the caller gets unset() twice and
    // not its old values.
    adtstart = adtend = unset();
    const MonthCalendar *shown = calendar();
    if (const auto range = shown ? shown->selectionRange() : std::nullopt) {
        adtstart = startOf(range->first);
        adtend = startOf(range->second);
    }
}

bool nvo_cc_monthcal::of_setselrange(const QDateTime &adtstart, const QDateTime &adtend)
{
    MonthCalendar *shown = calendar();
    return shown && shown->setSelectionRange(adtstart.date(), adtend.date());
}

qint32 nvo_cc_monthcal::of_getmonthrange(QDateTime &adtstart, QDateTime &adtend) const
{
    const MonthCalendar *shown = calendar();
    // Here the caller's dates stay untouched, unlike in of_getselrange().
    if (!shown)
        return -1;
    QDate first;
    QDate last;
    const int months = shown->monthsShown(true, &first, &last);
    adtstart = startOf(first);
    adtend = startOf(last);
    return months;
}

bool nvo_cc_monthcal::of_getminreqrect(qint32 &alleft, qint32 &altop, qint32 &alright, qint32 &albottom) const
{
    // The rectangle starts at 0, 0, so right and bottom are also the width and height.
    alleft = altop = alright = albottom = 0;
    const MonthCalendar *shown = calendar();
    if (!shown)
        return false;
    const QSize size = shown->minimumRequiredSize();
    alright = size.width();
    albottom = size.height();
    return true;
}

void nvo_cc_monthcal::of_settoday(const std::optional<QDateTime> &adttoday)
{
    // An empty value is passed on as empty, not turned into a date.
    if (MonthCalendar *shown = calendar())
        shown->setToday(adttoday ? std::optional(adttoday->date()) : std::nullopt);
}

QDateTime nvo_cc_monthcal::of_gettoday() const
{
    const MonthCalendar *shown = calendar();
    return shown ? startOf(shown->today()) : unset();
}

qint32 nvo_cc_monthcal::hitCode(const MonthCalendar &calendar, const QPoint &point)
{
    using Part = MonthCalendar::Part;
    // There is no default case, so a compiler can warn when a new Part lacks a code; the return
    // after the switch covers values outside the enumeration.
    switch (calendar.hitTest(point).part) {
    case Part::Nowhere:
        return mcht_nowhere;
    case Part::Title:
        return mcht_title;
    case Part::TitleMonth:
        return mcht_titlemonth;
    case Part::TitleYear:
        return mcht_titleyear;
    case Part::TitleNext:
        return mcht_titlebtnnext;
    case Part::TitlePrevious:
        return mcht_titlebtnprev;
    case Part::Calendar:
        return mcht_calendar;
    case Part::Date:
        return mcht_calendardate;
    case Part::DateNext:
        return mcht_calendardatenext;
    case Part::DatePrevious:
        return mcht_calendardateprev;
    case Part::DayName:
        return mcht_calendarday;
    case Part::WeekNumber:
        return mcht_calendarweeknum;
    case Part::TodayLink:
        return mcht_todaylink;
    }
    return mcht_nowhere;
}

qint32 nvo_cc_monthcal::of_hittest() const
{
    const MonthCalendar *shown = calendar();
    return shown ? hitCode(*shown, hitPoint) : mcht_nowhere;
}

void nvo_cc_monthcal::of_setcolor(qint32 alarea, ColorCode alcolor)
{
    // The index is checked before the cast, since the cast itself would accept a number that is no
    // area.
    if (MonthCalendar *shown = calendar(); shown && isArea(alarea))
        shown->setColor(MonthCalendar::Area(alarea), alcolor);
}

qint64 nvo_cc_monthcal::of_getcolor(qint32 alarea) const
{
    const MonthCalendar *shown = calendar();
    // -1 means no calendar or an index outside the areas.
    return shown && isArea(alarea) ? qint64(shown->color(MonthCalendar::Area(alarea))) : -1;
}

void nvo_cc_monthcal::of_setfirstdayofweek(qint32 alday)
{
    MonthCalendar *shown = calendar();
    if (!shown)
        return;
    // Days count from Monday as 0 here but from Monday as 1 in Qt, so 0 becomes Qt::Monday and 6
    // becomes Qt::Sunday. -1 withdraws the explicit choice; other numbers change nothing.
    if (alday >= 0 && alday <= 6)
        shown->setFirstDay(Qt::DayOfWeek(alday + 1));
    else if (alday == -1)
        shown->setFirstDay(std::nullopt);
}

qint32 nvo_cc_monthcal::of_getfirstdayofweek() const
{
    const MonthCalendar *shown = calendar();
    if (!shown)
        return 0;
    const auto day = shown->firstDay();
    // Undoes the shift, so Qt::Sunday (7) gives 6, and -1 means that no day is set. The 0 returned
    // without a calendar reads the same as Monday.
    return day ? int(*day) - 1 : -1;
}

void nvo_cc_monthcal::of_getrange(QDateTime &adtmin, QDateTime &adtmax) const
{
    adtmin = adtmax = unset();
    const MonthCalendar *shown = calendar();
    if (!shown)
        return;
    // The limits are independent: with only a lower one, adtmax stays at unset().
    if (const auto lower = shown->lowerLimit())
        adtmin = startOf(*lower);
    if (const auto upper = shown->upperLimit())
        adtmax = startOf(*upper);
}

bool nvo_cc_monthcal::of_setrange(qint32 algdtr, const QDateTime &adtmin, const QDateTime &adtmax)
{
    MonthCalendar *shown = calendar();
    if (!shown)
        return false;
    // A date whose flag is missing is ignored and goes on as no limit. With gdtr_min alone,
    // setLimits() gets a lower limit and an empty upper one.
    const auto lower = algdtr & gdtr_min ? std::optional(adtmin.date()) : std::nullopt;
    const auto upper = algdtr & gdtr_max ? std::optional(adtmax.date()) : std::nullopt;
    return shown->setLimits(lower, upper);
}

qint32 nvo_cc_monthcal::of_getmonthdelta() const
{
    const MonthCalendar *shown = calendar();
    return shown ? shown->monthDelta() : 0;
}

void nvo_cc_monthcal::of_setmonthdelta(qint32 aldelta)
{
    if (MonthCalendar *shown = calendar())
        shown->setMonthDelta(aldelta);
}
