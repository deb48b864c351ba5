/*
 * Drives the modal tips window by its buttons and keys and checks what it leaves in the ini file.
 * visit hands over an action for the next w_tips1 and then opens the window; the action ends by
 * closing it, and the stored keys are read after that. One visit passes its state to the next
 * through tips_num in the section app_env.
 */
#include "platform/core/ini.h"
#include "platform/ui/controls.h"
#include "quillon/controls/w_tips1.h"
#include "support/shop_test.h"

namespace {

class Tips1 : public ShopTest
{
protected:
    static void visit(std::function<void(w_tips1 &)> action)
    {
        widgets::inNextModal<w_tips1>(std::move(action));
        windows::open("w_tips1");
    }
    static QString stored(const QString &key) { return ini::read(context().gs_inipath, "app_env", key); }
    static void store(const QString &number)
    {
        ini::write(context().gs_inipath, "app_env", "tips_num", number);
    }
};

TEST_F(Tips1, opensOnTheFirstTipWithTheProductNamedAndTheBoxTicked)
{
    // Without the ini file neither key exists, so tip 1 and the ticked box are the defaults, and
    // closing writes both as 1.
    QFile::remove(context().gs_inipath);
    visit([](w_tips1 &tips) {
        EXPECT_EQ(tips.ii_num(), 1);
        EXPECT_EQ(tips.st_title->text(), "您的选择是明智的");
        EXPECT_EQ(tips.st_2->text(), "欢迎使用飞鹊送货单打印软件V1.01");
        EXPECT_TRUE(tips.st_tips->text().startsWith("　　谢谢您选择了［飞鹊送货单打印软件V1.01］，"));
        EXPECT_TRUE(tips.cbx_1->isChecked());
        EXPECT_EQ(tips.windowTitle(), "欢迎使用");
        widgets::screenshot(&tips, "tips1");
        widgets::clickButton(&tips, "退出");
    });
    EXPECT_EQ(stored("tips"), "1");
    EXPECT_EQ(stored("tips_num"), "1");
}

TEST_F(Tips1, bringsTheStoredNumberIntoTheRingOfNine)
{
    // The welcome window, which has three tips, stores its numbers in the same key.
    for (const auto &[text, number] :
         {std::pair("5", 5), {"2", 2}, {"0", 9}, {"abc", 9}, {"-3", 9}, {"", 9}, {"10", 1}, {"99", 1}}) {
        // Values below 1 open on tip 9 and so does text that is no number; values above 9 open on
        // tip 1. An empty value thus gives 9, unlike the missing file above, which gives 1.
        store(text);
        visit([number = number, text = text](w_tips1 &tips) {
            EXPECT_EQ(tips.ii_num(), number) << text;
            tips.close();
        });
    }
}

TEST_F(Tips1, pagesRoundByButtonsAndKeysAndRemembersWhereItWas)
{
    store("9");
    visit([](w_tips1 &tips) {
        widgets::clickButton(&tips, "下一个(N)");
        EXPECT_EQ(tips.ii_num(), 1);
        widgets::clickButton(&tips, "上一个(P)");
        EXPECT_EQ(tips.ii_num(), 9);
        // Nine steps through a ring of nine end where they began.
        for (int press = 0; press < 9; ++press)
            widgets::press(Qt::Key_PageDown);
        EXPECT_EQ(tips.ii_num(), 9);
        // Two steps back from 9 lead to tip 7, and the three Alt+P after them to tip 4, the number
        // stored on closing.
        widgets::press(Qt::Key_PageUp);
        widgets::press(Qt::Key_PageUp);
        EXPECT_EQ(tips.st_title->text(), "自定义报表功能");
        EXPECT_EQ(tips.st_tips->text(), "　　");
        widgets::press(Qt::Key_P, Qt::AltModifier);
        widgets::press(Qt::Key_P, Qt::AltModifier);
        widgets::press(Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(tips.st_title->text(), "丰富的图形功能");
        // Unticks the box, hence the stored 0 for tips; Escape stores both values just as the exit
        // button does.
        widgets::press(Qt::Key_A, Qt::AltModifier);
        widgets::press(Qt::Key_Escape);
    });
    EXPECT_EQ(stored("tips"), "0");
    EXPECT_EQ(stored("tips_num"), "4");
    visit([](w_tips1 &tips) {
        EXPECT_EQ(tips.ii_num(), 4);
        // The box is ticked on opening although tips was stored as 0.
        EXPECT_TRUE(tips.cbx_1->isChecked());
        tips.close();
    });
}

} // namespace
