/*
 * Counts the living Switch objects and repaints all top-level windows when the first one appears
 * and when the last one goes.
 */
#include "platform/ui/decoration.h"

#include <QApplication>

namespace {

int switchesOn = 0;

void repaintAll()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        window->update();
}

} // namespace

Decoration::Switch::Switch()
{
    if (++switchesOn == 1)
        repaintAll();
}

Decoration::Switch::~Switch()
{
    if (--switchesOn == 0)
        repaintAll();
}

bool Decoration::Switch::isOn()
{
    return switchesOn > 0;
}
