#pragma once

#include "platform/core/decimal.h"
#include "platform/ui/window.h"

#include <QElapsedTimer>

class Button;
class Label;
class Panel;
class ProgressBar;

// The one progress window. It paints every new value at once, while its caller keeps the thread busy.
class pub_w_process : public Window
{
    Q_OBJECT

public:
    pub_w_process();

    // Opens the window, or shows it again, under this title. False when it cannot be opened.
    static bool begin(const QString &title);
    // As begin(), with a 取消 button under the step line for a caller that can stop between its steps.
    static bool beginCancellable(const QString &title);
    // Whether the user has clicked 取消 since beginCancellable(). It takes the clicks that have waited
    // while the caller was busy, so call it between steps.
    static bool cancelRequested();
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
    Button *cb_cancel;

private:
    static pub_w_process *open(const QString &title, bool cancellable);
    void offerCancel(bool offered);

    Panel *m_frame;
    QElapsedTimer m_served;
    bool m_cancelRequested = false;
};
