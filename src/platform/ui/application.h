#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

// The Qt application with our look: style, fixed palette, font and Chinese standard texts. It keeps
// track of the keys that are down, and an exception from any handler ends that handler only.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    ~Application() override;
    bool notify(QObject *receiver, QEvent *event) override;

private:
    bool deliver(QObject *receiver, QEvent *event);
    void trackActivation(QWidget *window, const QEvent &event);
    void activateLatest();

    QList<QPointer<QWidget>> m_activationOrder; // the latest last
};
