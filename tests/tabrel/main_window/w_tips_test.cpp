#include "platform/core/ini.h"
#include "platform/ui/controls.h"
#include "support/shop_test.h"
#include "tabrel/main_window/w_tips.h"

namespace {

class Tips : public ShopTest
{
protected:
    static void visit(std::function<void(w_tips &)> action)
    {
        widgets::inNextModal<w_tips>(std::move(action));
        windows::open("w_tips");
    }
    static QString step(const w_tips &tips) { return tips.st_title->text().left(3); }
    static QString stored(const QString &key) { return ini::read(context().gs_inipath, "app_env", key); }
};

TEST_F(Tips, opensOnTheStoredTipBroughtIntoRange)
{
    for (const auto &entry : {std::pair("2", "第二步"), {"7", "第一步"}, {"0", "第三步"}, {"x", "第三步"}}) {
        ini::write(context().gs_inipath, "app_env", "tips_num", entry.first);
        visit([&](w_tips &tips) {
            EXPECT_EQ(step(tips), entry.second) << entry.first;
            widgets::screenshot(&tips, "tips");
            widgets::clickButton(&tips, "退出");
        });
    }
}

TEST_F(Tips, pagesRoundAndRemembersTheTipAndTheChoice)
{
    visit([](w_tips &tips) {
        widgets::press(Qt::Key_PageUp);
        EXPECT_EQ(step(tips), "第三步");
        widgets::press(Qt::Key_PageDown);
        EXPECT_EQ(step(tips), "第一步");
        widgets::clickButton(&tips, "上一个(P)");
        widgets::press(Qt::Key_N, Qt::AltModifier);
        widgets::clickButton(&tips, "下一个(N)");
        widgets::click(tips.cbx_1);
        widgets::clickButton(&tips, "关闭");
    });
    EXPECT_EQ(stored("tips_num"), "2");
    EXPECT_EQ(stored("tips"), "0");
}

TEST_F(Tips, onlyTheAdministratorReachesTheMenuManager)
{
    for (const QString role : {"4", "0000"}) {
        context().gs_roleid = role;
        visit([&](w_tips &tips) {
            EXPECT_EQ(tips.cb_menu->isVisible(), role == "0000");
            tips.cb_menu->click();
            EXPECT_EQ(windows::find("w_menu_manager") != nullptr, role == "0000");
            tips.close();
        });
    }
}

} // namespace
