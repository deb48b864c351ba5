/*
 * Stores a maker's notice and site as settings, opens the about window and checks the shown text
 * and the address that its link opens.
 */
#include "platform/core/settings.h"
#include "platform/ui/controls/link.h"
#include "support/shop_test.h"
#include "tabrel/main_window/w_about.h"

namespace {

using About = ShopTest;

TEST_F(About, showsTheMakerOfTheSettingsAndOpensItsSite)
{
    ASSERT_TRUE((Setting{"maker", "notice"}.set("版权所有 2026 某某公司")));
    ASSERT_TRUE((Setting{"maker", "web_site"}.set("https://example.com/")));
    // Registered before windows::open, which returns only after Escape has closed the modal
    // window.
    widgets::inNextModal<w_about>([](w_about &about) {
        EXPECT_EQ(about.st_1->text(), context().gs_appname);
        EXPECT_EQ(about.st_3->text(), "版权所有 2026 某某公司");
        widgets::screenshot(&about, "about");
        widgets::click(about.shl_1);
        widgets::press(Qt::Key_Escape);
    });
    windows::open("w_about");
    EXPECT_EQ(desktop.opened, QList{QUrl("https://example.com/")});
}

} // namespace
