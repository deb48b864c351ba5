#pragma once

#include "support/shop_test.h"
#include "tabrel/main_window/w_main2.h"

// A ShopTest in the real main window, which opens on first use and without the tips. So a test can set
// the role or add functions beforehand.
class MainWindowTest : public ShopTest
{
protected:
    w_main2 &mainWindow();

    // Opens a function as a click on the navigation page does, and lets its posted events run. It gives
    // the document, or the window of its own; throws when that is no W. A modal window needs inNextModal().
    template <class W = Window>
    W &launch(qint64 funcid)
    {
        return dynamic_cast<W &>(launchWindow(funcid));
    }
    // The titles of the dock's tabs, the navigation page's first.
    QStringList documentTitles();

private:
    Window &launchWindow(qint64 funcid);

    QPointer<w_main2> m_mainWindow;
};
