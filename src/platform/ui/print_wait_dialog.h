#pragma once

#include "platform/ui/window.h"

#include <functional>

class QTimer;

// Stands while a job goes to the print system, or the print system is asked for its default printer, on a
// thread of its own: the program paints meanwhile, and Esc
// or 取消 gives up waiting. It closes with 1 once `done` says so, and without a result where the user gave
// up.
class PrintWaitDialog : public Window
{
    Q_OBJECT

public:
    PrintWaitDialog(const QString &printer, std::function<bool()> done);

protected:
    void opened() override;

private:
    std::function<bool()> m_done;
    QTimer *m_watch;
};
