/*
 * Drives the tips window through its own widgets and checks the result in what it shows and in the
 * ini file. Each test hands its steps to a shared helper, which runs them inside the modal window.
 * Settings that the window reads, the stored tip number and the role, are therefore put in place
 * before it opens, and the saved values are read after it has closed.
 */
#include "platform/core/ini.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls.h"
#include "support/shop_test.h"
#include "tabrel/main_window/w_tips.h"

namespace {

class Tips : public ShopTest
{
protected:
    static void visit(std::function<void(w_tips &)> action)
    {
        // Registered before the open, since the action runs while the window is up; each one ends
        // by closing it.
        widgets::inNextModal<w_tips>(std::move(action));
        windows::open("w_tips");
    }
    static QString step(const w_tips &tips) { return tips.st_title->text().left(3); }
    static QString stored(const QString &key) { return ini::read(context().gs_inipath, "app_env", key); }
};

TEST_F(Tips, opensOnTheStoredTipBroughtIntoRange)
{
    // With three tips, 7 lies past the end and gives the first, while 0 and the non-number x give
    // the third.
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
        // From the first tip: back to 3, Alt+N round to 1, then on to 2, the number expected in
        // the ini below.
        widgets::clickButton(&tips, "上一个(P)");
        widgets::press(Qt::Key_N, Qt::AltModifier);
        widgets::clickButton(&tips, "下一个(N)");
        widgets::click(tips.cbx_1);
        widgets::clickButton(&tips, "关闭");
    });
    EXPECT_EQ(stored("tips_num"), "2");
    EXPECT_EQ(stored("tips"), "0");
}

// The title is the window's 9-point face, plain and underlined; the text a sans face of the same size.
TEST_F(Tips, theTipIsInTheSmallFaces)
{
    visit([](w_tips &tips) {
        const QFont small = fonts::standard(9);
        const QFont title = tips.st_title->font();
        EXPECT_EQ(std::tuple(title.pixelSize(), title.bold(), title.underline()),
                  std::tuple(small.pixelSize(), false, true));
        const QFont text = tips.st_tips->font();
        EXPECT_EQ(std::tuple(text.pixelSize(), text.bold()), std::tuple(small.pixelSize(), false));
        // QFontInfo names the face really used, which differs from the requested one where that is
        // not installed.
        const QString face = QFontInfo(text).family();
        EXPECT_TRUE(face == "Arial" || face == QFontInfo(small).family()) << face.toStdString();
        tips.close();
    });
}

TEST_F(Tips, onlyTheAdministratorReachesTheMenuManager)
{
    // "0000" comes last, so the menu manager it opens cannot be found in the round for "4".
    for (const QString role : {"4", "0000"}) {
        context().gs_roleid = role;
        visit([&](w_tips &tips) {
            EXPECT_EQ(tips.cb_menu->isVisible(), role == "0000");
            // click() also works on a hidden button, so role "4" must open nothing even then.
            tips.cb_menu->click();
            EXPECT_EQ(windows::find("w_menu_manager") != nullptr, role == "0000");
            tips.close();
        });
    }
}

} // namespace
