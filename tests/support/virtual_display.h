#pragma once

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

// An X server of its own, 1366 x 768, for working a real program from outside. It has no window manager, or
// openbox, which manages windows as an older shop machine does: without compositing. Whatever cannot be
// done throws.
class VirtualDisplay
{
public:
    enum class Desktop { Bare, Openbox };

    explicit VirtualDisplay(Desktop desktop = Desktop::Bare);
    ~VirtualDisplay();

    // For a program that is to show its windows here.
    QProcessEnvironment environment() const;

    // Waits until a window with this title has the keyboard and is painted; gives its place on the screen.
    // Under openbox, xdotool gives a place that lies lower by the title bar: there, look at the screen.
    QRect waitForWindow(const QString &title) const;
    void type(const QString &text) const;                 // "\n" is Enter
    void press(const QString &keys) const;                // "Return", "shift+Tab"
    void click(const QPoint &point, int times = 1) const; // twice is a double click

    // The managed windows from the bottom up, by their X ids (QWidget::winId()).
    QList<quint64> stackingOrder() const;
    // Where the window lies on the screen, without the frame that a window manager gave it; empty while it
    // is not mapped.
    QRect placeOf(quint64 window) const;
    // The window that has the keyboard, by its X id; 0 for none.
    quint64 focusedWindow() const;
    // The window that the window manager takes for the active one, by its X id; 0 for none.
    quint64 activeWindow() const;
    // Whether the window, once mapped, lies above all others. A window manager places a window before it maps
    // it and raises the one that it activates just after, and keeps what it has placed.
    bool comesOnTop(quint64 window) const;

    const QImage &screen() const { return m_screen; } // live
    QPoint centre() const { return m_screen.rect().center(); }
    bool isPainted(const QPoint &point) const;

    // For what other processes bring about. False when even a loaded machine should long have done it.
    static constexpr int patienceMs = 180'000;
    [[nodiscard]] static bool waitUntil(const std::function<bool()> &condition, int patience = patienceMs);

private:
    void mapScreen();
    void startOpenbox();
    QString xdotool(const QStringList &arguments) const;
    QString output(const QString &program, const QStringList &arguments) const;

    QTemporaryDir m_folder;
    QProcess m_server;
    QProcess m_windowManager;
    QString m_name;
    QFile m_frameBuffer;
    QImage m_screen;
};
