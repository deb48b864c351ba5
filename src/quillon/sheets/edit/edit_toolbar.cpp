/*
 * Fills a toolbar from one fixed table and then sets its buttons by their place in that table.
 * Held rights decide which buttons are visible, while the editing state and the current row decide
 * which are enabled, so neither setting overwrites the other. Nothing is remembered here: the
 * toolbar itself holds the state, and offers() reads it back. build() has to run first, because
 * the other functions that take the toolbar count positions in the same table.
 */
#include "quillon/sheets/edit/edit_toolbar.h"

#include "quillon/frame/function_rights.h"
#include "sordin/toolbar/qvx_nvo_toolbar_obj.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

#include <algorithm>
#include <array>

namespace edit_toolbar {
namespace {

enum class Enabled { Always, Editing, Browsing, AfterFirst, BeforeLast };

struct Item {
    const char *picture = nullptr; // none: a separator
    const char *text = nullptr;
    const char *event = nullptr;
    // Separators keep this default, which makes enableOnly() pass over them.
    Enabled enabled = Enabled::Always;
    const char *tip = nullptr; // none: the text
};

// The order here is the position on the toolbar, counted from 1 with separators included:
// "ue_save" is 1, the first separator 3, "ue_rowappend" 4.
constexpr Item items[] = {
    {"save!", "保存", "ue_save", Enabled::Editing, "保存 (Ctrl+S)"},
    {"undo!", "取消", "ue_undo", Enabled::Editing},
    {},
    {"new!", "新增", "ue_rowappend", Enabled::Browsing, "新增 (Ctrl+N)"},
    {"copy!", "复制新增", "ue_copy", Enabled::Browsing},
    {},
    {"editdatagrid!", "栏目", "ue_setcolumn_main", Enabled::Always, "栏目设置"},
    {},
    {"print!", "打印", "ue_print", Enabled::Browsing},
    {"export5!", "导出", "ue_export", Enabled::Browsing},
    {},
    {"vcrfirst!", "首条", "ue_first", Enabled::AfterFirst},
    {"vcrprior!", "上一条", "ue_up", Enabled::AfterFirst},
    {"vcrnext!", "下一条", "ue_next", Enabled::BeforeLast},
    {"vcrlast!", "末条", "ue_last", Enabled::BeforeLast},
    {},
    {"close!", "关闭", "ue_close"},
};

// The list's methods of which each command needs one; the others need none.
struct Need {
    const char *event;
    std::array<const char *, 2> methods; // the second may be none
};
constexpr Need needs[] = {
    {"ue_save", {"ue_rowappend", "ue_edit"}},
    {"ue_rowappend", {"ue_rowappend"}},
    {"ue_copy", {"ue_rowappend"}},
    {"ue_print", {"ue_print"}},
    {"ue_export", {"ue_export"}},
};

void enableOnly(qvx_vo_toolbar &toolbar, const QList<Enabled> &wanted)
{
    int position = 0;
    for (const Item &item : items) {
        // Counted before the test, so that skipped entries still use up their position.
        ++position;
        if (item.enabled != Enabled::Always)
            toolbar.of_setenabled(position, wanted.contains(item.enabled));
    }
}

} // namespace

void build(qvx_vo_toolbar &toolbar)
{
    for (const Item &item : items) {
        if (!item.picture) {
            toolbar.of_addline();
            continue;
        }
        toolbar.of_add(item.picture, item.text, item.event, item.tip ? item.tip : item.text);
        toolbar.forwardToWindow({item.event});
    }
    toolbar.of_settextmode(qvx_vo_toolbar::CaptionBelow);
    toolbar.of_setcache(true);
}

bool allows(const function_rights::Held &held, const QString &event)
{
    const auto need = std::ranges::find_if(
        needs, [&](const Need &each) { return event.compare(each.event, Qt::CaseInsensitive) == 0; });
    // A command missing from the table is allowed to everyone. For a listed one a single held
    // method is enough: "ue_save" passes with just "ue_edit".
    return need == std::end(needs) || std::ranges::any_of(need->methods, [&](const char *method) {
               return method && held.holds(method);
           });
}

// A group whose buttons are all withheld leaves no second separator behind.
void withhold(qvx_vo_toolbar &toolbar, const function_rights::Held &held)
{
    int position = 0;
    bool afterSeparator = false;
    for (const Item &item : items) {
        ++position;
        const bool shown = item.event ? allows(held, item.event) : !afterSeparator;
        if (!shown)
            toolbar.of_setvisible(position, false);
        else
            afterSeparator = !item.event;
    }
}

bool offers(const qvx_vo_toolbar &toolbar, const QString &event)
{
    int position = 0;
    for (const Item &item : items) {
        ++position;
        if (item.event && event == item.event) {
            const qvx_nvo_toolbar_obj *button = toolbar.of_getobj(position);
            return button && button->ib_visible && button->ib_enabled;
        }
    }
    return false;
}

void showEditing(qvx_vo_toolbar &toolbar)
{
    enableOnly(toolbar, {Enabled::Editing});
}

void showBrowsing(qvx_vo_toolbar &toolbar, int row, int rowCount)
{
    QList<Enabled> wanted = {Enabled::Browsing};
    // Row 1 of 5 enables only the forward pair, row 5 only the backward pair. With fewer than two
    // rows both pairs stay enabled.
    if (rowCount < 2 || row != 1)
        wanted << Enabled::AfterFirst;
    if (rowCount < 2 || row != rowCount)
        wanted << Enabled::BeforeLast;
    enableOnly(toolbar, wanted);
}

} // namespace edit_toolbar
