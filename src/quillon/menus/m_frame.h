#pragma once

#include "platform/ui/menu.h"

class DocumentDock;

// The main menu. Its hidden operation menu has one item for each of Alt+A to Alt+Z: the active sheet puts
// an event's name into an item's tag, and choosing the item raises that event on the active document.
class m_frame : public Menu
{
public:
    m_frame();

    // The main window's menu; null while there is no main window.
    static m_frame *current();

    Menu &operationMenu() { return *m_operation; }
    Menu *operationItem(QChar letter); // null for anything but A to Z
    static void resetOperationItem(Menu &item);
    // Resets all of them and gives them their placeholder texts.
    void resetOperationItems();
    // From now on no command outlives the document that bound it.
    void resetOperationsWith(DocumentDock &dock);
    // The calculator, the separator and the close-current item of the window menu.
    void showWindowItems(bool shown);

private:
    Menu *m_operation;
    Menu *m_window;
};
