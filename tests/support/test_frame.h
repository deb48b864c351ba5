#pragma once

#include "context/main_frame.h"
#include "platform/ui/document_dock.h"
#include "quillon/menus/m_frame.h"

// The least of a main window, for tests of what lives in one: the main menu and the document dock.
class TestFrame : public Window, public MainFrame
{
public:
    // Opens it at the size of a small screen, as the run's main window.
    static TestFrame *open();
    ~TestFrame() override;

    // Docks the window as the function's document and lets its posted events run.
    template <class W>
    W *dockAs(qint64 funcid, std::unique_ptr<W> window, Parcel parameter = {})
    {
        return static_cast<W *>(dockWindow(funcid, std::move(window), std::move(parameter)));
    }

    Window *frameWindow() override { return this; }
    m_frame *mainMenu() override { return static_cast<m_frame *>(menu()); }
    void of_select_function(qint64 funcid) override { launched << funcid; }
    int of_select_tools(qint64 funcid) override;
    QList<Window *> documents() const override { return dock->documents(); }
    Window *of_getactivewindow() const override { return dock->activeDocument(); }
    void activateDocument(Window *document) override { dock->activate(document); }

    DocumentDock *dock;
    QList<qint64> launched;

protected:
    TestFrame();
    void resized(int width, int height) override;

private:
    Window *dockWindow(qint64 funcid, std::unique_ptr<Window> window, Parcel parameter);
};
