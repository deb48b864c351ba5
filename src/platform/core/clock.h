#pragma once

#include <QDateTime>

#include <optional>

// The program's one source of local date and time.
namespace wallclock {

QDateTime now();
QDate today();
// Valid also for a time that the local clock skips when summer time begins.
QDateTime moment(QDate date, QTime time);
// Tests stop the clock at a moment; nothing lets it run again.
void freeze(std::optional<QDateTime> moment);

} // namespace wallclock
