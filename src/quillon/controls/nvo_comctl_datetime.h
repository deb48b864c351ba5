#pragma once

#include "platform/core/colors.h"
#include "quillon/controls/comctl_wrapper.h"

class DatePicker;

// Drives a date picker that it makes on a window, or one that it is handed by number: its value, its
// limits, its display pattern and the colours of its drop-down calendar. The picker stays on its window
// when this object goes.
class nvo_comctl_datetime : public comctl_wrapper
{
public:
    // Style bits for of_create().
    static constexpr qint32 dts_updown = 1;
    static constexpr qint32 dts_shownone = 2;
    static constexpr qint32 dts_shortdateformat = 0;
    static constexpr qint32 dts_longdateformat = 4;
    static constexpr qint32 dts_timeformat = 9;
    static constexpr qint32 dts_appcanparse = 16;
    static constexpr qint32 dts_rightalign = 32;
    // Areas of the drop-down calendar.
    static constexpr int mcsc_background = 0;
    static constexpr int mcsc_text = 1;
    static constexpr int mcsc_titlebk = 2;
    static constexpr int mcsc_titletext = 3;
    static constexpr int mcsc_monthbk = 4;
    static constexpr int mcsc_trailingtext = 5;
    // Which limits of_getrange() found.
    static constexpr qint32 gdtr_min = 1;
    static constexpr qint32 gdtr_max = 2;

    using comctl_wrapper::of_getdatetime;

    // A visible picker at (alx, aly), in pixels of the parent; the one held while it lives. 0 when the
    // parent is no control.
    qint32 of_create(qint32 alparent, qint32 alstyle, int alx, int aly, int alwidth, int alheight);

    // None without a picker or while its box is cleared.
    std::optional<QDateTime> of_getdatetime() const;
    bool of_setdatetime(const std::optional<QDateTime> &adtdatetime);
    // The limits that are set, as gdtr_ flags; -1 without a picker.
    qint32 of_getrange(std::optional<QDateTime> &adtmin, std::optional<QDateTime> &adtmax) const;
    bool of_setrange(const std::optional<QDateTime> &adtmin, const std::optional<QDateTime> &adtmax);
    // The pattern in the picker's letters (see DatePicker); empty goes back to its style's own.
    bool of_setformat(const QString &asformat);
    bool of_setmcolor(int icolor, ColorCode lrgb);
    // -1 without a picker or for an unknown area.
    qint64 of_getmcolor(int icolor) const;

private:
    DatePicker *picker() const;
};
