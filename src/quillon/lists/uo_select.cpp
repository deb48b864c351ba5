#include "quillon/lists/uo_select.h"

#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "quillon/frame/u_cst_toolbarstrip.h"
#include "quillon/lists/dw_keysearch.h"

uo_select::uo_select(QWidget *parent)
    : Panel(parent), uo_tool(units::make<u_cst_toolbarstrip>({9, 1116, 2670, 128}, this)),
      dw_1(units::make<dw_keysearch>({0, 0, 2670, 1096}, this))
{
    units::resize(this, 2688, 1116);
    setBackground(colors::buttonFace);
    addButtons();
    uo_tool->hide();

    dw_1->setScrollBars(false, true);
    dw_1->setBordered(false);
    dw_1->onClicked.extend([this](const Hit &hit) { dw_1->highlightOnly(hit.row); });
    dw_1->onRowFocusChanged.extend([this](int row) { dw_1->highlightOnly(row); });
    dw_1->onDoubleClicked.extend([this](const Hit &hit) { ue_doubleclicked(hit.row); });
    dw_1->typeenter.extend([this] {
        ue_enter();
        return true;
    });

    const std::pair<const char *, Event<void()> *> hooks[] = {
        {"ue_enter", &ue_enter},  {"ue_add", &ue_add},       {"ue_copy", &ue_copy},
        {"ue_edit", &ue_edit},    {"ue_delete", &ue_delete}, {"ue_refresh", &ue_refresh},
        {"ue_filter", &ue_filter}};
    for (const auto &hook : hooks)
        events::add(this, hook.first, std::ref(*hook.second));
}

void uo_select::addButtons()
{
    struct Command {
        QString text;
        QString picture;
        std::function<void()> action;
    };
    const QList<Command> commands = {
        {"增加", "add.png", std::ref(ue_add)},         {"复制增加", "copy.png", std::ref(ue_copy)},
        {"修改", "edit.png", std::ref(ue_edit)},       {"删除", "del.png", std::ref(ue_delete)},
        {"刷新", "refresh.png", std::ref(ue_refresh)}, {"显示全部", "all.png", [this] { showAllRows(); }},
        {"关闭", "close2.png", [this] { hide(); }}};
    for (const Command &command : commands) {
        uo_tool->of_additem(command.text, command.picture, command.text);
        uo_tool->of_addseparator();
    }
    uo_tool->of_setsize(24);
    uo_tool->of_setstyle(u_cst_toolbarstrip::TextBeside);
    uo_tool->of_displaytext(true);
    uo_tool->of_settheme("blue");
    uo_tool->ue_buttonclicked.extend([commands](const QString &text) {
        for (const Command &command : commands) {
            if (command.text == text)
                command.action();
        }
    });
}

void uo_select::showAllRows()
{
    ue_refresh();
    dw_1->setFilter({});
}

int uo_select::wf_get_enterdata(const RowStore &source_dw, const QString &source_col, RowStore &target_dw,
                                const QString &target_col)
{
    const int row = source_dw.nextHighlighted();
    if (row == 0 || !(source_dw.column(source_col) || source_dw.object(source_col)))
        return -1;
    return target_dw.setItem(target_dw.currentRow(), target_col, source_dw.item(row, source_col)) ? 1 : -1;
}

#include "moc_uo_select.cpp"
