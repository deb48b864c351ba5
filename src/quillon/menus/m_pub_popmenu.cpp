#include "quillon/menus/m_pub_popmenu.h"

#include "platform/ui/events.h"
#include "sordin/menus/menu_table.h"

m_pub_popmenu::m_pub_popmenu() : Menu("m_pub_popmenu", "m_pub_popmenu")
{
    const auto favouriteLine = [this](const QString &name, const QString &text, const QString &request) {
        return MenuRow{.name = name,
                       .text = text,
                       .action = [this, request](Menu &) { events::trigger(iw_parent, "wf_cygn", request); },
                       .state = MenuRow::State::HiddenAndDisabled,
                       .tag = text,
                       .help = text};
    };

    look = menuLook;
    m_cygn = &add("m_cygn", "常用功能");
    m_add = &addItem(*m_cygn, favouriteLine("m_add", "添加到常用功能列表", "add"));
    m_addbill = &addItem(*m_cygn, {.name = "m_addbill",
                                   .text = "导入票据",
                                   .action = [this](Menu &) { events::trigger(iw_parent, "wf_addbill"); },
                                   .state = MenuRow::State::Hidden,
                                   .toolbar = {.visible = false}});
    m_del = &addItem(*m_cygn, favouriteLine("m_del", "从常用功能列表中删除", "del"));
}
