#pragma once

#include "support/scripted.h"
#include "support/shop.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

// The fixture of application tests: a signed-in Shop whose message boxes and outside programs are scripted.
class ShopTest : public testing::Test, public Shop
{
protected:
    ~ShopTest() override { widgets::destroyWindows(); }

    ScriptedDialogs dialogs;
    ScriptedDesktop desktop;
};
