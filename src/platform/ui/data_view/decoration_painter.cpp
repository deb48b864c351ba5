/*
 * Draws what surrounds and underlies a grid's bands: titles and column spans above, row numbers at
 * the left, colors behind the rows. decorationMargins() works out the pixels to set aside, and the
 * painting fills the strips between the view's contents and the viewport's area. Both sides
 * measure through heightOf(), so a change there moves layout and painting together. The decoration
 * is read through shownDecoration(), so switching it off removes margins and paint alike.
 */
#include "platform/ui/data_view/decoration_painter.h"

#include "platform/report/band_painter.h"
#include "platform/report/fonts.h"
#include "platform/report/shapes.h"
#include "platform/ui/look.h"

#include <QPainter>

namespace dataview {
namespace {

constexpr QColor marginFace{234, 240, 248};
constexpr int textPadding = 6;

QFont fontOf(const Decoration::Title &title)
{
    // The size goes over negated, and a title of 0 points still gets -1.
    return fonts::font(title.face, -std::max(1, title.points));
}

int heightOf(const Decoration::Title &title)
{
    // The set height is a minimum: with a text line of 16 pixels, a height of 10 becomes 22, while
    // 40 stays 40.
    return std::max(title.height, fonts::lineHeight(fontOf(title)) + textPadding);
}

int spansHeight(const Decoration &decoration)
{
    // The spans share one strip, so the tallest sets its height; without spans it takes no room.
    int height = 0;
    for (const Decoration::Span &span : decoration.spans)
        height = std::max(height, heightOf(span.title));
    return height;
}

void paintCaption(QPainter &painter, const QRectF &box, const QString &text, const QFont &font)
{
    painter.setFont(font);
    painter.setPen(Qt::black);
    fonts::drawText(painter, box, text, Qt::AlignHCenter);
    // Rules go to the bottom and right alone, so that neighbouring captions share a line.
    shapes::horizontalRule(painter, box.left(), box.right(), box.bottom(), look::line);
    shapes::verticalRule(painter, box.right(), box.top(), box.bottom(), look::line);
}

void paintSpans(QPainter &painter, const DataView &view, const Viewport &viewport, const QRect &strip)
{
    // Keeps a span whose columns reach past the strip from painting over the line numbers.
    painter.setClipRect(strip);
    const QPointF origin = viewport.fixedBand(Band::Header).area.topLeft();
    for (const Decoration::Span &span : shownDecoration(view).spans) {
        // The union also covers gaps: visible columns at 0-50 and 100-150 give one caption from 0
        // to 150. Hidden columns and unknown names add nothing.
        QRectF covered;
        for (const QString &name : span.columns) {
            if (const Element *column = view.object(name); column && column->visible.value)
                covered |= BandPainter::box(*column, origin);
        }
        if (covered.isEmpty())
            continue;
        const QRectF box(covered.left(), strip.top(), covered.width(), strip.height());
        // The left edge needs its own rule, as paintCaption() draws none there.
        shapes::verticalRule(painter, box.left(), box.top(), box.bottom(), look::line);
        paintCaption(painter, box, span.title.text, fontOf(span.title));
    }
}

void paintLineNumbers(QPainter &painter, const Viewport &viewport, const QRect &strip)
{
    painter.setClipRect(strip);
    for (const Viewport::PlacedBand &placed : viewport.bodyBands()) {
        const QRectF box(strip.left(), placed.area.top(), strip.width(), placed.area.height());
        if (placed.band.band == Band::Detail)
            paintCaption(painter, box, QString::number(placed.band.row), fonts::standard());
    }
}

} // namespace

const Decoration &shownDecoration(const DataView &view)
{
    // Static, because the function returns a reference that must outlive the call.
    static const Decoration none;
    return Decoration::Switch::isOn() ? view.decoration() : none;
}

QMargins decorationMargins(const DataView &view)
{
    const Decoration &decoration = shownDecoration(view);
    QMargins margins(0, spansHeight(decoration), 0, 0);
    for (const Decoration::Title &title : decoration.titles)
        margins.setTop(margins.top() + heightOf(title));
    if (decoration.lineNumbers) {
        // Measuring at least "99" keeps the margin's width steady until the view has 100 rows.
        const QString widest = QString::number(std::max(99, view.rowCount()));
        margins.setLeft(fonts::textSize(fonts::standard(), widest).width() + 2 * textPadding);
    }
    return margins;
}

void paintRowColors(QPainter &painter, const DataView &view, const Viewport &viewport, int hoveredRow)
{
    const Decoration &decoration = shownDecoration(view);
    if (!decoration.evenRows && !decoration.hoveredRow)
        return;
    for (const auto &[band, area] : viewport.bodyBands()) {
        if (band.band != Band::Detail)
            continue;
        // The hover color comes first, so an even row under the pointer is not filled with the
        // even color.
        if (decoration.hoveredRow && band.row == hoveredRow)
            painter.fillRect(area, colors::toColor(*decoration.hoveredRow));
        else if (decoration.evenRows && band.row % 2 == 0)
            painter.fillRect(area, colors::toColor(*decoration.evenRows));
    }
}

void paintDecorationMargins(QPainter &painter, const DataView &view, const Viewport &viewport)
{
    const QRect inside = view.contentsRect();
    const QRect area = viewport.area();
    if (area.topLeft() == inside.topLeft())
        return;
    const QRect above(inside.left(), inside.top(), inside.width(), area.top() - inside.top());
    const QRect beside(inside.left(), inside.top(), area.left() - inside.left(), inside.height());
    painter.setClipRect(inside);
    painter.fillRect(above, marginFace);
    painter.fillRect(beside, marginFace);

    // Titles stack downwards from here; what is left between the last one and the viewport's area
    // becomes the span strip.
    int y = above.top();
    for (const Decoration::Title &title : shownDecoration(view).titles) {
        paintCaption(painter, QRectF(above.left(), y, above.width(), heightOf(title)), title.text,
                     fontOf(title));
        y += heightOf(title);
    }
    paintSpans(painter, view, viewport, {area.left(), y, area.width(), area.top() - y});
    // Without line numbers there is no strip at the left. The numbers are held to the body's
    // height, clear of the header.
    if (!beside.isEmpty())
        paintLineNumbers(painter, viewport,
                         {beside.left(), viewport.body().top(), beside.width(), viewport.body().height()});
}

} // namespace dataview
