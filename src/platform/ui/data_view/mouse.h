#pragma once

#include "platform/ui/data_view/column_drag.h"
#include "platform/ui/data_view/parts.h"

class QHelpEvent;
class QMouseEvent;

namespace dataview {

// What the mouse does in a data view.
class Mouse
{
public:
    explicit Mouse(Parts &parts) : m_parts(parts), m_view(parts.view), m_drag(parts.view, parts.viewport) {}

    void press(const QMouseEvent &event);
    void doubleClick(const QMouseEvent &event);
    void move(const QMouseEvent &event);
    void release(const QMouseEvent &event);
    void hover(int row);
    void showTip(const QHelpEvent &event);
    // The click that is about to arrive has brought the focus, and so enters the cell afresh.
    void noteFocusByClick() { m_broughtFocus = true; }
    void forget(); // whatever is pressed or dragged

    const std::optional<Hit> &pressedButton() const { return m_pressedButton; }
    int hoveredRow() const { return m_hoveredRow; }
    const ColumnDrag &columnDrag() const { return m_drag; }

private:
    Viewport::Target targetAt(const QPointF &position) const;
    bool moveCursorTo(const Hit &hit);
    bool isOnCurrentCell(const Hit &hit) const;
    void click(const QPointF &position);
    void rightClick();
    void operateCell(const QPointF &inCell, bool entered, bool listWasOpen);
    Qt::CursorShape pointerFor(const Viewport::Target &target, const QPointF &position) const;

    Parts &m_parts;
    DataView &m_view;
    ColumnDrag m_drag;
    Hit m_pressed;
    std::optional<Hit> m_pressedButton;
    std::optional<int> m_selectionAnchor;
    int m_hoveredRow = 0;
    bool m_broughtFocus = false;
};

} // namespace dataview
