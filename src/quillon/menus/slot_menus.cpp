#include "quillon/menus/slot_menus.h"

#include "platform/ui/events.h"
#include "platform/ui/window.h"
#include "sordin/menus/menu_table.h"

namespace {

constexpr auto off = MenuRow::State::HiddenAndDisabled;

// A slot menu's items are named `leading`, then by a run of numbers, and `last` if that is given.
struct SlotMenu {
    const char *name;
    const char *tag;
    QStringList leading;
    int firstNumber;
    const char *last = nullptr;
    MenuRow::State state = off;
};

const SlotMenu slotMenus[] = {
    {"m_库存管理", "11", {}, 1, "m_sub_190"},
    {"m_配送管理", "", {}, 20, "m_sub_191"},
    {"m_会员管理", "13", {}, 39},
    {"m_前台管理", "14", {}, 63, "m_sub_192"},
    {"m_数据查询", "15", {"m_sub_00"}, 82},
    {"m_决策分析", "16", {"m_61", "m_62"}, 101, "m_sub_193"},
    {"m_厨打设置", "17", {"m_60"}, 118},
    {"m_系统管理", "19", {"m_59"}, 137},
    {"m_0", "", {}, 157, "m_sub_194"},
    {"m_156", "", {}, 176, nullptr, MenuRow::State::Shown},
};

QStringList itemNames(const SlotMenu &slot)
{
    QStringList names = slot.leading;
    for (int number = slot.firstNumber; names.size() < qsizetype(slotsPerMenu); ++number)
        names << QString("m_%1").arg(number);
    if (slot.last)
        names.last() = slot.last;
    return names;
}

void launchInClassicFrame(Menu &item)
{
    events::trigger(windows::find("w_frame"), "of_select_function", item.tag);
}

} // namespace

void addSlotItem(Menu &menu, const QString &name)
{
    addItem(menu, {name, QString("sub_%1").arg(menu.items().size()), launchInClassicFrame, off});
}

void addSlotMenus(Menu &bar)
{
    for (const SlotMenu &slot : slotMenus) {
        Menu &menu = addItem(bar, {.name = slot.name, .state = slot.state, .tag = slot.tag});
        for (const QString &name : itemNames(slot))
            addSlotItem(menu, name);
    }
}
