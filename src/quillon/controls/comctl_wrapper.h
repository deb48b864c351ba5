#pragma once

#include "platform/ui/control_handles.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

// A date and time as the picker and the calendar pass it, to the second.
struct systemtime {
    quint16 wyear = 0;
    quint16 wmonth = 0;
    quint16 wdayofweek = 0; // never read, written as 0
    quint16 wday = 0;
    quint16 whour = 0;
    quint16 wminute = 0;
    quint16 wsecond = 0;
    quint16 wmilliseconds = 0; // never read, written as 0

    bool operator==(const systemtime &) const = default;
};

// What the date picker and the month calendar wrappers share: the number of the control that they drive
// (-1: none), which every call asks about first, and the conversions of their dates. A control that has
// gone counts as none.
class comctl_wrapper
{
public:
    // None for fields that make no date or time.
    static std::optional<QDateTime> of_getdatetime(const systemtime &apsystemtime);
    // The caller's record is replaced whole; none gives zeros.
    static void of_getsystemtime(const std::optional<QDateTime> &adtdatetime, systemtime &apsystemtime);

    qint32 of_gethandle() const;
    // Takes over another live control, destroying the one held before; the number held already, or one
    // that names no control, changes nothing.
    void of_sethandle(qint32 alhandle);
    bool of_destroy();

protected:
    comctl_wrapper() = default;
    ~comctl_wrapper() = default;
    comctl_wrapper(const comctl_wrapper &) = delete;
    comctl_wrapper &operator=(const comctl_wrapper &) = delete;

    template <class Control>
    Control *control() const;

    qint32 ilhandle = -1;
};

template <class Control>
Control *comctl_wrapper::control() const
{
    return qobject_cast<Control *>(handles::widget(ilhandle));
}
