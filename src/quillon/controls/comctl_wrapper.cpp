/*
 * Converts between the plain date record and QDateTime, and owns at most one control by its
 * number. Each use of that number first asks whether it still names a live control, so one
 * destroyed elsewhere does no harm here.
 */
#include "quillon/controls/comctl_wrapper.h"

std::optional<QDateTime> comctl_wrapper::of_getdatetime(const systemtime &apsystemtime)
{
    const QDate date(apsystemtime.wyear, apsystemtime.wmonth, apsystemtime.wday);
    const QTime time(apsystemtime.whour, apsystemtime.wminute, apsystemtime.wsecond);
    // A record of zeros ends here, as month 0 makes no date.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

void comctl_wrapper::of_getsystemtime(const std::optional<QDateTime> &adtdatetime, systemtime &apsystemtime)
{
    systemtime record;
    if (adtdatetime && adtdatetime->isValid()) {
        const QDate date = adtdatetime->date();
        const QTime time = adtdatetime->time();
        record.wyear = quint16(date.year());
        record.wmonth = quint16(date.month());
        record.wday = quint16(date.day());
        record.whour = quint16(time.hour());
        record.wminute = quint16(time.minute());
        record.wsecond = quint16(time.second());
    }
    apsystemtime = record;
}

qint32 comctl_wrapper::of_gethandle() const
{
    return handles::isWindow(ilhandle) ? ilhandle : -1;
}

void comctl_wrapper::of_sethandle(qint32 alhandle)
{
    // Without the second test, passing the held number again would destroy the very control to be
    // kept.
    if (!handles::isWindow(alhandle) || alhandle == ilhandle)
        return;
    of_destroy();
    ilhandle = alhandle;
}

bool comctl_wrapper::of_destroy()
{
    if (handles::isWindow(ilhandle))
        handles::destroy(ilhandle);
    ilhandle = -1;
    return true;
}
