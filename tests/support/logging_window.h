/*
 * Records the calls that a window receives, in order, in a list that the caller owns. Windows can
 * share one list, told apart by their names; it must outlive them, as only a reference is kept.
 */
#pragma once

#include "platform/ui/controls/line_edit.h"
#include "platform/ui/geometry.h"
#include "platform/ui/window.h"

// A window with one field that notes its events as "<name> <event>".
class LoggingWindow : public Window
{
public:
    LoggingWindow(QStringList &log, const QString &name, Kind kind = Kind::Main)
        : Window(kind), m_log(log), m_name(name)
    {
        units::resize(this, 1601, 802);
    }

    LineEdit *field = units::make<LineEdit>({32, 40, 640, 88}, this);
    bool mayClose = true;
    QSize clientSize;
    Event<void()> onOpened;
    Event<bool(const KeyPress &)> onKey;

private:
    void note(const QString &event) { m_log << m_name + ' ' + event; }

    void opened() override
    {
        // Noted before the handlers run, so what they cause is logged after it.
        note("opened");
        onOpened();
    }
    void activated() override { note("activated"); }
    void deactivated() override { note("deactivated"); }
    void resized(int width, int height) override
    {
        note("resized");
        clientSize = {width, height};
    }
    // Keys are not logged; the handler's answer is passed back.
    bool keyPressed(const KeyPress &press) override { return onKey(press); }
    bool closeQuery() override
    {
        // Noted even when the answer is no.
        note("asked");
        return mayClose;
    }
    void closed() override { note("closed"); }

    QStringList &m_log;
    QString m_name;
};
