/*
 * Filters the mouse events of a data view so that the left button drags one named object or its
 * right and lower edges. A press records a grip: the point, the edges under it and a copy of the
 * element. Moves with a button held apply the whole distance since the press to that copy, and a
 * release drops the grip. With no button held, a move only sets the resize pointer.
 */
#include "platform/ui/object_drag.h"

#include "platform/core/units.h"
#include "platform/ui/data_view.h"

#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace {

// Applies on both sides of an edge: a box whose right() is 99 is gripped by that edge from x = 97
// to 102.
constexpr int reach = 3;      // pixels
constexpr int leastSize = 48; // layout units: still large enough to be grabbed again

Qt::CursorShape resizePointer(Qt::Edges edges)
{
    if (edges == Qt::RightEdge)
        return Qt::SizeHorCursor;
    return edges == Qt::BottomEdge ? Qt::SizeVerCursor : Qt::SizeFDiagCursor;
}

} // namespace

ObjectDrag::ObjectDrag(DataView &view, const QString &name, Freedom freedom)
    : QObject(&view), m_view(view), m_name(name), m_freedom(freedom)
{
    view.installEventFilter(this);
}

bool ObjectDrag::eventFilter(QObject *, QEvent *event)
{
    const auto mouse = [event] { return static_cast<QMouseEvent *>(event); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press of another button replaces the grip with none, which ends a drag in progress and
        // leaves the press to the view.
        m_grip = mouse()->button() == Qt::LeftButton ? gripAt(mouse()->pos()) : std::nullopt;
        return m_grip.has_value();
    case QEvent::MouseMove:
        return move(*mouse());
    case QEvent::MouseButtonRelease:
        return std::exchange(m_grip, std::nullopt).has_value();
    default:
        return false;
    }
}

std::optional<ObjectDrag::Grip> ObjectDrag::gripAt(const QPoint &position) const
{
    const Element *element = m_view.object(m_name);
    if (!element || !element->visible || !m_view.isEnabled() || m_view.isPreview())
        return std::nullopt;
    const QRect box = units::toPixels(m_view.cellRect(0, m_name));
    if (!box.adjusted(-reach, -reach, reach, reach).contains(position))
        return std::nullopt;
    Qt::Edges edges;
    if (m_freedom == Freedom::MoveAndResize) {
        edges.setFlag(Qt::RightEdge, position.x() > box.right() - reach);
        edges.setFlag(Qt::BottomEdge, position.y() > box.bottom() - reach);
    }
    return Grip{position, edges, *m_view.object(m_name)};
}

bool ObjectDrag::move(const QMouseEvent &event)
{
    if (event.buttons()) {
        if (m_grip)
            dragTo(event.pos());
        return m_grip.has_value();
    }
    // Over the object's interior this returns false, so the view handles the move itself.
    const std::optional<Grip> offered = gripAt(event.pos());
    if (!offered || !offered->edges)
        return false;
    m_view.setCursor(resizePointer(offered->edges));
    return true;
}

// The object stays within the view's corner, where it can be reached again.
void ObjectDrag::dragTo(const QPoint &position)
{
    // Working from the copy rather than the current element keeps pixel rounding from adding up
    // over many moves.
    const Element &before = m_grip->before;
    const int across = units::fromPixelsX(position.x() - m_grip->position.x());
    const int down = units::fromPixelsY(position.y() - m_grip->position.y());
    Element &element = m_view.modify(m_name);
    if (m_grip->edges & Qt::RightEdge)
        element.width = std::max(leastSize, before.width + across);
    if (m_grip->edges & Qt::BottomEdge)
        element.height = std::max(leastSize, before.height + down);
    if (m_grip->edges)
        return;
    element.x = std::max(0, before.x + across);
    element.y = std::max(0, before.y + down);
    // The second point follows the clamped move, not the mouse: x = 30, x2 = 130 and across = -50
    // give x = 0 and x2 = 100.
    element.x2 = before.x2 + element.x - before.x;
    element.y2 = before.y2 + element.y - before.y;
}
