#pragma once

#include "quillon/util/date_functions.h"

class DataView;
class RowStore;

// The named date ranges of a date condition, such as 本月. Weeks run from Monday to Sunday.
namespace date_presets {

using Range = DateSpan;

// Both ends are invalid for 全部 and for an unknown name.
Range range(const QString &preset, QDate today);

// Puts the preset's range, by the computer's clock, into a row of a d_cx_base_date list.
void apply(RowStore &dates, int row, const QString &preset);
// Once a date has been typed, the row no longer shows a preset's name.
void dropPresetOnTyping(DataView &dates);

} // namespace date_presets
