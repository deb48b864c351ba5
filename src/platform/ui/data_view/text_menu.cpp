/*
 * Builds the menu of the cell editor's text commands and sends a chosen one back to the editor as
 * a Ctrl key press, so that menu and keyboard share one path.
 */
#include "platform/ui/data_view/text_menu.h"

#include "platform/ui/menu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace dataview {

void popUpTextMenu(DataView &view, CellEditor &editor, const QPoint &at)
{
    const EditorWidget &box = editor.box();
    // Password text can be selected but neither copied nor cut; cutting also needs a cell that
    // takes typing.
    const bool copies = !box.selectedText().isEmpty() && !box.look().password;
    const struct {
        const char *text;
        Qt::Key key;
        bool enabled;
    } commands[] = {
        {"剪切(&T)", Qt::Key_X, copies && editor.isTypeable()},
        {"复制(&C)", Qt::Key_C, copies},
        {"粘贴(&P)", Qt::Key_V, editor.isTypeable() && !QGuiApplication::clipboard()->text().isEmpty()},
        {"全选(&A)", Qt::Key_A, !box.text().isEmpty()},
    };

    Menu menu;
    for (const auto &command : commands) {
        // The key is captured by value because the lambda outlives the loop's reference to the
        // command.
        Menu &item = menu.add({}, command.text, [&editor, key = command.key, cell = editor.cell()] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
            if (editor.cell() == cell) // a timer may have moved it while the menu was open
                editor.typeKey(press);
        });
        item.shortcut = QKeySequence(Qt::CTRL | command.key);
        item.enabled = command.enabled;
    }
    menu.popup(&view, at);
}

} // namespace dataview
