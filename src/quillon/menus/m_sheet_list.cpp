#include "quillon/menus/m_sheet_list.h"

#include "platform/ui/events.h"
#include "sordin/menus/menu_table.h"

m_sheet_list::m_sheet_list() : Menu("m_sheet_list", "m_sheet_list1")
{
    const auto onPanel = [this](std::function<void(Window &)> command) {
        return [this, command](Menu &) {
            if (iw_parent)
                command(*iw_parent);
        };
    };
    const auto raisingOnPanel = [&](const QString &event) {
        return onPanel([event](Window &panel) { events::trigger(&panel, event); });
    };
    const auto closePanel = [](Window &panel) {
        panel.setFocus();
        panel.close();
    };
    constexpr auto off = MenuRow::State::HiddenAndDisabled;

    addItems(add("m_option", "option"), {
                                            {"m_autohide", "自动隐藏", raisingOnPanel("ue_autohide")},
                                            {"m_visible", "始终打开", raisingOnPanel("ue_visible")},
                                            {.name = "m_close",
                                             .text = "关闭",
                                             .action = raisingOnPanel("ue_move"),
                                             .toolbar = {"custom009!"}},
                                            {"m_hide", "立即隐藏", raisingOnPanel("ue_hide")},
                                            {.name = "m_little",
                                             .text = "最小化",
                                             .action = onPanel(&Window::showMinimized),
                                             .state = off,
                                             .toolbar = {"custom098!"}},
                                            {.name = "m_large",
                                             .text = "最大化",
                                             .action = onPanel(&Window::showMaximized),
                                             .state = off,
                                             .toolbar = {"custom099!"}},
                                            {.name = "m_closewindow",
                                             .text = "关闭",
                                             .action = onPanel(closePanel),
                                             .state = off,
                                             .toolbar = {.picture = "custom009!", .down = true}},
                                        });
}

m_sheet_list1::m_sheet_list1()
{
    name = "m_sheet_list1";
    look = menuLook;
    find("m_close")->toolbar.picture = "custom023!";
}
