/*
 * Paints one band per call in a fixed order: the background, the elements in the order of the
 * definition, then the grid lines over them. paintElement() asks a RowLook for what the row makes
 * of an element and hands it on by kind. It also sets the painter's font and pen, which the field
 * methods rely on and partly read back. Places come from box(), so clipping, painting and header
 * rules agree, and the column edges of a grid are worked out once in the constructor.
 */
#include "platform/report/band_painter.h"

#include "platform/core/units.h"
#include "platform/report/fonts.h"
#include "platform/report/row_look.h"
#include "platform/report/shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// In pixels; paintGridLines() also takes it as the least height that counts as a heading above the
// titles.
constexpr qreal labelGap = 4;
// A gray level as qGray() gives it, from 0 to 255: highlights darker than this get white text.
constexpr int palestUnderWhite = 160;
constexpr qreal fadedOpacity = 0.35;

// Group bands and the foreground have no colour of their own here and come out transparent.
PerRow<ColorCode> bandColor(const Definition &definition, Band band)
{
    switch (band) {
    case Band::Header:
        return definition.headerColor;
    case Band::Detail:
        return definition.detailColor;
    case Band::Summary:
        return definition.summaryColor;
    case Band::Footer:
        return definition.footerColor;
    default:
        return colors::transparent;
    }
}

QRectF markAt(qreal left, const QRectF &box)
{
    return {left, box.center().y() - shapes::markSize / 2, shapes::markSize, shapes::markSize};
}

// Keeps the full height of the box, and ends at its right edge however little is left beside the
// mark.
QRectF labelBeside(const QRectF &mark, const QRectF &box)
{
    return {QPointF(mark.right() + labelGap, box.top()), box.bottomRight()};
}

} // namespace

// For a number the data is turned into the value's own type first, so the two are compared as
// numbers and not by their spelling; other values are compared as text.
bool matchesCode(const Value &value, const QString &data)
{
    return value.isNumber() ? Value(data).convertedTo(value.type()) == value : value.toText() == data;
}

// The pointers lead into definition.elements, so they hold only as long as that list is not
// changed.
std::vector<const Element *> gridColumns(const Definition &definition)
{
    std::vector<const Element *> columns;
    if (definition.style != Definition::Style::Grid)
        return columns;
    for (const Element &element : definition.elements) {
        const bool isField = element.kind != Element::Kind::Line && element.kind != Element::Kind::Rectangle;
        // An element with a visibility expression counts even if its plain value is hidden: the
        // expression may show it in some rows, and the columns must be the same for all rows.
        const bool shown = element.visible.value || !element.visible.expression.isEmpty();
        if (isField && shown && element.band == Band::Detail && element.width > 0)
            columns.push_back(&element);
    }
    // Stable, so columns that start at the same x keep the order of the definition.
    std::ranges::stable_sort(columns, {}, &Element::x);
    return columns;
}

// The edges are the left side of the first column and the right side of each one: columns at 10
// and 60 with widths 50 and 40 give 10, 60, 100. They are in the definition's units, not pixels,
// and stay empty for other styles, which is how the rest of the class tells a grid.
BandPainter::BandPainter(QPainter &painter, const RowStore &store, Options options)
    : m_painter(painter), m_store(store), m_definition(store.definition()), m_options(std::move(options))
{
    const std::vector<const Element *> columns = gridColumns(m_definition);
    if (!columns.empty())
        m_columnEdges.push_back(columns.front()->x);
    for (const Element *column : columns)
        m_columnEdges.push_back(column->x + column->width);
}

// A line may run leftwards or upwards, so its width or height can be negative until normalized()
// turns it round: from x 30 to x2 10 becomes a box that starts at 10. The direction is lost by
// that, so paintLine() goes back to the element's own numbers for it. Other elements with a
// negative size count as empty.
QRectF BandPainter::box(const Element &element, const QPointF &origin)
{
    const bool isLine = element.kind == Element::Kind::Line;
    const int width = isLine ? element.x2 - element.x : std::max(0, element.width);
    const int height = isLine ? element.y2 - element.y : std::max(0, element.height);
    return QRectF(element.x / units::perPixelX, element.y / units::perPixelY, width / units::perPixelX,
                  height / units::perPixelY)
        .normalized()
        .translated(origin);
}

qreal BandPainter::padding(const Definition &definition, const Element &element)
{
    if (definition.style == Definition::Style::Grid || element.border != Border::None)
        return 4;
    return element.kind == Element::Kind::Column ? 2 : 0;
}

Qt::Alignment BandPainter::alignment(const Element &element)
{
    if (element.alignment == Alignment::Center)
        return Qt::AlignHCenter;
    return element.alignment == Alignment::Right ? Qt::AlignRight : Qt::AlignLeft;
}

QString BandPainter::shownText(const Element &element, const RowLook &look, const QRectF &box)
{
    QString text = look.text(element);
    // Measured against the whole box without padding, since paintText() gives up the padding
    // before it cuts anything.
    if (QFontMetricsF(look.font(element)).horizontalAdvance(text) > box.width() && look.showsNumber(element))
        text = tooWide;
    return text;
}

// Gives one part per code, in the order of the codes, and an empty list when there are none. Three
// codes in a box 90 wide but too low to stack get parts 30 wide at offsets 0, 30 and 60.
QList<QRectF> BandPainter::radioBoxes(const Element &element, const QRectF &box)
{
    const qsizetype count = element.edit.codes.size();
    const bool stacked = box.height() >= count * (shapes::markSize + 3);
    QList<QRectF> boxes;
    for (qsizetype i = 0; i < count; ++i) {
        const qreal width = stacked ? box.width() : box.width() / count;
        const qreal height = stacked ? box.height() / count : box.height();
        const QPointF offset = stacked ? QPointF(0, i * height) : QPointF(i * width, 0);
        boxes.append(QRectF(box.topLeft() + offset, QSizeF(width, height)));
    }
    return boxes;
}

void BandPainter::paint(const BandRef &band, const QRectF &area,
                        const std::function<bool(const Element &)> &wanted)
{
    // bandHeight() gives 0 for the foreground, which would otherwise be skipped with the bands
    // that have no height.
    if (band.band != Band::Foreground && bandHeight(m_definition, band.band, band.group) <= 0)
        return;
    QRectF filled = area;
    // The width counts from the band's left side, so the margin before the first column is filled
    // too. On screen the bands other than the detail keep the full width of `area`.
    if (!m_columnEdges.empty() && !(m_options.interactive && band.band != Band::Detail))
        filled.setWidth(m_columnEdges.back() / units::perPixelX);
    paintBackground(band, filled);

    const QRectF clip = m_painter.hasClipping() ? m_painter.clipBoundingRect() : QRectF();
    for (const Element &element : m_definition.elements) {
        if (!band.holds(element) || (wanted && !wanted(element)))
            continue;
        // The margin of 2 is needed for horizontal and vertical lines: their box has no height or
        // no width, and such a rectangle intersects nothing. It also keeps ink that reaches
        // slightly over a box.
        if (!clip.isNull() && !clip.intersects(box(element, area.topLeft()).adjusted(-2, -2, 2, 2)))
            continue;
        // Asked for each element, because a line of the Across style holds several rows.
        const int row = band.rowOf(element);
        paintElement(element, row, area.topLeft(), isHighlighted(band, row));
    }
    // Last, because the backgrounds of the cells would cover the lines.
    if (!m_columnEdges.empty() && band.band != Band::Foreground)
        paintGridLines(band, filled);
}

void BandPainter::paintObject(const BandRef &band, const Element &element, const QPointF &origin)
{
    paintElement(element, band.rowOf(element), origin, false);
}

bool BandPainter::isHighlighted(const BandRef &band, int row) const
{
    return m_options.interactive && band.band == Band::Detail && m_store.isHighlighted(row);
}

QColor BandPainter::highlightColor() const
{
    return m_options.highlightColor ? colors::toColor(*m_options.highlightColor) : shapes::accent;
}

bool BandPainter::isPressed(const Element &button, int row) const
{
    // A button without a name must not match, or it would look pressed whenever pressedButton is
    // empty. Outside the detail band the name alone decides.
    return !button.name.isEmpty() && button.name == m_options.pressedButton &&
           (button.band != Band::Detail || row == m_options.pressedRow);
}

void BandPainter::paintBackground(const BandRef &band, const QRectF &area)
{
    // With several rows on a line, a highlight across the band would take in rows that are not
    // highlighted; there only the elements of the row are coloured, in paintElement().
    const bool wholeLine = rowsPerLine(m_definition) == 1 && isHighlighted(band, band.row);
    const RowLook look(m_store, band.row);
    const QColor color = wholeLine ? highlightColor() : look.color(bandColor(m_definition, band.band));
    if (color.alpha() > 0)
        m_painter.fillRect(area, color);
}

void BandPainter::paintGridLines(const BandRef &band, const QRectF &area)
{
    const ColorCode code = m_options.gridLineColor.value_or(m_definition.gridLineColor);
    if (code == colors::transparent)
        return;
    const QColor color = colors::toColor(code);
    shapes::horizontalRule(m_painter, area.left(), area.right(), area.bottom(), color);

    // A header may hold a report's heading above its titles, which no line should cross.
    qreal top = area.top();
    if (band.band == Band::Header) {
        top = area.bottom();
        // A column's title is the header element named after it with "_t". The highest title sets
        // where the lines begin: in a header from 0 to 60 with titles at 36, the upper rule is
        // drawn at 37 and the upright ones start at 36.
        for (const Element *column : gridColumns(m_definition)) {
            const Element *title = m_definition.element(column->name + "_t");
            if (title && title->band == Band::Header)
                top = std::min(top, box(*title, area.topLeft()).top());
        }
        // Titles less than labelGap below the band's top leave no room for a heading, so the lines
        // take in the whole header.
        if (top < area.top() + labelGap)
            top = area.top();
        // On screen the upper rule is drawn only below a heading; a header that starts with its
        // titles goes without.
        if (!m_options.interactive || top > area.top())
            shapes::horizontalRule(m_painter, area.left(), area.right(), top + 1, color);
    } else if (band.band == Band::Footer) {
        shapes::horizontalRule(m_painter, area.left(), area.right(), top + 1, color);
    }
    // The remaining bands are not divided into columns.
    if (band.band != Band::Header && band.band != Band::Detail)
        return;
    for (const int edge : m_columnEdges)
        shapes::verticalRule(m_painter, area.left() + edge / units::perPixelX, top, area.bottom(), color);
}

void BandPainter::paintElement(const Element &element, int row, const QPointF &origin, bool highlighted)
{
    const RowLook look(m_store, row);
    if (!look.isVisible(element))
        return;
    const QRectF area = box(element, origin);
    const QColor color = look.color(element.color);
    // Lines and buttons leave before the background is filled, so they are never highlighted.
    if (element.kind == Element::Kind::Line)
        return paintLine(element, origin, color);
    if (element.kind == Element::Kind::Button)
        return paintButton(element, look, area, isPressed(element, row));

    // The highlight takes the place of the element's own background, which would otherwise cover
    // the highlighted band.
    const QColor background = highlighted ? highlightColor() : look.color(element.background);
    if (element.kind == Element::Kind::Rectangle && element.border == Border::Raised)
        return shapes::card(m_painter, area, color, background);
    if (background.alpha() > 0)
        m_painter.fillRect(area, background);
    if (element.kind == Element::Kind::Rectangle)
        return shapes::frame(m_painter, area, color);
    if (element.kind == Element::Kind::Picture) {
        m_painter.setOpacity(look.isProtected(element) ? fadedOpacity : 1);
        shapes::picture(m_painter, area, look.picture(element));
        // Back to full strength at once, so that the border and the elements that follow are not
        // faded.
        m_painter.setOpacity(1);
    } else {
        m_painter.setFont(look.font(element));
        // White on a dark highlight only: dark blue (0, 0, 128) has gray 20 and gets white text,
        // pale yellow (255, 255, 160) has 240 and keeps the element's colour.
        m_painter.setPen(highlighted && qGray(background.rgb()) < palestUnderWhite ? QColor(Qt::white)
                                                                                   : color);
        paintField(element, look, area);
    }
    shapes::border(m_painter, area, element.border);
}

void BandPainter::paintLine(const Element &element, const QPointF &origin, const QColor &color)
{
    const QRectF area = box(element, origin);
    // A line along any edge of its band stays inside it, where no clip or later band hides it.
    // A pen that is given is never thinner than a pixel of the device: on paper a fine line stays fine.
    const QTransform &scale = m_painter.deviceTransform();
    // Without a pen width the line is one pixel thick. Otherwise the width is converted to pixels
    // and raised to one device pixel if need be: at a scale of 2 the least is 0.5.
    const auto thickness = [&](qreal perPixel, qreal deviceScale) {
        if (element.penWidth <= 0)
            return 1.0;
        return std::max(element.penWidth / perPixel, 1 / std::max(std::abs(deviceScale), 1e-6));
    };
    // A horizontal line is thick in the y direction and a vertical one in x, so each takes the
    // units and scale of its own axis.
    const qreal across = thickness(units::perPixelY, scale.m22()),
                upright = thickness(units::perPixelX, scale.m11());
    // In a band that starts at 100, a line at its top with thickness 1 is moved to 101; one
    // further inside stays where it is.
    const qreal x = std::max(area.left(), origin.x() + upright),
                y = std::max(area.top(), origin.y() + across);
    if (element.y == element.y2)
        return shapes::horizontalRule(m_painter, area.left(), area.right(), y, color, across);
    if (element.x == element.x2)
        return shapes::verticalRule(m_painter, x, area.top(), area.bottom(), color, upright);
    // True from top left to bottom right, whichever end comes first: (0,0) to (10,10) and back are
    // both falling, while (0,10) to (10,0) rises and is drawn between the other two corners.
    const bool falling = (element.x < element.x2) == (element.y < element.y2);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(element.penWidth > 0 ? QPen(color, (across + upright) / 2) : QPen(color));
    m_painter.drawLine(falling ? QLineF(area.topLeft(), area.bottomRight())
                               : QLineF(area.bottomLeft(), area.topRight()));
    m_painter.restore();
}

void BandPainter::paintButton(const Element &element, const RowLook &look, const QRectF &box, bool pressed)
{
    if (!m_options.interactive)
        return;
    shapes::buttonFace(m_painter, box, pressed);
    // The picture appears only on a button without text.
    if (element.text.isEmpty())
        shapes::picture(m_painter, box.adjusted(2, 2, -2, -2), element.picture);
    m_painter.setFont(look.font(element));
    m_painter.setPen(look.color(element.color));
    m_painter.drawText(box, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip, element.text);
}

void BandPainter::paintField(const Element &element, const RowLook &look, QRectF box)
{
    using Kind = EditStyle::Kind;
    // Edit styles belong to columns; any other field is shown as plain text.
    const Kind style = element.kind == Element::Kind::Column ? element.edit.kind : Kind::Edit;
    if (style == Kind::CheckBox)
        return paintCheckBox(element, look.item(element), box);
    if (style == Kind::RadioButtons)
        return paintRadioButtons(element, look.item(element), box);
    const bool hasList = style == Kind::CodeList || style == Kind::DropDown;
    if (hasList && element.edit.alwaysShowArrow && m_options.interactive) {
        const QRectF arrow = shapes::arrowBox(box);
        shapes::dropDownArrow(m_painter, arrow, m_painter.pen().color());
        // Narrowed before shownText() measures, so a number that would run under the arrow shows
        // as `tooWide`. `box` is passed by value for this.
        box.setRight(arrow.left());
    }
    paintText(element, shownText(element, look, box), box);
}

void BandPainter::paintText(const Element &element, const QString &text, const QRectF &box)
{
    if (text.isEmpty())
        return;
    const QFont font = m_painter.font();
    const bool multiLine = element.kind == Element::Kind::Column && element.edit.multiLine;
    // Text wraps only where two lines fit; a multi-line column in a lower box is treated as a
    // single line.
    const bool roomForTwo = box.height() >= 2 * fonts::lineHeight(font);
    qreal gap = padding(m_definition, element);
    int flags = alignment(element);
    QRectF inner = box;
    if (multiLine && roomForTwo) {
        flags |= int(Qt::TextWordWrap) | int(m_options.centresParagraphs ? Qt::AlignVCenter : Qt::AlignTop);
        inner.adjust(0, gap, 0, 0);
    } else if (const qreal spare = box.width() - QFontMetricsF(font).horizontalAdvance(text); spare >= 0) {
        // In a box 50 wide, text of 46 leaves 4 to spare, so a padding of 4 shrinks to 2 on each
        // side.
        gap = std::min(gap, spare / 2); // the padding gives way before the text does
    } else if (roomForTwo && element.kind != Element::Kind::Column) {
        flags |= int(Qt::TextWordWrap);
    }
    fonts::drawText(m_painter, inner.adjusted(gap, 0, -gap, 0), text, flags);
}

void BandPainter::paintCheckBox(const Element &element, const Value &value, const QRectF &box)
{
    const QString &label = element.edit.label;
    // Without a label the mark stands in the middle of the box, otherwise at its left side after
    // the padding.
    const qreal left = label.isEmpty() ? box.center().x() - shapes::markSize / 2
                                       : box.left() + padding(m_definition, element);
    const QRectF mark = markAt(left, box);
    shapes::checkBox(m_painter, mark, matchesCode(value, element.edit.on));
    fonts::drawText(m_painter, labelBeside(mark, box), label);
}

void BandPainter::paintRadioButtons(const Element &element, const Value &value, const QRectF &box)
{
    const QList<QRectF> parts = radioBoxes(element, box);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // radioBoxes() makes exactly one part per code, so the index serves both lists. A value
        // that matches no code leaves all buttons unmarked.
        const EditStyle::Code &code = element.edit.codes[i];
        const QRectF mark = markAt(parts[i].left() + padding(m_definition, element), parts[i]);
        shapes::radioButton(m_painter, mark, matchesCode(value, code.data));
        fonts::drawText(m_painter, labelBeside(mark, parts[i]), code.display);
    }
}
