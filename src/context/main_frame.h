#pragma once

#include <QList>

class Menu;
class Window;

// What lower layers may ask of the main window.
class MainFrame
{
public:
    virtual ~MainFrame() = default;

    virtual Window *frameWindow() = 0;
    virtual Menu *mainMenu() = 0;
    // Opens a function of the catalogue, if the operator's role holds it.
    virtual void of_select_function(qint64 funcid) = 0;
    // The same checks and str_lastfunc for a picker that the caller opens itself: 1, or -1 when refused.
    virtual int of_select_tools(qint64 funcid) = 0;

    virtual QList<Window *> documents() const = 0;
    virtual Window *of_getactivewindow() const = 0;
    virtual void activateDocument(Window *document) = 0;
};
