#pragma once

#include "platform/ui/data_view/viewport.h"

namespace dataview {

// Resizing and moving the columns of a grid by their headers. Positions are pixels within the view.
class ColumnDrag
{
public:
    ColumnDrag(DataView &view, Viewport &viewport) : m_view(view), m_viewport(viewport) {}

    bool isOverEdge(const QPointF &position) const;
    // False when the press is not on the header of a grid's column.
    bool begin(const QPointF &position);
    bool isActive() const { return !m_column.isEmpty(); }
    void moveTo(const QPointF &position);
    // False when the mouse never moved far enough, so that it was a click.
    bool finish();
    void cancel() { m_column.clear(); }

    // Where the dragged column would be dropped.
    std::optional<qreal> dropMark() const;

private:
    qreal toView(int x) const;
    const Element *columnEndingAt(const QPointF &position) const;
    const Element *columnAt(qreal x) const;
    bool isInHeader(const QPointF &position) const;
    void drop();

    DataView &m_view;
    Viewport &m_viewport;
    QString m_column;
    bool m_resizing = false;
    bool m_dragged = false;
    int m_startWidth = 0;
    qreal m_startX = 0;
    qreal m_x = 0;
};

} // namespace dataview
