#pragma once

#include <QDate>
#include <QRect>

#include <functional>

class MonthCalendar;
class QWidget;

// A month calendar that drops down from a cell of a widget, as a date field's drop-down does. A click on a
// day, or Enter, closes it and hands the day on; Esc or a click elsewhere closes it without one.
namespace calendar_popup {

// `cell` is in the owner's pixels; the calendar starts at `start`, or at today when that is invalid. Gives
// the calendar, already shown.
MonthCalendar *open(QWidget *owner, const QRect &cell, QDate start, std::function<void(QDate)> picked);

} // namespace calendar_popup
