/*
 * Builds the popup once, in the constructor, with commands that each raise a named event on one of
 * two targets. The targets are set later through of_setparent() and may change between uses of the
 * same menu.
 */
#include "quillon/trees/m_tvdw.h"

#include "platform/ui/events.h"
#include "sordin/menus/menu_table.h"

m_tvdw::m_tvdw() : Menu("m_tvdw", "m_tvfromdw")
{
    // The target is captured by reference, so a command reads the member when it is clicked. A
    // copy would keep the null pointer of construction time, before of_setparent() has run.
    const auto raisingOn = [](const QPointer<QObject> &target, const QString &event) {
        return [&target, event](Menu &) { events::trigger(target, event); };
    };
    constexpr auto hidden = MenuRow::State::Hidden;

    look = menuLook;
    addItems(add("m_viewitem", "tvMENU"),
             {
                 {"m_insertsub", "增加子项", raisingOn(iw_parent, "ue_new"), hidden},
                 {"m_insert", "增加本项", raisingOn(iw_parent, "ue_insert"), hidden},
                 {"m_delete", "删除本项", raisingOn(iw_parent, "ue_delete"), hidden},
                 {"m_line1", "-", {}, hidden},
                 {"m_expandall", "全部展开", raisingOn(itv_parent, "ue_expandall"), hidden},
                 {"m_collapseitem", "全部收起", raisingOn(itv_parent, "ue_collapseitem"), hidden},
                 {"m_line2", "-", {}, hidden},
                 {"m_refash", "刷新", raisingOn(itv_parent, "ue_refresh")},
             });
}

void m_tvdw::of_setparent(QObject *atv_parent, QObject *aw_parent)
{
    if (atv_parent)
        itv_parent = atv_parent;
    if (aw_parent)
        iw_parent = aw_parent;
}
