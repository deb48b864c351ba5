#include "platform/ui/controls/button.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "quillon/transfer/pub_w_process.h"
#include "quillon/util/window_functions.h"
#include "support/side_program.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstring>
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
            pub_w_process::beginCancellable("发送短信", "已取消");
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

// Tells of each press of a mouse button that the window manager has let through to one of our windows, even
// when the busy work drops it. Qt takes the mouse through the input extension where the server has it.
class PressReport : public QAbstractNativeEventFilter
{
public:
    PressReport()
    {
        xcb_connection_t *connection =
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const QByteArray name = "XInputExtension";
        xcb_query_extension_reply_t *reply = xcb_query_extension_reply(
            connection, xcb_query_extension(connection, uint16_t(name.size()), name.constData()), nullptr);
        m_input = reply && reply->present ? reply->major_opcode : 0;
        std::free(reply);
    }

private:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        constexpr uint16_t extendedPress = 4; // XI_ButtonPress, whose window lies 24 bytes in
        const auto *event = static_cast<const xcb_ge_generic_event_t *>(message);
        const int kind = event->response_type & ~0x80;
        xcb_window_t window = 0;
        if (type != "xcb_generic_event_t")
            return false;
        if (kind == XCB_BUTTON_PRESS)
            window = static_cast<const xcb_button_press_event_t *>(message)->event;
        else if (kind == XCB_GE_GENERIC && event->extension == m_input && event->event_type == extendedPress)
            std::memcpy(&window, static_cast<const char *>(message) + 24, sizeof window);
        else
            return false;
        std::cout << "pressed " << window << std::endl;
        return false;
    }

    uint8_t m_input = 0;
};

int serve(const Road &road)
{
    PressReport presses;
    qApp->installNativeEventFilter(&presses);
    windows::open(std::make_unique<Served>(road, 0));
    windows::runUntilAllClosed();
    return EXIT_SUCCESS;
}

const SideProgram::Entry sides[] = {
    {roads[0].name, [] { return serve(roads[0]); }},
    {roads[1].name, [] { return serve(roads[1]); }},
    {roads[2].name, [] { return serve(roads[2]); }},
};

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
        EXPECT_TRUE(display.comesOnTop(progress))
            << "stacked from the bottom up: " << testing::PrintToString(display.stackingOrder());

        const QRect place = display.placeOf(progress);
        display.click(display.placeOf(served).topLeft() + QPoint(30, 30));
        ASSERT_EQ(side.await("pressed"), (QStringList{"pressed", told[2]}));
        EXPECT_TRUE(display.comesOnTop(progress))
            << "after a click on the window beneath: " << testing::PrintToString(display.stackingOrder());
        if (const QString folder = qEnvironmentVariable("TABREL_SHOTS"); !folder.isEmpty())
            display.screen().save(folder + "/progress_over_" + QString::number(road.modalWindows) + ".png");

        if (road.cancellable) {
            display.click(place.topLeft() + QPoint(told[3].toInt(), told[4].toInt()));
            EXPECT_EQ(side.await("cancelled"), QStringList{"cancelled"});
        }
    }
}

// Where it offers 取消, the progress window has the keyboard from the start, and keeps it through a click on
// the window beneath, with a window manager and without one: Esc cancels, and so do Enter and space on 取消.
TEST(ProgressWindowOnX, keepsTheKeyboardWhereItOffersCancelWhateverIsClickedBeneath)
{
    const Road &road = roads[1];
    ASSERT_TRUE(road.cancellable);
    for (const auto desktop : {VirtualDisplay::Desktop::Bare, VirtualDisplay::Desktop::Openbox}) {
        for (const bool clickedBeneath : {false, true}) {
            for (const char *key : {"Escape", "Return", "space"}) {
                SCOPED_TRACE(testing::Message()
                             << (desktop == VirtualDisplay::Desktop::Bare ? "bare" : "openbox")
                             << (clickedBeneath ? ", clicked beneath, " : ", ") << key);
                const VirtualDisplay display(desktop);
                SideProgram side(road.name, display);
                const QStringList told = side.await("progress");
                ASSERT_EQ(told.size(), 5) << "the other side ended";
                if (clickedBeneath) {
                    display.click(display.placeOf(told[2].toULongLong()).topLeft() + QPoint(30, 30));
                    ASSERT_EQ(side.await("pressed"), (QStringList{"pressed", told[2]}));
                    EXPECT_TRUE(VirtualDisplay::waitUntil([&] {
                        return display.focusedWindow() == told[1].toULongLong();
                    })) << "the keyboard is with "
                        << display.focusedWindow();
                    const QString folder = qEnvironmentVariable("TABREL_SHOTS");
                    if (!folder.isEmpty() && key == std::string_view("Escape"))
                        display.screen().save(
                            QString("%1/progress_keeps_keyboard_%2.png")
                                .arg(folder, desktop == VirtualDisplay::Desktop::Bare ? "bare" : "openbox"));
                }
                display.press(key);
                EXPECT_EQ(side.await("cancelled"), QStringList{"cancelled"});
            }
        }
    }
}

} // namespace
