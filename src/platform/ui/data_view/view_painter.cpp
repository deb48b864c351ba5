/*
 * Paints a data view in layers: background, border and decoration margins first, then the
 * scrolling body with its cursor marks, then the fixed bands, and last the mark of a dragged
 * column. Geometry comes from the viewport, colours from the shown decoration or the defaults
 * here, and the pressed button and hovered row from the mouse. The clip is set anew for each
 * layer, so the order of the steps decides what covers what.
 */
#include "platform/ui/data_view/view_painter.h"

#include "platform/core/units.h"
#include "platform/report/band_painter.h"
#include "platform/report/shapes.h"
#include "platform/ui/data_view/choices.h"
#include "platform/ui/data_view/decoration_painter.h"
#include "platform/ui/data_view/mouse.h"

#include <QPainter>

namespace dataview {
namespace {

const QColor borderColor(0xb4, 0xc0, 0xd0);
// Nearly transparent, since it is laid over the bands already painted.
const QColor currentRowTint(0x2f, 0x74, 0xc9, 26);
const QColor arrowFace(0xe6, 0xef, 0xfb);

QColor colorOr(std::optional<ColorCode> chosen, const QColor &usual)
{
    return chosen ? colors::toColor(*chosen) : usual;
}

// Not in a list to choose from, where the tint would pass for a highlight.
void paintCurrentRow(QPainter &painter, const Parts &parts)
{
    const DataView &view = parts.view;
    if (view.definition().style != Definition::Style::Grid || view.definition().readOnly)
        return;
    // The line box reaches to the right edge of the view; the tint ends with the content, whose
    // width is in layout units.
    QRectF line = parts.viewport.lineBox(view.currentRow());
    line.setWidth(contentWidth(view.definition()) / units::perPixelX);
    painter.fillRect(line, currentRowTint);
}

void paintRowIndicator(QPainter &painter, const Parts &parts)
{
    // Empty when the current row is outside 1 to the row count.
    const QRectF line = parts.viewport.lineBox(parts.view.currentRow());
    if (line.isEmpty())
        return;
    // Starts from the visible area's left edge and not from the line's, which moves away when
    // scrolled sideways.
    const QPointF base(parts.viewport.area().left(), line.center().y());
    const QPointF corners[] = {base - QPointF(0, 5), base + QPointF(4, 0), base + QPointF(0, 5)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shapes::accent.darker(150));
    painter.drawPolygon(corners, 3);
    painter.restore();
}

void paintCurrentCell(QPainter &painter, const Parts &parts)
{
    const Element *element = parts.editor.element();
    if (!element)
        return;
    const QRect box = parts.cursor.cellBox();
    if (hasList(element->edit)) {
        const QRectF arrow = shapes::arrowBox(box);
        painter.fillRect(arrow, parts.dropDown.isOpen() ? arrowFace.darker(108) : arrowFace);
        shapes::dropDownArrow(painter, arrow, shapes::accent.darker(130));
    }
    shapes::frame(painter, box, colorOr(shownDecoration(parts.view).currentCell, shapes::accent));
}

void paintCursor(QPainter &painter, const Parts &parts)
{
    if (parts.view.hasFocus())
        paintCurrentRow(painter, parts);
    // Unlike the tint, the indicator does not depend on focus; the cell frame below also stays
    // without focus while the editor has something pending.
    if (parts.showsRowIndicator)
        paintRowIndicator(painter, parts);
    if (parts.view.hasFocus() || parts.editor.isPending())
        paintCurrentCell(painter, parts);
}

// A read that failed is not a list without rows, and must not look like one; rows kept through it are not
// known to be what the database holds.
void paintUnreadNote(QPainter &painter, const DataView &view, const QRect &body)
{
    if (!view.isUnread())
        return;
    painter.save();
    painter.setFont(view.font());
    painter.setPen(QColor(0x80, 0x80, 0x80));
    const int line = painter.fontMetrics().height();
    // With no rows the note may wrap over the empty body; with rows it is kept to the bottom right
    // corner.
    if (view.rowCount() == 0)
        painter.drawText(body.adjusted(line, line, -line, -line),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, "无法从数据库读取数据");
    else
        painter.drawText(body.adjusted(line, 0, -line, -line / 2), Qt::AlignRight | Qt::AlignBottom,
                         "无法从数据库重新读取，显示的是以前的数据");
    painter.restore();
}

BandPainter::Options bandOptions(const Decoration &decoration, const Mouse &mouse)
{
    const Hit button = mouse.pressedButton().value_or(Hit());
    return {.interactive = !decoration.asPrinted,
            .pressedButton = button.object,
            .pressedRow = button.row,
            .gridLineColor = decoration.gridLines,
            .highlightColor = decoration.highlightedRows,
            .centresParagraphs = decoration.centresParagraphs};
}

} // namespace

void paintView(const Parts &parts, const Mouse &mouse, const QRect &dirty)
{
    DataView &view = parts.view;
    const Viewport &viewport = parts.viewport;
    const Decoration &decoration = shownDecoration(view);
    QPainter painter(&view);
    const ColorCode background = decoration.background.value_or(view.definition().background);
    // A transparent background leaves what already lies beneath the view.
    if (background != colors::transparent)
        painter.fillRect(viewport.area(), colors::toColor(background));
    if (view.frameWidth() > 0)
        shapes::frame(painter, view.rect(), colorOr(decoration.border, borderColor));
    // The margins lie outside the viewport's area, so they must be painted before the first
    // clipTo, which would cut them off.
    paintDecorationMargins(painter, view, viewport);

    BandPainter bands(painter, view, bandOptions(decoration, mouse));
    const auto clipTo = [&](const QRect &area) {
        // Replaces the clip of the layer before; false means that nothing of the area needs
        // painting.
        const QRect clip = area & viewport.area() & dirty;
        painter.setClipRect(clip);
        return !clip.isEmpty();
    };
    if (clipTo(viewport.body())) {
        // Row colours go under the bands, the cursor marks over them, and the unread note over
        // both.
        paintRowColors(painter, view, viewport, mouse.hoveredRow());
        for (const Viewport::PlacedBand &placed : viewport.bodyBands())
            bands.paint(placed.band, placed.area);
        if (!decoration.asPrinted)
            paintCursor(painter, parts);
        paintUnreadNote(painter, view, viewport.body());
    }
    // Painted after the body with the foreground last, so that it covers the other bands;
    // Viewport::targetAt asks the foreground first to match.
    for (const Band band : {Band::Header, Band::Footer, Band::Foreground}) {
        const Viewport::PlacedBand placed = viewport.fixedBand(band);
        if (clipTo(placed.area.toRect()))
            bands.paint(placed.band, placed.area);
    }
    // The clip is still that of the last band, so it is widened to the whole area for a mark two
    // pixels wide, centred on the drop position.
    if (const std::optional<qreal> x = mouse.columnDrag().dropMark(); x && clipTo(viewport.area()))
        painter.fillRect(QRectF(*x - 1, 0, 2, view.height()), shapes::accent);
}

} // namespace dataview
