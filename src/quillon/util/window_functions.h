#pragma once

#include "platform/core/decimal.h"

class DataView;
class Window;

// Helpers that act on windows and lists.
struct WindowFunctions {
    // A window larger than the screen gets a negative position.
    static void uf_window_center(Window &aw_window);
    // Hands the help file to the desktop, at the topic if one is given. -1 without a window or that file.
    static int wf_htmlhelp(const Window *win, const QString &helpfile, const QString &topic = {});

    // The one progress window. The first step opens it; the fraction runs from 0 to 1.
    static bool pub_f_process_init(const QString &as_title);
    static bool pub_f_process(const QString &as_text, const Decimal &ad_pct);
    static void pub_f_process_stop();

    // For a list's click: sorts by the header under the pointer, ascending unless as_sort says that it
    // already is, and marks that header with the direction.
    static void wf_sort(DataView &adw_dw, QString &as_sort);
    static void wf_setwrite(DataView &dw);
};

// Centres the window, but keeps its top left corner on the screen. 1, or -1 when there is no screen.
int f_setwincenter(Window &ao_windows);
// The main window; null while it is not open.
Window *f_getparentwindow();
// The sheets of the classic frame; 0 while that is not open.
int f_getsheetcount();
// Asks every other window of its own to close, the one opened last first. False as soon as one refuses:
// one that stayed open would keep the program running without a database to save to.
bool f_closewindowsbeside(const Window *frame);
