#pragma once

#include <QApplication>

// The Qt application with our look: style, fixed palette, font and Chinese standard texts. It keeps
// track of the keys that are down, and an exception from any handler ends that handler only.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
