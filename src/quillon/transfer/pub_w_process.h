#pragma once

#include "platform/core/decimal.h"
#include "platform/ui/window.h"

#include <QElapsedTimer>

#include <optional>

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
    // As begin(), with a 取消 button under the step line for a caller that can stop between its steps. The
    // window takes the keyboard and keeps it through the work, whatever is clicked beneath, so that Esc, or
    // Enter or space on 取消, cancel as a click does. Once cancelled, the step line says `stopping`, such as
    // what the caller still finishes, until the end.
    static bool beginCancellable(const QString &title, const QString &stopping);
    // Whether the user has cancelled since beginCancellable(). It takes the clicks and keys that have waited
    // while the caller was busy, so call it between steps, and while waiting for something outside.
    static bool cancelRequested();
    // Runs `wait`, which waits for something outside in an event loop of its own that takes input: the
    // user can cancel meanwhile, and sees at once that it was taken; input for other windows is dropped.
    static void waitCancellable(const std::function<void()> &wait);
    // Opens the window under the step's text when it is not open.
    static void advance(const QString &step, const Decimal &fraction);
    // Paints the window as it is, and whatever else the display asks for, during a step that has nothing new
    // to show, such as while a workbook is read elsewhere (see waiting::Meanwhile).
    static void paintNow();
    // Closes the window, unless work that goes on under it keeps it open.
    static void end();
    // Closes the window even so: before a message that the work has stopped.
    static void endNow();

    // While one lives, end() leaves the window open, for work that its caller's caller does under it after
    // the last step, such as the save of what an import has read. The last one to go closes it.
    class KeptOpen
    {
    public:
        KeptOpen();
        KeptOpen(const KeptOpen &) = delete;
        ~KeptOpen();
    };

    // While one lives, a fraction reported fills only the bar's part from `from` to `to`, for work that is
    // one stage of a longer one that the bar shows in one run, such as the reading of an import that its
    // save follows. The one made last holds.
    class Stage
    {
    public:
        Stage(const Decimal &from, const Decimal &to);
        Stage(const Stage &) = delete;
        ~Stage();

    private:
        std::pair<Decimal, Decimal> m_outer;
    };

    // The fraction runs from 0 to 1; a call with a greater one is ignored.
    void wf_progress(const Decimal &ad_pct, const QString &as_text);
    Q_INVOKABLE virtual void ue_close();

    ProgressBar *hpb_progress;
    Label *st_text;
    Label *st_title;
    Label *st_percent;
    Button *cb_cancel;

protected:
    // Esc is 取消 where that is offered; it never closes the window under work that goes on.
    bool keyPressed(const KeyPress &key) override;

private:
    static pub_w_process *open(const QString &title, std::optional<QString> stopping);
    void offerCancel(std::optional<QString> stopping);
    void cancel();

    Panel *m_frame;
    QElapsedTimer m_served;
    bool m_cancelRequested = false;
    QString m_stopping;
};
