#pragma once

#include "platform/core/decimal.h"
#include "platform/ui/window.h"

#include <QElapsedTimer>

class Label;
class ProgressBar;

// The one progress window. It paints every new value at once, while its caller keeps the thread busy.
class pub_w_process : public Window
{
    Q_OBJECT

public:
    pub_w_process();

    // Opens the window, or shows it again, under this title. False when it cannot be opened.
    static bool begin(const QString &title);
    // Opens the window under the step's text when it is not open.
    static void advance(const QString &step, const Decimal &fraction);
    static void end();

    // The fraction runs from 0 to 1; a call with a greater one is ignored.
    void wf_progress(const Decimal &ad_pct, const QString &as_text);
    Q_INVOKABLE virtual void ue_close();

    ProgressBar *hpb_progress;
    Label *st_text;
    Label *st_title;
    Label *st_percent;

private:
    QElapsedTimer m_served;
};
