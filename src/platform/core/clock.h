#pragma once

#include <QDateTime>

#include <optional>

// The program's one source of local date and time.
namespace wallclock {

QDateTime now();
QDate today();
// Tests stop the clock at a moment; nothing lets it run again.
void freeze(std::optional<QDateTime> moment);

} // namespace wallclock
