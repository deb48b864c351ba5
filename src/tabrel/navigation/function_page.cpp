/*
 * Shows a function page scaled to its room, greys what the role may not use and frames the card
 * under the pointer. m_design keeps the definition as it was set, and the live one is scaled from
 * it. Resizing changes only sizes, positions and font heights, so the colours from markGrants
 * survive it. A pointer hit goes through functionAt to an id and on to frameCard, which gets 0
 * when the pointer leaves.
 */
#include "tabrel/navigation/function_page.h"

#include "platform/ui/geometry.h"
#include "platform/ui/look.h"

namespace {

// The room that the pages are drawn for, their margins included.
constexpr QSizeF designSize(3640, 1760);
constexpr auto disarmed = "000000";
constexpr ColorCode grantedColor = colors::rgb(0, 0, 255);
constexpr ColorCode deniedColor = colors::rgb(128, 128, 128);
constexpr int smallestFont = 9;

void disarm(Element &element)
{
    // Reads as 0 in functionAt, so a disarmed object no longer stands for a function, while
    // m_design still holds its id.
    element.tag = disarmed;
    element.handPointer = false;
    element.protect = true;
    if (element.kind == Element::Kind::Rectangle)
        element.background = colors::transparent;
    else if (element.kind == Element::Kind::Text && element.text.trimmed().isEmpty())
        element.visible = false;
    else if (element.kind == Element::Kind::Text)
        element.color = deniedColor;
}

void scale(Element &element, const Element &design, double across, double down)
{
    for (const auto part : {&Element::x, &Element::x2, &Element::width})
        element.*part = qRound(design.*part * across);
    for (const auto part : {&Element::y, &Element::y2, &Element::height})
        element.*part = qRound(design.*part * down);
    // Font heights are points with a minus sign here. A 12 point text at 0.6 comes to 7.2, rounds
    // to 7 and is raised to 9, which gives -9.
    const double points = -design.font.height.value * std::min(across, down);
    element.font.height = -std::max(smallestFont, qRound(points));
}

} // namespace

FunctionPage::FunctionPage(QWidget *parent) : DataView(parent)
{
    setDefinition("d_sys_function");
}

void FunctionPage::definitionChanged()
{
    // Has to be copied before fit(), which scales from it each time; scaling the live values again
    // would pile up.
    m_design = definition();
    m_framed = 0;
    fit();
}

void FunctionPage::resizeEvent(QResizeEvent *)
{
    fit();
}

// Below the lower limits the texts would no longer fit, so the page scrolls instead.
void FunctionPage::fit()
{
    const QSize room = units::geometry(this).size();
    const double across = std::clamp(room.width() / designSize.width(), 0.6, 1.6);
    // The page grows taller than designed only as its width grows too: across 0.8 keeps the limit
    // at 1.0, across 1.5 raises it to 1.65.
    const double down = std::clamp(room.height() / designSize.height(), 0.8, std::max(1.0, across * 1.1));
    Definition &page = modifyDefinition();
    page.headerHeight = qRound(m_design.headerHeight * down);
    page.detailHeight = qRound(m_design.detailHeight * down);
    for (const Element &design : m_design.elements)
        scale(modify(design.name), design, across, down);
}

void FunctionPage::markGrants(const RowStore &granted)
{
    for (Element &element : modifyDefinition().elements) {
        if (element.tag.size() < 2)
            continue;
        if (granted.findValue("funcid", element.tag.toLongLong()) < 1)
            disarm(element);
        else if (element.kind == Element::Kind::Text)
            element.color = grantedColor;
    }
}

bool FunctionPage::offers(qint64 funcid) const
{
    const std::vector<Element> &elements = definition().elements;
    return std::ranges::find(elements, QString::number(funcid), &Element::tag) != elements.end();
}

qint64 FunctionPage::functionAt(const Hit &hit) const
{
    const bool standsForOne = hit.kind == Element::Kind::Text || hit.kind == Element::Kind::Picture;
    return standsForOne ? object(hit.object)->tag.toLongLong() : 0;
}

void FunctionPage::mouseMoved(const Hit &hit)
{
    frameCard(functionAt(hit));
}

void FunctionPage::leaveEvent(QEvent *)
{
    frameCard(0);
}

void FunctionPage::frameCard(qint64 funcid)
{
    if (std::exchange(m_framed, funcid) == funcid)
        return;
    for (const Element &design : m_design.elements) {
        const bool framed = funcid != 0 && design.tag.toLongLong() == funcid;
        // disarm changes a rectangle's background but not its color, so going back to the design's
        // color undoes no mark.
        if (design.kind == Element::Kind::Rectangle)
            modify(design.name).color = framed ? PerRow(colors::fromColor(look::accent)) : design.color;
    }
}
