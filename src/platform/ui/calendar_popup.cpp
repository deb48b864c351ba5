/*
 * Builds a popup frame around a month calendar, places it by the cell and reports one chosen day
 * to the callback.
 */
#include "platform/ui/calendar_popup.h"

#include "platform/ui/geometry.h"
#include "platform/ui/month_calendar.h"

#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace calendar_popup {

// The frame deletes itself and the calendar once closed, so the pointer returned must not be kept
// beyond that.
MonthCalendar *open(QWidget *owner, const QRect &cell, QDate start, std::function<void(QDate)> picked)
{
    auto *frame = new QFrame(owner, Qt::Popup);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    auto *calendar = new MonthCalendar(frame);
    layout->addWidget(calendar);
    calendar->setSelectedDay(start.isValid() ? start : calendar->today());

    // Clicked is raised by a click on a day, activated by Enter; a double click raises both.
    auto done = std::make_shared<bool>(false);
    // Both connections hold a copy of this lambda, so the flag is shared through a pointer. The
    // popup closes before the callback runs, which may thus open a window of its own.
    const auto pick = [frame, done, picked = std::move(picked)](QDate day) {
        if (*done)
            return;
        *done = true;
        frame->close();
        if (picked)
            picked(day);
    };
    QObject::connect(calendar, &QCalendarWidget::clicked, frame, pick);
    QObject::connect(calendar, &QCalendarWidget::activated, frame, pick);

    // The position is worked out from the frame's size, so that has to be settled first.
    frame->adjustSize();
    const QRect onScreen(owner->mapToGlobal(cell.topLeft()), cell.size());
    frame->move(units::popupPosition(onScreen, frame->size(), owner->screen()->availableGeometry()));
    frame->show();
    calendar->setFocus();
    return calendar;
}

} // namespace calendar_popup
