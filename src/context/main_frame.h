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

    virtual QList<Window *> documents() const = 0;
    virtual Window *activeDocument() const = 0;
    virtual void activateDocument(Window *document) = 0;
};
