/*
 * Compares the data menu with a written outline, then clicks its way through it in a window that
 * notes every event it hears, and at last works a toolbar built from the menu. The list of event
 * names serves twice: the window registers a handler for each name, and the click test expects the
 * names back in that order. The toolbar test goes through one window step by step, so its later
 * checks rest on the buttons added and disabled by the earlier ones.
 */
#include "sordin/menus/m_data_operate.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/events.h"
#include "sordin/menus/w_test1.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"
#include "support/toolbar.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

using namespace widgets;

namespace {

// The order is that of a walk through the menu, with ue_toolbar_set in front because the menu's
// own click raises it. An event that is not listed here gets no handler and so is not heard, which
// means that a new command needs its event added at its place in the walk.
const QStringList windowEvents = {
    "ue_toolbar_set",  "ue_pagesetup",     "ue_preview",       "ue_print",           "ue_closewindow",
    "ue_add_record",   "ue_del_record",    "ue_browse_record", "ue_refresh_record",  "ue_first_record",
    "ue_prior_record", "ue_next_record",   "ue_last_record",   "ue_search_record",   "ue_filter_record",
    "ue_sort_record",  "ue_statusbar_set", "ue_top50_record",  "ue_top200_record",   "ue_top1000_record",
    "ue_all_record",   "ue_user_define",   "ue_save_curr_def", "ue_restore_default", "ue_field_show"};

// A window that holds the menu and notes the events that reach it.
class Holder : public Window
{
public:
    Holder()
    {
        setMenu(std::make_unique<m_data_operate>());
        // The handler keeps its own copy of the name, and heard grows in the order in which the
        // events arrive.
        for (const QString &name : windowEvents)
            events::add(this, name, [this, name] { heard << name; });
    }
    QStringList heard;
};

// "✓" marks a checked item, "[keys]" a shortcut, and two blanks a level.
QStringList outline(const Menu &menu, const QString &indent = {})
{
    QStringList lines;
    for (const auto &item : menu.items()) {
        // An item's text can carry a part after a tab; only the part before it goes into the
        // outline, as the shortcut is read from the item itself.
        QString line = indent + (item->checked ? "✓" : "") + item->text.section('\t', 0, 0);
        if (!item->shortcut.isEmpty())
            line += " [" + item->shortcut.toString() + "]";
        // The children follow directly after their parent, so the lines read from top to bottom
        // like the opened menu.
        lines << line << outline(*item, indent + "  ");
    }
    return lines;
}

TEST(DataOperationMenu, HasItsFourSubmenusInOrder)
{
    const m_data_operate menu;
    EXPECT_EQ(outline(menu), (QStringList{"文件(&F)",
                                          "  页面设置(&S)",
                                          "  打印预览(&P)",
                                          "  打印(&D)",
                                          "  -",
                                          "  关闭本窗口(&C)",
                                          "记录(&R)",
                                          "  添加记录(&A)",
                                          "  删除记录(&D)",
                                          "  浏览记录 [Ctrl+B]",
                                          "  刷新记录(&R)",
                                          "  -",
                                          "  第一条记录(&F)",
                                          "  上一条记录(&P)",
                                          "  下一条记录(&N)",
                                          "  最后一条记录(&L)",
                                          "  -",
                                          "  定位记录(&S)...",
                                          "  过滤记录(&G)...",
                                          "  排序记录(&S)...",
                                          "显示(S)",
                                          "  ✓工具栏(&T)",
                                          "  ✓状态栏(&U)",
                                          "  -",
                                          "  ✓前50条 [Ctrl+5]",
                                          "  前200条 [Ctrl+2]",
                                          "  前1000条 [Ctrl+1]",
                                          "  全部记录(&v)",
                                          "  -",
                                          "  显示设置(&w)",
                                          "    自定义及设置(&X)",
                                          "    保存当前状态(&Y)",
                                          "    恢复默认状态(&Z)",
                                          "  字段(&F)",
                                          "帮助(&H)",
                                          "  帮助主题(&Z) [F1]"}));
    // Top-level items count from 0, so this is the help text of 记录(&R).
    EXPECT_EQ(menu.items()[1]->help, "对数据进行添加,删除等操作");
}

TEST(DataOperationMenu, EachCommandRaisesItsEventOnTheWindowAndNothingElse)
{
    Holder *window = open(std::make_unique<Holder>());
    Menu &menu = *window->menu();
    // The menu itself is clicked before its items, which puts the first ue_toolbar_set at the head
    // of what is heard.
    menu.click();
    // The walk has to be a std::function, since a plain lambda cannot call itself by name. It
    // clicks an item before that item's children, and it clicks submenu titles and separators too,
    // so the comparison also shows that these raise none of the listed events.
    std::function<void(Menu &)> clickAll = [&](Menu &parent) {
        for (const auto &item : parent.items()) {
            item->click();
            clickAll(*item);
        }
    };
    clickAll(menu);
    QStringList expected = windowEvents;
    expected.insert(windowEvents.indexOf("ue_statusbar_set"), "ue_toolbar_set"); // the item, after the menu
    EXPECT_EQ(window->heard, expected);
    // By now each item has been clicked once, the three row limits and 全部记录 among them, and there
    // are still three ticks, as many as at the start.
    EXPECT_EQ(outline(menu).filter("✓").size(), 3);

    // Without this the events of the walk would still stand in front of those raised by the keys.
    window->heard.clear();
    focus(window);
    // Ctrl+3 and Ctrl+4 belong to no item, and F1 belongs to 帮助主题; none of the three may add an
    // event, so four names are expected from seven key presses.
    for (const Qt::Key key : {Qt::Key_B, Qt::Key_5, Qt::Key_2, Qt::Key_1, Qt::Key_3, Qt::Key_4})
        press(key, Qt::ControlModifier);
    press(Qt::Key_F1);
    EXPECT_EQ(window->heard,
              (QStringList{"ue_browse_record", "ue_top50_record", "ue_top200_record", "ue_top1000_record"}));
}

TEST(ToolbarTestWindow, BuildsItsToolbarFromTheMenuAndDisablesByPosition)
{
    w_test1 *window = open(std::make_unique<w_test1>());
    screenshot(window, "w_test1");
    // Separators count as objects: 15 buttons and 3 separators make 18. In the captions below, a
    // separator is the empty place between two bars.
    EXPECT_EQ(window->dw_toolbar->il_objnum(), 18);
    EXPECT_EQ(toolbar::captions(*window->dw_toolbar),
              "预览|打印||添加|删除|浏览|刷新||首条|上条|下条|末条|定位|过滤|排序|字段||关闭");
    EXPECT_EQ(window->dw_toolbar->textMode(), qvx_vo_toolbar::CaptionBelow);
    EXPECT_EQ(window->dw_1->il_objnum(), 0);

    // The buttons are disabled by their position in the bar: 打印 is the second object and 删除 the
    // fifth, where the separator in third place counts as well. 预览, the first, stays enabled.
    click(window->cb_1);
    EXPECT_FALSE(toolbar::isEnabled(*window->dw_toolbar, "打印"));
    EXPECT_FALSE(toolbar::isEnabled(*window->dw_toolbar, "删除"));
    EXPECT_TRUE(toolbar::isEnabled(*window->dw_toolbar, "预览"));

    // Each click on cb_2 adds one more 保存 to the lower bar, which was empty until now.
    click(window->cb_2);
    click(window->cb_2);
    EXPECT_EQ(toolbar::captions(*window->dw_1), "保存|保存");
    // The earlier click on cb_1 found no buttons here and has no effect on buttons that are added
    // later.
    EXPECT_TRUE(toolbar::isEnabled(*window->dw_1, "保存"));
    click(window->cb_1);
    // Both buttons have the same caption, so they are looked up by position, counted from 1. In
    // this bar the first one is disabled and the second is not.
    EXPECT_FALSE(window->dw_1->of_getobj(1)->ib_enabled);
    EXPECT_TRUE(window->dw_1->of_getobj(2)->ib_enabled);

    // The window has none of the events, so these do nothing.
    toolbar::click(*window->dw_toolbar, "字段");
    toolbar::click(*window->dw_1, "保存");
    screenshot(window, "w_test1_disabled");
    EXPECT_TRUE(window->isOpen());
}

} // namespace
