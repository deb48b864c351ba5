/*
 * Turns presses and double clicks on the calendar's day area into the control's own events, and
 * ties the wrapper to the control by a handle for as long as the control lives.
 */
#include "quillon/controls/uo_cc_monthcal.h"

#include "platform/ui/control_handles.h"

#include <QMouseEvent>

uo_cc_monthcal::uo_cc_monthcal(QWidget *parent) : MonthCalendar(parent)
{
    units::resize(this, 1202, 556);
    iuomonthcal.of_sethandle(handles::of(this));
}

// The window goes with this object, so the wrapper finds none to destroy.
uo_cc_monthcal::~uo_cc_monthcal()
{
    handles::forget(this);
}

QRect uo_cc_monthcal::fitted(const QRect &pixels) const
{
    const QSize least = minimumRequiredSize();
    // Width and height are each raised to the minimum on their own, and the top left corner stays.
    return {pixels.topLeft(), pixels.size().expandedTo(least)};
}

bool uo_cc_monthcal::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched == dayArea() && (press || event->type() == QEvent::MouseButtonDblClick)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The mouse position is relative to the day area, while hitTest() and both events count
        // from the control's corner.
        const QPoint at = dayArea()->mapTo(this, mouse->position().toPoint());
        if (hitTest(at).date.isValid())
            (press ? onClicked : onDoubleClicked)(at.x(), at.y());
    }
    // The base gets the event in either case, after the handlers have run.
    return MonthCalendar::eventFilter(watched, event);
}

#include "moc_uo_cc_monthcal.cpp"
