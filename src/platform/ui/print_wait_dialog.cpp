/*
 * A timer on the window's own thread asks the given predicate every 20 ms, and the first true
 * closes the window with 1.
 */
#include "platform/ui/print_wait_dialog.h"

#include "platform/ui/controls.h"

#include <QTimer>

PrintWaitDialog::PrintWaitDialog(const QString &printer, std::function<bool()> done)
    : Window(Kind::Modal), m_done(std::move(done)), m_watch(new QTimer(this))
{
    setWindowTitle("打印");
    units::resize(this, 1900, 460);
    // Without a printer, the print system is asked which is its default.
    units::make<Label>({60, 50, 1780, 190}, this,
                       (printer.isEmpty() ? QString("正在询问打印系统，请稍候……")
                                          : QString("正在把打印作业交给打印机“%1”，请稍候……").arg(printer)) +
                           "\n（Esc 取消）");
    auto *cancel = units::make<Button>({1480, 310, 360, 108}, this, "取消");
    cancel->onClicked.replace([this] { close(); });
    setCancelButton(cancel);
    constexpr int checkEvery = 20; // milliseconds
    m_watch->setInterval(checkEvery);
    // The predicate runs on the thread that paints, so it has to return at once.
    connect(m_watch, &QTimer::timeout, this, [this] {
        if (m_done())
            closeWith(1);
    });
}

void PrintWaitDialog::opened()
{
    // Work that has finished by now closes the window without waiting for the first tick.
    if (m_done())
        closeWith(1);
    else
        m_watch->start();
}

#include "moc_print_wait_dialog.cpp"
