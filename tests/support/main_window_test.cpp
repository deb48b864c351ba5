/*
 * Gives tests a main window that opens on first use, and opens functions in it by number, telling
 * which window came of it from those open before and after.
 */
#include "support/main_window_test.h"

#include "platform/core/ini.h"
#include "platform/ui/document_dock.h"

w_main2 &MainWindowTest::mainWindow()
{
    if (!m_mainWindow) {
        ini::write(context().gs_inipath, "app_env", "tips", "0");
        m_mainWindow = widgets::open(std::make_unique<w_main2>());
    }
    // A window that closes while it opens leaves the QPointer null, so this throws before the null
    // could be dereferenced.
    if (!m_mainWindow)
        throw std::runtime_error("the main window has closed");
    return *m_mainWindow;
}

Window &MainWindowTest::launchWindow(qint64 funcid)
{
    w_main2 &frame = mainWindow();
    const QList<Window *> before = windows::all();
    frame.of_select_function(funcid);
    widgets::settle();
    for (Window *window : windows::all()) {
        if (!before.contains(window))
            return *window;
    }
    Window *active = frame.of_getactivewindow();
    // No new window came, so the active document counts only if it bears the function's own name.
    if (frame.uo_powerdock->title(active) !=
        value("select funcname from pub_t_func where funcid = ?", {funcid}))
        throw std::runtime_error("function " + std::to_string(funcid) + " did not open");
    return *active;
}

QStringList MainWindowTest::documentTitles()
{
    QStringList titles;
    for (const Window *document : mainWindow().documents())
        titles << mainWindow().uo_powerdock->title(document);
    return titles;
}
