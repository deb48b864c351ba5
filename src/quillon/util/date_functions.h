#pragma once

#include <QDate>

// By the computer's clock, not the database's.
QDate f_getdate();
// The last day of the date's month; invalid for an invalid date.
QDate f_get_endday(QDate bdate);
