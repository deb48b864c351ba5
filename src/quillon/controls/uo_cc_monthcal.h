#pragma once

#include "platform/core/event.h"
#include "platform/ui/geometry.h"
#include "platform/ui/month_calendar.h"
#include "quillon/controls/nvo_cc_monthcal.h"

// A month calendar to place on a window, driven through the wrapper that of_getmonthcal() gives. The
// calendar and its wrapper belong to this control and go with it. It grows to show a whole month.
class uo_cc_monthcal : public MonthCalendar, public units::Fitting
{
    Q_OBJECT

public:
    explicit uo_cc_monthcal(QWidget *parent = nullptr);
    ~uo_cc_monthcal() override;

    nvo_cc_monthcal &of_getmonthcal() { return iuomonthcal; }

    // A press and a double click on a day, in pixels of the control.
    Event<void(int xpos, int ypos)> onClicked;
    Event<void(int xpos, int ypos)> onDoubleClicked;

    QRect fitted(const QRect &pixels) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    nvo_cc_monthcal iuomonthcal;
};
