/*
 * Adds titles, page numbers, print times, dates and rules to a list for printing.
 * addPrintDecoration() tries fixedDecoration() first, whose objects are named after their kind and
 * placed by the last column, the band height and earlier decorations. For other kinds
 * movableDecoration() makes an object with a stamped name, which the user can drag. The fixed ones
 * build on each other: t_date takes its y from t_mc, and t_page from t_date, so they must be added
 * in that order. An unknown kind adds nothing.
 */
#include "quillon/sheets/list/print_decorations.h"

#include "platform/core/clock.h"
#include "platform/ui/data_view.h"
#include "platform/ui/object_drag.h"

#include <QRandomGenerator>

namespace {

using Kind = Element::Kind;

const char *const printTime = "string(now(),'yyyy-mm-dd hh:mm')";
constexpr int lineOfText = 60;
constexpr int ruleLength = 2000;
constexpr int timeWidth = 560;

int heightOf(const Definition &definition, Band band)
{
    switch (band) {
    case Band::Header:
        return definition.headerHeight;
    case Band::Detail:
        return definition.detailHeight;
    case Band::Summary:
        return definition.summaryHeight;
    case Band::Footer:
        return definition.footerHeight;
    default:
        return 0;
    }
}

// Joins the time to the second with a random number from 1 to 10000, so that objects added within
// one second are unlikely to share a name.
QString stamped(const QString &prefix)
{
    return prefix + wallclock::now().toString("yyyyMMddHHmmss") +
           QString::number(QRandomGenerator::global()->bounded(1, 10001));
}

// The x of the box is not used; the element keeps its default x.
Element field(const QString &name, Band band, const QRect &box, const QString &expression)
{
    Element element{.kind = Kind::Computed, .name = name, .band = band, .expression = expression};
    element.y = box.y();
    element.width = box.width();
    element.height = box.height();
    return element;
}

Element onWhite(Element element, Alignment alignment)
{
    element.color = colors::windowText;
    element.background = colors::window;
    element.alignment = alignment;
    return element;
}

Element heading(const QString &name, const QRect &box, const QString &text, int points, int weight)
{
    // Built as a computed field without an expression, then turned into plain text.
    Element element = onWhite(field(name, Band::Foreground, box, {}), Alignment::Center);
    element.kind = Kind::Text;
    element.text = text;
    // Font heights in points are negative, so 16 points become -16.
    element.font.height = -points;
    element.font.weight = weight;
    return element;
}

Element rule(const QString &prefix, int x2, int y2, int penWidth)
{
    return {.kind = Kind::Line,
            .name = stamped(prefix),
            .band = Band::Foreground,
            .x2 = x2,
            .y2 = y2,
            .penWidth = penWidth,
            .handPointer = true};
}

std::optional<Element> fixedDecoration(const Definition &list, const QString &kind, const QString &text,
                                       const QString &lastColumn, Band band)
{
    const Element *last = list.element(lastColumn);
    // A last column at 1200 that is 300 wide gives 1500, and the title is then 1504 wide. A name
    // that the list does not have gives 0.
    const int right = last ? last->x + last->width : 0;
    const int bandHeight = heightOf(list, band);
    const auto bottomOf = [&](const char *name) {
        const Element *above = list.element(name);
        return above ? above->y + above->height : 0;
    };

    if (kind == "t_title")
        return heading(kind, {0, 0, right + 4, bandHeight + 4}, text, 16, 400);
    // In a band 200 high, t_mc lies at 100 - 80 = 20 and ends at 120. t_date then starts at 144
    // and ends at 204, and t_page starts at 220.
    if (kind == "t_mc")
        return heading(kind, {0, (bandHeight + 1) / 2 - 80, right + 4, 100}, text, 16, 700);
    if (kind == "t_date")
        return heading(kind, {0, bottomOf("t_mc") + 24, right + 4, lineOfText}, text, 9, 400);
    if (kind == "t_page") {
        // Ends 80 short of the last column's right edge, with the text aligned to that end.
        const QRect box(0, bottomOf("t_date") + 16, right - 80, lineOfText);
        return onWhite(field(kind, Band::Foreground, box, "'第 ' + page() + ' 页 共 ' + pageCount() + ' 页'"),
                       Alignment::Right);
    }
    if (kind == "t_printtime")
        return onWhite(field(kind, Band::Footer, {0, 0, timeWidth, lineOfText}, printTime),
                       Alignment::Center);
    return std::nullopt;
}

// These lie over all bands, so that they can be dragged anywhere and a grid takes none of them for a column.
std::optional<Element> movableDecoration(const QString &kind)
{
    // A rule starts at the origin and runs along one axis, so its other end coordinate is 0.
    if (kind == "lineh")
        return rule("lh_", ruleLength, 0, 1);
    if (kind == "linev")
        return rule("lv_", 0, ruleLength, 5);
    if (kind == "page")
        return field(stamped("t_"), Band::Foreground, {0, 0, timeWidth, lineOfText}, printTime);
    if (kind == "date") {
        Element date = field(stamped("d_"), Band::Foreground, {0, 0, 2000, 500}, "today()");
        date.format = "YYYY年M月D日";
        date.handPointer = true;
        return date;
    }
    return std::nullopt;
}

} // namespace

void addPrintDecoration(DataView &list, const QString &kind, const QString &text, const QString &lastColumn,
                        Band band)
{
    using enum ObjectDrag::Freedom;
    // Fixed decorations get no drag. A movable one gets it only once the list has accepted the
    // object, and a line can be moved but not resized.
    if (const auto fixed = fixedDecoration(list.definition(), kind, text, lastColumn, band))
        list.addObject(*fixed);
    else if (const auto movable = movableDecoration(kind); movable && list.addObject(*movable))
        new ObjectDrag(list, movable->name, movable->kind == Kind::Line ? Move : MoveAndResize);
}
