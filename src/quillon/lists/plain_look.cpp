/*
 * Rewrites a list's own definition in place, and keeps none of the former values for putting back.
 * removeColors() sets the bands and then goes through the objects one by one, so that it can
 * report progress; flatten() makes a single pass over the objects. Both use whiten() for
 * backgrounds.
 */
#include "quillon/lists/plain_look.h"

#include "platform/data/row_store.h"

namespace plain_look {
namespace {

// A transparent object stays so, or it would cover the lines under it.
void whiten(Element &element)
{
    element.background =
        element.background.value == colors::transparent ? colors::transparent : colors::white;
}

// Kinds that hold no text get the colours too, but keep their border.
void makeBlackOnWhite(Element &element)
{
    using enum Element::Kind;
    element.color = colors::black;
    whiten(element);
    const bool holdsText = element.kind == Column || element.kind == Computed || element.kind == Text;
    if (holdsText && element.border != Border::Box && element.border != Border::Underline)
        element.border = Border::None;
}

} // namespace

void removeColors(RowStore &list, Hidden hidden, const std::function<void(int)> &progress)
{
    Definition &bands = list.modifyDefinition();
    bands.detailColor = bands.headerColor = bands.summaryColor = bands.footerColor = colors::white;
    bands.background = colors::white;

    const int count = int(bands.elements.size());
    for (int index = 0; index < count; ++index) {
        // Asked for each time, as showing the progress may paint the list.
        Element &element = list.modifyDefinition().elements[index];
        if (element.visible.expression.isEmpty()) {
            if (element.visible)
                makeBlackOnWhite(element);
            else if (hidden == Hidden::Collapse)
                element.x = element.y = element.width = 0;
        }
        // Skipped objects count too, so with 40 objects the last call is progress(40).
        if (progress)
            progress(index + 1);
    }
}

void flatten(RowStore &list)
{
    for (Element &element : list.modifyDefinition().elements) {
        // Unlike removeColors(), this also changes objects whose visibility is an expression; only
        // plainly hidden ones are passed over.
        if (!element.visible && element.visible.expression.isEmpty())
            continue;
        element.border = Border::None;
        whiten(element);
        if (element.edit.kind == EditStyle::Kind::DropDown)
            element.edit.alwaysShowArrow = false;
        if (element.edit.kind == EditStyle::Kind::CheckBox)
            element.visible = false;
    }
}

} // namespace plain_look
