/*
 * Turns mouse events into cursor moves, operations on the current cell and calls to the view's
 * handlers. A left press starts a column drag or becomes a click, moving extends the drag or the
 * text selection, and the release finishes the drag or fires the button. What must last from press
 * to release is kept in m_pressed, m_pressedButton, m_selectionAnchor and m_drag, and forget()
 * drops it all. A handler may change the view under the mouse, so the generation is compared
 * before work goes on.
 */
#include "platform/ui/data_view/mouse.h"

#include "platform/report/band_painter.h"
#include "platform/report/row_look.h"
#include "platform/report/shapes.h"
#include "platform/ui/data_view/choices.h"
#include "platform/ui/data_view/decoration_painter.h"
#include "platform/ui/data_view/text_menu.h"

#include <QMouseEvent>
#include <QTextDocument>
#include <QToolTip>

namespace dataview {

// The middle of the pixel, so that the edge between two cells belongs to one of them.
Viewport::Target Mouse::targetAt(const QPointF &position) const
{
    return m_parts.viewport.targetAt(QPointF(position.toPoint()) + QPointF(0.5, 0.5));
}

void Mouse::forget()
{
    m_drag.cancel();
    m_pressed = {};
    m_pressedButton.reset();
    m_selectionAnchor.reset();
}

bool Mouse::isOnCurrentCell(const Hit &hit) const
{
    // Row 0 and an empty object are ruled out first, so that a hit on nothing cannot match a
    // cursor that is on no cell.
    return hit.row > 0 && hit.row == m_parts.editor.row() && !hit.object.isEmpty() &&
           hit.object == m_parts.editor.cell().column;
}

bool Mouse::moveCursorTo(const Hit &hit)
{
    // A hit outside the rows moves nothing but is no refusal, so the click still reaches the
    // view's handler.
    if (hit.row == 0)
        return true;
    // Clicking something that is no tab stop still changes the row; the empty name leaves the
    // column open.
    const bool isStop = m_parts.cursor.tabColumns(hit.row).contains(hit.object);
    return m_parts.cursor.moveTo(hit.row, isStop ? hit.object : QString());
}

void Mouse::press(const QMouseEvent &event)
{
    // Kept beyond this call: a header click that is no drag is reported from it on release, and
    // doubleClick() compares with it.
    m_pressed = targetAt(event.position()).hit;
    if (event.button() == Qt::RightButton) {
        rightClick();
    } else if (event.button() == Qt::LeftButton) {
        // On a grid's header only the release tells a click from a drag.
        if (m_pressed.kind != Element::Kind::Button && m_drag.begin(event.position()))
            m_parts.dropDown.close();
        else
            click(event.position());
    }
}

void Mouse::click(const QPointF &position)
{
    const Viewport::Target target = targetAt(position);
    const Hit &hit = target.hit;
    const int generation = m_parts.generation;
    // Both flags are worked out before the list is closed and the cursor moved, since afterwards
    // the clicked cell would be the current one and the list shut.
    const bool entered = std::exchange(m_broughtFocus, false) || !isOnCurrentCell(hit);
    const bool listWasOpen = m_parts.dropDown.isOpen() && isOnCurrentCell(hit);
    m_parts.dropDown.close();
    if (!moveCursorTo(hit) || generation != m_parts.generation)
        return;
    if (hit.kind == Element::Kind::Button) {
        // The button only looks pressed for now; onButtonClicked() waits for the release.
        m_pressedButton = hit;
        m_view.update();
    }
    m_view.onClicked(hit);
    m_parts.cursor.settle();
    // The handler may have moved the cursor, so the cell is checked again. The position goes on
    // relative to the cell: a click at (120, 45) in a box at (100, 40) is passed as (20, 5).
    if (generation == m_parts.generation && isOnCurrentCell(hit))
        operateCell(position - target.box.topLeft(), entered, listWasOpen);
}

// It never changes the row. A view whose handler brings a menu of its own is given Qt::NoContextMenu.
void Mouse::rightClick()
{
    const Hit hit = m_pressed;
    const int generation = m_parts.generation;
    // Otherwise the next left click would be taken for the one that brought the focus.
    m_broughtFocus = false;
    m_parts.dropDown.close();
    m_view.onRightClicked(hit);
    if (generation != m_parts.generation || m_view.contextMenuPolicy() != Qt::DefaultContextMenu ||
        hit.row != m_view.currentRow())
        return;
    if (moveCursorTo(hit) && isOnCurrentCell(hit) && takesText(m_parts.editor.element()->edit))
        popUpTextMenu(m_view, m_parts.editor, hit.position);
}

// The position is within the cell, since moving the cursor may have scrolled it.
void Mouse::operateCell(const QPointF &inCell, bool entered, bool listWasOpen)
{
    // Callers must have made sure that there is a current cell, as isOnCurrentCell() does.
    const Element &element = *m_parts.editor.element();
    const QRectF box = m_parts.cursor.cellBox();
    const QPointF position = box.topLeft() + inCell;
    if (element.edit.kind == EditStyle::Kind::CheckBox)
        return m_parts.toggleCheckBox();
    if (element.edit.kind == EditStyle::Kind::RadioButtons) {
        // The boxes are in the order of the codes, so the index of the box that was hit is the
        // index of its code. A click between the buttons chooses nothing.
        const QList<QRectF> buttons = BandPainter::radioBoxes(element, box);
        const auto button =
            std::ranges::find_if(buttons, [&](const QRectF &b) { return b.contains(position); });
        if (button != buttons.end())
            m_parts.chooseState(QString(element.edit.codes[button - buttons.begin()].data));
    } else if (hasList(element.edit) &&
               (!element.edit.allowEdit || shapes::arrowBox(box).contains(position))) {
        // The click has already closed the list, so without listWasOpen a click on an open list's
        // cell would open it again at once.
        if (!listWasOpen && !m_parts.dropDown.isOpen())
            m_parts.dropDown.toggle();
    } else if (!entered || m_parts.editor.isPending() || element.edit.multiLine) {
        EditorWidget &text = m_parts.editor.box();
        m_selectionAnchor = text.positionAt(position.toPoint());
        text.select(*m_selectionAnchor, *m_selectionAnchor);
    }
}

void Mouse::doubleClick(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton)
        return press(event);
    // The first click may have scrolled another row under the pointer.
    Hit hit = targetAt(event.position()).hit;
    // A second click at the same point belongs to the cell of the first, as long as its row is
    // still current.
    if (hit.position == m_pressed.position && m_pressed.row > 0 && m_pressed.row == m_view.currentRow())
        hit = m_pressed;
    const Element *element = m_view.object(hit.object);
    // Here the second click acts like any other press, so two quick clicks on a check box toggle
    // it twice. In other cells the double click selects the whole text.
    const bool countsEachClick = hit.band == Band::Header || hit.kind == Element::Kind::Button ||
                                 (isOnCurrentCell(hit) && element && !takesText(element->edit));
    const int generation = m_parts.generation;
    if (countsEachClick)
        press(event);
    else if (!moveCursorTo(hit))
        return;
    else if (isOnCurrentCell(hit))
        m_parts.editor.box().selectAll();
    if (generation == m_parts.generation)
        m_view.onDoubleClicked(hit);
}

Qt::CursorShape Mouse::pointerFor(const Viewport::Target &target, const QPointF &position) const
{
    if (m_drag.isOverEdge(position))
        return Qt::SplitHCursor;
    if (!target.element)
        return Qt::ArrowCursor;
    if (target.element->handPointer)
        return Qt::PointingHandCursor;
    // The text pointer appears only over the cell that can be typed in now, and not over its list
    // arrow, where a click opens the list.
    const bool onArrow = hasList(target.element->edit) && shapes::arrowBox(target.box).contains(position);
    return isOnCurrentCell(target.hit) && m_parts.editor.isTypeable() && !onArrow ? Qt::IBeamCursor
                                                                                  : Qt::ArrowCursor;
}

void Mouse::move(const QMouseEvent &event)
{
    // A window that a handler of the press opened has taken the release.
    if (!event.buttons() && (m_drag.isActive() || m_pressedButton || m_selectionAnchor)) {
        // Without this, moving the mouse with no button held would go on dragging or selecting.
        forget();
        m_view.update();
    }
    // During a drag neither the pointer shape nor the hovered row is updated, and the view's move
    // handler is not called.
    if (m_drag.isActive())
        return m_drag.moveTo(event.position());
    if (m_selectionAnchor) {
        EditorWidget &text = m_parts.editor.box();
        text.select(*m_selectionAnchor, text.positionAt(event.position().toPoint()));
    }
    const Viewport::Target target = targetAt(event.position());
    const Qt::CursorShape shape = pointerFor(target, event.position());
    if (shape == Qt::ArrowCursor)
        m_view.unsetCursor();
    else
        m_view.setCursor(shape);
    hover(target.hit.row);
    m_view.onMouseMoved(target.hit);
}

void Mouse::hover(int row)
{
    // The row is noted even when hovering is not shown, but only a visible change repaints.
    if (std::exchange(m_hoveredRow, row) != row && m_parts.decoration.hoveredRow)
        m_view.update();
}

void Mouse::release(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton)
        return;
    m_selectionAnchor.reset();
    m_broughtFocus = false;
    if (m_drag.isActive()) {
        // The drag is brought to the point of release before it ends. If finish() reports no drag,
        // the press was a plain click on the header.
        m_drag.moveTo(event.position());
        if (!m_drag.finish())
            m_view.onClicked(Hit(m_pressed));
    } else if (const std::optional<Hit> button = std::exchange(m_pressedButton, std::nullopt)) {
        m_view.update();
        const Hit hit = targetAt(event.position()).hit;
        if (hit.kind == button->kind && hit.object == button->object && hit.row == button->row)
            m_view.onButtonClicked(*button);
    }
}

void Mouse::showTip(const QHelpEvent &event)
{
    const Viewport::Target target = targetAt(event.pos());
    QString tip = target.element ? target.element->tip : QString();
    if (target.element) {
        const RowLook look(m_view, target.shownRow);
        const QString whole = look.text(*target.element);
        // Text that the cell cannot show as it is takes the place of the element's own tip.
        if (BandPainter::shownText(*target.element, look, target.box) != whole)
            tip = whole;
    }
    // Data that looks like markup is escaped, so that a value such as <b>x</b> appears literally
    // instead of in bold.
    const QString plain = Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip) : tip;
    const QWidget *tipWindow = shownDecoration(m_view).tipWindow;
    const QPoint where = tipWindow ? tipWindow->mapToGlobal(QPoint()) : event.globalPos();
    // The view's own tip steps in, unescaped, when there is nothing to tell about the cell. The
    // rectangle makes Qt hide the tip once the mouse leaves the cell.
    QToolTip::showText(where, tip.isEmpty() ? m_view.toolTip() : plain, &m_view, target.box.toAlignedRect());
}

} // namespace dataview
