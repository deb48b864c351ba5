#include "platform/ui/controls/button.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "quillon/transfer/pub_w_process.h"
#include "quillon/util/window_functions.h"
#include "support/side_program.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The windows that lie beneath the progress window on its roads: none but the main window (an import into
// a list, the backup at closing), one modal window (短信发送, 新建账套) or a modal window over another (an
// account set made from the list of sets at signing in).
struct Road {
    const char *name;
    int modalWindows;
    bool cancellable;
};

constexpr Road roads[] = {
    {"progress over the main window", 0, false},
    {"progress over a modal window", 1, true},
    {"progress over a modal window over another", 2, false},
};

// Each window opens the next from a posted handler, as a button would; the last one does the work. It tells
// which windows the progress window and the served one are, and then whether 取消 has been clicked; work
// without 取消 goes on until the program is killed.
class Served : public Window
{
public:
    Served(const Road &road, int depth)
        : Window(depth == 0 ? Kind::Main : Kind::Modal), m_road(road), m_depth(depth)
    {
        setWindowTitle(QString("第 %1 层").arg(depth));
        units::resize(this, 5000 - 800 * depth, 3000 - 500 * depth);
    }

private:
    void opened() override
    {
        events::post(this, [this] {
            if (m_depth < m_road.modalWindows)
                windows::open(std::make_unique<Served>(m_road, m_depth + 1), {}, this);
            else
                work();
        });
    }

    void work()
    {
        if (m_road.cancellable)
            pub_w_process::beginCancellable("发送短信");
        else
            WindowFunctions::pub_f_process_init("创建账套");
        WindowFunctions::pub_f_process("第 1 步", Decimal());
        auto *progress = qobject_cast<pub_w_process *>(windows::find("pub_w_process"));
        const QPoint cancel = progress->cb_cancel->geometry().center();
        std::cout << "progress " << progress->winId() << ' ' << winId() << ' ' << cancel.x() << ' '
                  << cancel.y() << std::endl;
        const QDeadlineTimer patience(180'000);
        for (int step = 1; !patience.hasExpired(); ++step) {
            if (m_road.cancellable && pub_w_process::cancelRequested()) {
                std::cout << "cancelled" << std::endl;
                break;
            }
            QThread::msleep(10);
            WindowFunctions::pub_f_process(QString("第 %1 步").arg(step), Decimal::fromUnits(step % 100, 2));
        }
        WindowFunctions::pub_f_process_stop();
    }

    const Road &m_road;
    const int m_depth;
};

int serve(const Road &road)
{
    windows::open(std::make_unique<Served>(road, 0));
    windows::runUntilAllClosed();
    return EXIT_SUCCESS;
}

const SideProgram::Entry sides[] = {
    {roads[0].name, [] { return serve(roads[0]); }},
    {roads[1].name, [] { return serve(roads[1]); }},
    {roads[2].name, [] { return serve(roads[2]); }},
};

QString output(const VirtualDisplay &display, const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(display.environment());
    tool.start(program, arguments);
    if (!tool.waitForFinished(180'000))
        throw std::runtime_error("cannot run " + program.toStdString());
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The managed windows from the bottom up.
QList<quint64> stackingOrder(const VirtualDisplay &display)
{
    QList<quint64> order;
    static const QRegularExpression id("0x[0-9a-f]+");
    const QString listed = output(display, "xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    for (const QRegularExpressionMatch &found : id.globalMatch(listed))
        order << found.captured().toULongLong(nullptr, 16);
    return order;
}

QRect placeOnScreen(const VirtualDisplay &display, quint64 window)
{
    const QString told = output(display, "xwininfo", {"-id", QString::number(window)});
    const auto number = [&](const QString &name) {
        const QRegularExpression line(name + R"(:\s+(-?\d+))");
        return line.match(told).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height")};
}

// Under a window manager, the progress window comes up above the window that it serves, stays there when the
// user clicks that window, and its 取消 takes a click.
TEST(ProgressWindowOnX, comesUpAndStaysAboveTheWindowItServesUnderOpenbox)
{
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        const VirtualDisplay display(VirtualDisplay::Desktop::Openbox);
        SideProgram side(road.name, display);
        const QStringList told = side.await("progress");
        ASSERT_EQ(told.size(), 5) << "the other side ended";
        const quint64 progress = told[1].toULongLong(), served = told[2].toULongLong();
        const auto isOnTop = [&] {
            const QList<quint64> order = stackingOrder(display);
            return order.size() > 1 && order.last() == progress && order.contains(served);
        };
        // The window manager places a window before it maps it, and raises the one that it activates just
        // after; a place once taken is kept.
        const auto settlesOnTop = [&] {
            for (int look = 0; look < 20; ++look, QThread::msleep(100)) {
                if (isOnTop())
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(VirtualDisplay::waitUntil([&] {
            return output(display, "xwininfo", {"-id", told[1]}).contains("IsViewable");
        }));
        EXPECT_TRUE(settlesOnTop()) << "stacked from the bottom up: "
                                    << testing::PrintToString(stackingOrder(display));

        const QRect place = placeOnScreen(display, progress);
        const QRect beneath = placeOnScreen(display, served);
        display.click(beneath.topLeft() + QPoint(30, 30));
        const bool clicked = VirtualDisplay::waitUntil(
            [&] { return output(display, "xdotool", {"getwindowfocus"}).toULongLong() == served; });
        EXPECT_TRUE(clicked && settlesOnTop())
            << "after a click on the window beneath, stacked from the bottom up: "
            << testing::PrintToString(stackingOrder(display));
        if (const QString folder = qEnvironmentVariable("TABREL_SHOTS"); !folder.isEmpty())
            display.screen().save(folder + "/progress_over_" + QString::number(road.modalWindows) + ".png");

        if (road.cancellable) {
            display.click(place.topLeft() + QPoint(told[3].toInt(), told[4].toInt()));
            EXPECT_EQ(side.await("cancelled"), QStringList{"cancelled"});
        }
    }
}

} // namespace
