/*
 * Builds a row of command buttons from one table and sends each click as a named event to the
 * widget given at construction. A button in m_buttons has the same index as its row in commands,
 * and the lookups, the enabling and the tab order rest on that. The positions in the table hold
 * until wf_ini() lays the bar out anew; wf_setenable() then changes single buttons without moving
 * them.
 */
#include "quillon/controls/uo_res_tool.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"

namespace {

constexpr int usualWidth = 343;
constexpr int buttonHeight = 92;

bool names(const QString &letters, char letter)
{
    // The table's letters are all capitals, so a small letter in the host's text selects nothing.
    return letters.contains(QChar(letter), Qt::CaseSensitive);
}

} // namespace

// A new row needs its letter in placementOrder too, or wf_ini() would neither place nor hide its
// button. The size 15 also stands in the type of m_buttons and of the sorted copy in the
// constructor.
const std::array<uo_res_tool::Command, 15> uo_res_tool::commands{{
    {"cb_txsz", 'F', "图形设置&F", "图形设置", "Custom066!", "图形设置", 4873, 0, 384, 110, "ue_phset"},
    {"cb_photo", 'T', "图形分析&T", "图形分析", "Custom073!", "图形分析", 4489, 0, 384, 110, "ue_ph"},
    {"cb_all", 'B', "全选&B", "选择所有", "Custom032!", "选择所有", 4160, 4, 0, 110, "ue_all"},
    {"cb_ok", 'O', "确认&O", "", "Custom038!", "确认", 3813, 4, 0, 100, "ue_ok"},
    {"cb_retrieve", 'G', "检索&G", "检索数据", "Retrieve!", "检索数据", 0, 0, 0, 30, "ue_retrieve"},
    {"cb_querymode", 'Q', "查询条件&Q", "设置查询条件", "Search!", "设置查询条件", 347, 0, 329, 40,
     "ue_toquerymode"},
    {"cb_save", 'S', "保存&S", "保存数据", "Save!", "保存数据", 709, 0, 0, 50, "ue_save"},
    {"cb_new", 'A', "增加&A", "增加数据", "Insert!", "增加数据", 1056, 0, 0, 20, "ue_rowappend"},
    {"cb_import", 'I', "导入(I)", "导入数据", "Import5!", "导入数据", 2103, 0, 0, 60, "ue_import"},
    {"cb_del", 'D', "删除&D", "", "Custom082!", "删除数据", 1399, 0, 0, 70, "ue_rowdelete"},
    {"cb_sort", 'R', "排序&R", "", "Sort!", "排序", 1746, 0, 0, 80, "ue_sort"},
    {"cb_export", 'E', "导出&E", "导出数据", "Export5!", "导出数据", 2446, 0, 0, 90, "ue_export"},
    {"cb_prn_pre", 'V', "预览&V", "", "Preview!", "打印预览", 2793, 0, 0, 100, "ue_printpreview"},
    {"cb_print", 'P', "打印&P", "打印窗口", "print!", "打印窗口", 3141, 0, 0, 100, "ue_print"},
    {"cb_close", 'C', "关闭&C", "关闭窗口", "exit!", "关闭窗口", 3488, 0, 0, 100, "ue_close"},
}};

uo_res_tool::uo_res_tool(QWidget *parent) : QWidget(parent), iw_parent(parent)
{
    units::resize(this, 5243, 100);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command &command = commands[i];
        auto *button = units::make<Button>(
            {command.x, command.y, command.width > 0 ? command.width : usualWidth, buttonHeight}, this,
            QString(command.text));
        button->setObjectName(command.name);
        button->tag = command.tag;
        // The pointer is a QPointer and becomes null when the widget is destroyed, so a click
        // after that triggers nothing.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, event = QString(command.event)] {
            if (iw_parent)
                events::trigger(iw_parent, event);
        });
        m_buttons[i] = button;
    }
    // Tab goes by the tab order, and by creation among equals.
    std::array<Button *, 15> byTab = m_buttons;
    // The sort must be stable: cb_ok, cb_prn_pre, cb_print and cb_close all have 100 and keep that
    // order, after cb_export with 90.
    std::ranges::stable_sort(byTab, {}, [this](Button *b) {
        // The row is found through m_buttons, since byTab is being reordered and its positions no
        // longer match the table.
        return commands[std::size_t(std::ranges::find(m_buttons, b) - m_buttons.begin())].tabOrder;
    });
    // Each call puts one button behind the one before it, so the chain has to be built from the
    // front.
    for (std::size_t i = 1; i < byTab.size(); ++i)
        QWidget::setTabOrder(byTab[i - 1], byTab[i]);
}

void uo_res_tool::wf_ini(const QString &as_parm, int /*ai_width*/)
{
    int x = 0;
    for (const char letter : std::string_view(placementOrder)) {
        // Every letter of placementOrder has a row in the table, so the result is not null here; a
        // letter without one would break the next lines.
        Button *shown = button(letter);
        const bool wanted = names(as_parm, letter);
        shown->setVisible(wanted);
        shown->setEnabled(wanted);
        if (wanted) {
            // For "CSG" the order is still G, S, C: G goes to 0, S to the width of G, and C to the
            // two widths together. Hidden buttons take no room.
            units::move(shown, x, 0);
            x += units::geometry(shown).width();
        }
    }
}

void uo_res_tool::wf_setenable(bool ab_enabled, const QString &as_para)
{
    // Buttons whose letters are not named keep their state, and visibility is not touched. A later
    // wf_ini() sets the enabled state of all buttons again.
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (names(as_para, commands[i].letter))
            m_buttons[i]->setEnabled(ab_enabled);
}

Button *uo_res_tool::button(char letter) const
{
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (commands[i].letter == letter)
            return m_buttons[i];
    return nullptr;
}

Button *uo_res_tool::button(const QString &name) const
{
    // Case does not count here, so "CB_SAVE" finds cb_save; an unknown name gives null.
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (name.compare(commands[i].name, Qt::CaseInsensitive) == 0)
            return m_buttons[i];
    return nullptr;
}

#include "moc_uo_res_tool.cpp"
