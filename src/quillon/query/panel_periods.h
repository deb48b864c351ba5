#pragma once

#include "quillon/util/date_functions.h"

#include <QString>

#include <optional>

// The quick periods of the query panel's date range, by their codes: 今天, 一周, 本季 and so on. Each
// ends today or covers the calendar week, month, quarter or year of today.
namespace panel_periods {

QStringList codes();
// Nothing for a code that is none of them.
std::optional<DateSpan> period(const QString &code, QDate today);

} // namespace panel_periods
