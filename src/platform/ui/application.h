#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

// The Qt application with our look: style, fixed palette, font and Chinese standard texts. It keeps
// track of the keys that are down, and an exception from any handler ends that handler only. A window
// without a title of its own, a message box among them, shows the program's name in its title bar, where
// the window system would show the executable's.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    ~Application() override;
    bool notify(QObject *receiver, QEvent *event) override;

    // The program's name as its users know it. Titles that windows give themselves stay as they are.
    static void setProgramName(const QString &name);

private:
    bool deliver(QObject *receiver, QEvent *event);
    void trackActivation(QWidget *window, const QEvent &event);
    void activateLatest();

    QList<QPointer<QWidget>> m_activationOrder; // the latest last
};
