#include "quillon/lists/dw_keysearch2.h"

#include "context/context.h"
#include "platform/db/server_action.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/unanswered_commit.h"
#include "platform/ui/window.h"
#include "quillon/lists/list_export.h"
#include "quillon/lists/plain_look.h"
#include "quillon/lists/type_ahead.h"

#include <QInputMethodEvent>

namespace {

void reload(RowStore &list, const QString &sortColumn)
{
    list.setTransaction(&sqlca());
    list.retrieve();
    list.setFilter({});
    list.setSort(sortColumn + " asc");
}

} // namespace

dw_keysearch2::dw_keysearch2(QWidget *parent, const QString &definitionName)
    : SearchList(parent, RowSelection::PlainClick::ClearsHighlight)
{
    ue_rowdelete.replace([this] { deleteFirstHighlightedRow(); });
    ue_printpreview.replace([this] {
        if (hasRowsToShow())
            windows::open("w_print_preview", Parcel::of<RowStore *>(this), Window::of(this));
    });
    ue_export.replace([this] {
        if (!hasRowsToShow())
            return;
        dialogs::message("提示", "如果导出的文件将来又要导入到本软件，请选择‘可导入的文本文件(*.txt)’格式，"
                                 "否则请选择其它格式！");
        of_export();
    });
    if (definitionName.isEmpty() || !setDefinition(definitionName))
        return;
    for (Element &element : modifyDefinition().elements) {
        if (element.kind == Element::Kind::Column && element.background.value == colors::transparent)
            element.background.value = colors::white;
    }
}

void dw_keysearch2::uf_setkeysrch(const QString &as_textcol, const QString &as_srchcol,
                                  const QString &as_datacol)
{
    SearchList::uf_setkeysrch(as_textcol, as_srchcol, as_datacol);
    if (RowStore *list = dropDownList(as_textcol))
        reload(*list, "#1");
}

bool dw_keysearch2::key(const KeyPress &)
{
    events::post(this, "ue_ddkeysrch");
    return false;
}

// Chinese text arrives without a key.
bool dw_keysearch2::event(QEvent *event)
{
    if (event->type() == QEvent::InputMethod &&
        !static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
        events::post(this, "ue_ddkeysrch");
    return SearchList::event(event);
}

void dw_keysearch2::uf_ddkeysrch()
{
    const auto target = st_keysearch.current();
    // A list that takes no text is searched by the view, which reloading it would undo.
    if (!target || !object(target->textcol)->edit.allowEdit || type_ahead::isMoving())
        return;
    RowStore &list = target->list;
    const QString typed = type_ahead::typedPart(*this);
    if (typed.isEmpty())
        return reload(list, target->textcol);

    type_ahead::filter(list, QStringList{target->textcol} + type_ahead::taggedColumns(*this, target->textcol),
                       typed);
    const int row = list.rowCount() == 1 ? 0 : type_ahead::findPrefix(list, target->srchcol, typed);
    if (row == 0)
        return;
    // Completing after Backspace would bring back what it has just removed.
    if (const Value found = list.item(row, target->datacol); found.isNumber() && !type_ahead::isErasing())
        setEditText(found.toText());
    type_ahead::selectAfter(*this, typed.size());
    type_ahead::showRow(list, row);
}

void dw_keysearch2::clicked(const Hit &hit)
{
    modify(hit.object).color = colors::rgb(255, 0, 0);
    SearchList::clicked(hit);
}

void dw_keysearch2::itemFocusChanged(int, const QString &column)
{
    const QString onCurrentRow =
        QString("if(getrow() = currentrow(), %1, %2)").arg(colors::rgb(192, 255, 255)).arg(colors::white);
    for (Element &element : modifyDefinition().elements) {
        if (element.kind == Element::Kind::Column)
            element.background = {colors::white, element.name == column ? onCurrentRow : QString()};
    }
}

void dw_keysearch2::deleteFirstHighlightedRow()
{
    const int row = nextHighlighted();
    if (row == 0)
        return;
    setCurrentRow(row);
    if (!dialogs::confirm(
            "提示", QString("确定要删除选中的第%1行吗?\n%2").arg(QString::number(row), rowNamed(row))) ||
        !ue_beforedelete())
        return;
    deleteRow(row);
    if (ue_afterdelete()) {
        sqlca().describeWrite("删除");
        // The list tells what the database said.
        unanswered_commit::tell(commitChanges(), sqlca(), {}, {});
    }
}

void dw_keysearch2::databaseError(const DbError &error)
{
    if (server_action::toBeTold(error))
        dialogs::message("数据库错误:", error.text);
}

void dw_keysearch2::reportUnlistedValue(const QString &column, const QString &text)
{
    dialogs::message("输入值不可用!", "你的输入" + caption(column) + text + "不存在,请重新输入！");
    setCurrentColumn(column);
    setFocus();
}

bool dw_keysearch2::of_prn_pre()
{
    if (!hasRowsToShow())
        return false;
    // A definition that was made at run time has no stored form.
    dw_prn.setDefinition(Definition::load(definitionName()).value_or(definition()));
    dw_prn.setTransaction(&sqlca());
    if (!dw_prn.shareFrom(*this))
        return false;
    for (const Column &column : definition().columns) {
        RowStore *shown = dropDownList(column.name);
        if (RowStore *printed = dw_prn.dropDownList(column.name); shown && printed)
            printed->cloneFrom(*shown);
    }
    plain_look::removeColors(dw_prn, plain_look::Hidden::Collapse);
    return true;
}

void dw_keysearch2::of_export()
{
    list_export::run(*this, {{{"HTM文件、同时生成Excel文件(*.htm)", "*.htm"},
                              {"可导入的文本文件(*.txt)", "*.txt"},
                              {"可导入的XML文件(*.xml)", "*.xml"}},
                             list_export::Html::GetsXlsCopy,
                             [this](const QString &path, QString *error) {
                                 return list_export::writeAsShown(*this, path, error);
                             }});
}

#include "moc_dw_keysearch2.cpp"
