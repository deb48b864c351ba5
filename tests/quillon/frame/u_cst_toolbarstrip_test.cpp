/*
 * Checks the toolbar strip through what a user would see: the text reported for a clicked button,
 * the size of a button and the colour of the strip. The constructor fills the strip and shows the
 * window before any test measures it, and the tests compare sizes and colours with earlier ones
 * instead of fixed values.
 */
#include "platform/ui/geometry.h"
#include "platform/ui/window.h"
#include "quillon/frame/u_cst_toolbarstrip.h"
#include "support/widgets.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

class ToolbarStrip : public ::testing::Test
{
protected:
    ToolbarStrip()
    {
        strip = units::make<u_cst_toolbarstrip>({0, 0, 2670, 128}, &window);
        strip->of_additem("增加", "add.png", "增加");
        strip->of_addseparator();
        strip->of_additem("关闭", "close2.png");
        units::resize(&window, 2670, 128);
        widgets::show(&window);
    }
    QSize added() const { return strip->button("增加")->size(); }
    // One pixel near the top right corner stands for the theme's colour.
    QRgb topColour() const { return strip->grab().toImage().pixel(strip->width() - 2, 1); }

    Window window;
    u_cst_toolbarstrip *strip;
};

TEST_F(ToolbarStrip, ReportsTheTextOfTheButtonClicked)
{
    QStringList clicked;
    strip->ue_buttonclicked.extend([&](const QString &text) { clicked << text; });
    widgets::clickButton(&window, "关闭");
    widgets::clickButton(&window, "增加");
    EXPECT_EQ(clicked, (QStringList{"关闭", "增加"}));
}

TEST_F(ToolbarStrip, SizeStyleTextAndThemeChangeTheButtons)
{
    const QSize small = added();
    strip->of_setsize(24);
    const QSize large = added();
    // Size 24 makes the button 8 pixels wider, which fits a starting size of 16.
    EXPECT_EQ(large.width() - small.width(), 8);
    strip->of_displaytext(false);
    EXPECT_LE(added().width(), large.width() - 20);
    strip->of_displaytext(true);
    strip->of_setstyle(u_cst_toolbarstrip::TextBelow);
    EXPECT_LT(added().width(), large.width());
    // Going back to the style from the start has to restore the exact size.
    strip->of_setstyle(u_cst_toolbarstrip::TextBeside);
    EXPECT_EQ(added(), large);

    const QRgb blue = topColour();
    strip->of_settheme("silver");
    const QRgb silver = topColour();
    // An unknown name keeps silver and does not fall back to blue; "Blue" then brings back the
    // starting colour despite its capital letter.
    strip->of_settheme("unknown");
    EXPECT_EQ(topColour(), silver);
    EXPECT_NE(silver, blue);
    strip->of_settheme("Blue");
    EXPECT_EQ(topColour(), blue);
    widgets::screenshot(strip, "toolbar_strip");
}

} // namespace
