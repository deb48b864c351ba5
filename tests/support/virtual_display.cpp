/*
 * Runs a private X server, with Openbox if asked, and lets tests watch and drive the windows on
 * it. Construction goes in steps that need one another: the server prints its display number, its
 * screen file is mapped into m_screen, and the window manager starts on that display. Afterwards
 * pixels are read straight from the mapped memory, while windows, focus and input go through
 * command line tools run with environment().
 */
#include "support/virtual_display.h"

#include "support/child_process.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

namespace {

constexpr int patience = VirtualDisplay::patienceMs;
constexpr QSize screenSize(1366, 768);

void require(bool condition, const QString &failure)
{
    if (!condition)
        throw std::runtime_error(failure.toStdString());
}

} // namespace

VirtualDisplay::VirtualDisplay(Desktop desktop)
{
    // The server picks a free display itself, and prints its number when it is ready. Ended with a test
    // that was killed, it still removes its lock and socket from the system's temporary folder.
    const QString mode = QString("%1x%2x24").arg(screenSize.width()).arg(screenSize.height());
    child_process::keepApart(m_server, SIGTERM);
    // The display number goes to standard output, where the loop below reads it, and the screen
    // file into m_folder, where mapScreen() opens it. With -noreset the server keeps its state
    // when its last client leaves, as the short-lived tools do.
    m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", mode, "-dpi", "96", "-fbdir", m_folder.path(),
                            "-nolisten", "tcp", "-noreset", "-nocursor"});
    // Output may arrive in pieces, so this waits for a whole line. A server that ends early makes
    // the wait fail and so throws.
    while (!m_server.canReadLine())
        require(m_server.waitForReadyRead(patience), "Xvfb did not start");
    // The line "5" becomes ":5". environment() needs this name, so it is set before another
    // program is started.
    m_name = ':' + m_server.readLine().trimmed();
    mapScreen();
    if (desktop == Desktop::Openbox)
        startOpenbox();
}

VirtualDisplay::~VirtualDisplay()
{
    // The window manager goes first, while its display is still there. Without Openbox it was not
    // started.
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        m_windowManager.waitForFinished(patience);
    }
    m_server.terminate();
    m_server.waitForFinished(patience);
}

// The server keeps its screen in that file: a header, and then the pixels.
void VirtualDisplay::mapScreen()
{
    // 1366 × 768 pixels of 4 bytes are 4,196,352 bytes. The first factor is widened so that the
    // product is reckoned in 64 bits.
    const qint64 bytes = qint64(screenSize.width()) * screenSize.height() * sizeof(QRgb);
    m_frameBuffer.setFileName(m_folder.filePath("Xvfb_screen0"));
    require(m_frameBuffer.open(QIODevice::ReadOnly), "Xvfb has no screen file");
    // The pixels are the end of the file, so counting back from its size skips the header whatever
    // its length.
    const uchar *pixels = m_frameBuffer.map(m_frameBuffer.size() - bytes, bytes);
    require(pixels, "cannot map the screen");
    // The image does not copy the pixels: it shows the screen as it is at the time of a look, and
    // is valid just as long as the file stays mapped.
    m_screen = QImage(pixels, screenSize.width(), screenSize.height(), QImage::Format_RGB32);
}

// Openbox runs its start-up command once it manages the screen. Its settings and caches stay in our folder.
void VirtualDisplay::startOpenbox()
{
    const QString started = m_folder.filePath("openbox-started");
    auto environment = this->environment();
    for (const char *kind : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        environment.insert(kind, m_folder.path());
    m_windowManager.setProcessEnvironment(environment);
    child_process::keepApart(m_windowManager, SIGTERM);
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start("openbox", {"--sm-disable", "--startup", "touch " + started});
    require(m_windowManager.waitForStarted(patience), "openbox did not start");
    // A started process need not manage the screen yet; the file made by its start-up command
    // tells that it does.
    require(waitUntil([&] { return QFile::exists(started); }), "openbox does not manage the screen");
}

QProcessEnvironment VirtualDisplay::environment() const
{
    auto environment = QProcessEnvironment::systemEnvironment();
    // These could carry the input method, scale or display of the surrounding desktop into the
    // programs under test.
    for (const char *name : {"QT_IM_MODULE", "QT_SCALE_FACTOR", "WAYLAND_DISPLAY", "XMODIFIERS"})
        environment.remove(name);
    environment.insert("DISPLAY", m_name);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("LC_ALL", "C.UTF-8");
    return environment;
}

bool VirtualDisplay::waitUntil(const std::function<bool()> &condition, int patience)
{
    // The deadline is looked at between calls, so a slow condition can outlast it.
    for (const QDeadlineTimer deadline(patience); !deadline.hasExpired(); QThread::usleep(200)) {
        if (condition())
            return true;
    }
    return false;
}

bool VirtualDisplay::isPainted(const QPoint &point) const
{
    // The mask drops the byte that is no colour, so black counts as unpainted. A point off the
    // screen is turned away before its pixel is read.
    return m_screen.valid(point) && (m_screen.pixel(point) & RGB_MASK) != 0;
}

QString VirtualDisplay::output(const QString &program, const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, arguments);
    // Failure to end in time throws, but the exit code is not looked at. Callers turn missing
    // output into an empty list, an empty rectangle or 0.
    require(tool.waitForFinished(patience), "cannot run " + program);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString VirtualDisplay::xdotool(const QStringList &arguments) const
{
    return output("xdotool", arguments);
}

QList<quint64> VirtualDisplay::stackingOrder() const
{
    // The property lists window ids from the bottom to the top, as in "0x1a00003, 0x2200007", so
    // the last one is in front.
    static const QRegularExpression id("0x[0-9a-f]+");
    QList<quint64> order;
    for (const QRegularExpressionMatch &found :
         id.globalMatch(output("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"})))
        order << found.captured().toULongLong(nullptr, 16);
    return order;
}

QRect VirtualDisplay::placeOf(quint64 window) const
{
    const QString told = output("xwininfo", {"-id", QString::number(window)});
    // A window that is hidden or does not exist gives an empty rectangle, on which comesOnTop()
    // waits.
    if (!told.contains("IsViewable"))
        return {};
    const auto number = [&](const QString &name) {
        // The sign is captured too, as a window may lie partly left of the screen or above it. A
        // missing entry gives 0.
        return QRegularExpression(name + R"(:\s+(-?\d+))").match(told).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height")};
}

quint64 VirtualDisplay::activeWindow() const
{
    return xdotool({"getactivewindow"}).trimmed().toULongLong();
}

quint64 VirtualDisplay::focusedWindow() const
{
    return xdotool({"getwindowfocus", "-f"}).trimmed().toULongLong();
}

bool VirtualDisplay::comesOnTop(quint64 window) const
{
    if (!waitUntil([&] { return !placeOf(window).isEmpty(); }))
        return false;
    // The window manager restacks in its own time, so the order is looked at up to 20 times, with
    // 100 ms between looks.
    for (int look = 0; look < 20; ++look, QThread::msleep(100)) {
        const QList<quint64> order = stackingOrder();
        if (!order.isEmpty() && order.last() == window)
            return true;
    }
    return false;
}

QRect VirtualDisplay::waitForWindow(const QString &title) const
{
    // Reads the title, skips the line with the window's id and takes the geometry: X=10, Y=20,
    // WIDTH=300 and HEIGHT=200 give a rectangle of 300 by 200 at (10, 20).
    static const QRegularExpression description(
        R"(\A(.*)\n.*\nX=(-?\d+)\nY=(-?\d+)\nWIDTH=(\d+)\nHEIGHT=(\d+))");
    // Kept outside the lambda so that the failure message can name the window found at the last
    // look.
    QRegularExpressionMatch focused;
    QRect place;
    const bool found = waitUntil([&] {
        focused =
            description.match(xdotool({"getwindowfocus", "getwindowname", "getwindowgeometry", "--shell"}));
        const auto number = [&](int group) { return focused.captured(group).toInt(); };
        place = QRect(number(2), number(3), number(4), number(5));
        // The right title is not enough, as the window may still be black. For that rectangle
        // bottomLeft() is (10, 219), so the pixel at (12, 217) must be painted.
        return focused.captured(1) == title && isPainted(place.bottomLeft() + QPoint(2, -2));
    });
    require(found,
            QString("waited for the window '%1', but '%2' has the keyboard").arg(title, focused.captured(1)));
    return place;
}

void VirtualDisplay::type(const QString &text) const
{
    // The "--" ends the options, so a text that starts with a dash is typed too. Line feeds go out
    // as carriage returns.
    xdotool({"type", "--", QString(text).replace('\n', '\r')});
}

void VirtualDisplay::press(const QString &keys) const
{
    xdotool({"key", keys});
}

void VirtualDisplay::click(const QPoint &point, int times) const
{
    // The move and the clicks go in one call, so the pointer is in place when button 1 is pressed.
    xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "--repeat",
             QString::number(times), "1"});
}
