#include "quillon/controls/nvo_comctl_datetime.h"

#include "platform/ui/date_picker.h"
#include "platform/ui/month_calendar.h"

namespace {

// A date and time goes to the picker and comes back to the second.
std::optional<QDateTime> toSeconds(const std::optional<QDateTime> &moment)
{
    systemtime record;
    comctl_wrapper::of_getsystemtime(moment, record);
    return comctl_wrapper::of_getdatetime(record);
}

bool isArea(int index)
{
    return index >= 0 && index < MonthCalendar::areaCount;
}

} // namespace

DatePicker *nvo_comctl_datetime::picker() const
{
    return control<DatePicker>();
}

qint32 nvo_comctl_datetime::of_create(qint32 alparent, qint32 alstyle, int alx, int aly, int alwidth,
                                      int alheight)
{
    if (handles::isWindow(ilhandle))
        return ilhandle;
    QWidget *parent = handles::widget(alparent);
    if (!parent)
        return 0;
    auto *created = new DatePicker(parent);
    if ((alstyle & dts_timeformat) == dts_timeformat)
        created->setKind(DatePicker::Kind::Time);
    else if (alstyle & dts_longdateformat)
        created->setKind(DatePicker::Kind::LongDate);
    if (alstyle & dts_updown)
        created->setArrows(true);
    created->setShowsNone(alstyle & dts_shownone);
    created->setCalendarRightAligned(alstyle & dts_rightalign);
    created->setGeometry(alx, aly, alwidth, alheight);
    created->show();
    ilhandle = handles::of(created);
    return ilhandle;
}

std::optional<QDateTime> nvo_comctl_datetime::of_getdatetime() const
{
    const DatePicker *shown = picker();
    return shown ? toSeconds(shown->value()) : std::nullopt;
}

bool nvo_comctl_datetime::of_setdatetime(const std::optional<QDateTime> &adtdatetime)
{
    DatePicker *shown = picker();
    return shown && shown->setValue(adtdatetime ? toSeconds(adtdatetime) : std::nullopt);
}

qint32 nvo_comctl_datetime::of_getrange(std::optional<QDateTime> &adtmin,
                                        std::optional<QDateTime> &adtmax) const
{
    adtmin = adtmax = std::nullopt;
    const DatePicker *shown = picker();
    if (!shown)
        return -1;
    adtmin = toSeconds(shown->lowerLimit());
    adtmax = toSeconds(shown->upperLimit());
    return (adtmin ? gdtr_min : 0) | (adtmax ? gdtr_max : 0);
}

bool nvo_comctl_datetime::of_setrange(const std::optional<QDateTime> &adtmin,
                                      const std::optional<QDateTime> &adtmax)
{
    DatePicker *shown = picker();
    return shown && shown->setLimits(toSeconds(adtmin), toSeconds(adtmax));
}

bool nvo_comctl_datetime::of_setformat(const QString &asformat)
{
    DatePicker *shown = picker();
    if (!shown)
        return false;
    shown->setPattern(asformat);
    return true;
}

bool nvo_comctl_datetime::of_setmcolor(int icolor, ColorCode lrgb)
{
    DatePicker *shown = picker();
    if (!shown || !isArea(icolor))
        return false;
    shown->monthCalendar()->setColor(MonthCalendar::Area(icolor), lrgb);
    return true;
}

qint64 nvo_comctl_datetime::of_getmcolor(int icolor) const
{
    const DatePicker *shown = picker();
    if (!shown || !isArea(icolor))
        return -1;
    return shown->monthCalendar()->color(MonthCalendar::Area(icolor));
}
