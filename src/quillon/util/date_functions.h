#pragma once

#include <QDate>

// By the computer's clock, not the database's.
QDate f_getdate();
// The last day of the date's month; invalid for an invalid date.
QDate f_get_endday(QDate bdate);

// A calendar period, both ends included.
struct DateSpan {
    QDate first;
    QDate last;
};
// The periods that hold a day. Weeks run from Monday to Sunday.
DateSpan weekOf(QDate day);
DateSpan monthOf(QDate day);
DateSpan quarterOf(QDate day);
DateSpan yearOf(QDate day);
