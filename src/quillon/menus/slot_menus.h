#pragma once

#include "platform/ui/menu.h"

// The placeholder items of the main menu. One that is given a function id as its tag, shown and enabled
// hands that id to the classic frame's launcher.

constexpr size_t slotsPerMenu = 20;

void addSlotItem(Menu &menu, const QString &name);
void addSlotMenus(Menu &bar);
