#pragma once

#include "platform/ui/data_view/parts.h"

namespace dataview {

// What keys and the input method do in a data view. Each function tells whether the view used the input;
// what it does not use goes on to the window.
class Keyboard
{
public:
    explicit Keyboard(Parts &parts) : m_parts(parts), m_view(parts.view) {}

    bool press(QKeyEvent &event);
    void compose(QInputMethodEvent &event);
    // Whether the key must reach the view even if it is a shortcut of the window.
    bool overridesShortcut(const QKeyEvent &event) const;

private:
    bool operateOpenList(const KeyPress &key);
    bool operateChoice(const KeyPress &key, const QString &text);
    bool navigate(const KeyPress &key);
    bool browseSideways(Qt::Key key);
    bool type(QKeyEvent &event, const KeyPress &key);
    bool enter(QKeyEvent &event);
    bool tab(bool forward);
    bool moveByRows(int rows, int pages = 0);
    bool canChangeRow() const;

    Parts &m_parts;
    DataView &m_view;
};

} // namespace dataview
