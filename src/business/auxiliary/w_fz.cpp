#include "business/auxiliary/w_fz.h"

#include "context/context.h"
#include "quillon/lists/complain.h"

#include <QHash>

REGISTER_WINDOW(w_fz);

w_fz::w_fz()
    : EditableList({.definition = "d_fz_list",
                    .kind = 206005,
                    .required = {"fz_column", "fz_value"},
                    .nameColumn = "fz_value"})
{}

// A new value goes into the list that the user was in.
void w_fz::ue_rowappend()
{
    const int previous = dw_browse->currentRow();
    const int count = dw_browse->rowCount();
    EditableList::ue_rowappend();
    const int row = dw_browse->rowCount();
    if (row == count || previous == 0)
        return;
    dw_browse->setItem(row, "fz_column", dw_browse->item(previous, "fz_column"));
    dw_browse->setRowState(row, RowState::Unchanged);
    dw_browse->setCurrentColumn("fz_value");
}

// A spreadsheet names the lists as they are shown.
void w_fz::ue_afterimport()
{
    const QList<EditStyle::Code> lists = dw_browse->object("fz_column")->edit.codes;
    for (int row = dw_browse->nextChangedRow(0); row > 0; row = dw_browse->nextChangedRow(row)) {
        const auto named =
            std::ranges::find(lists, dw_browse->text(row, "fz_column"), &EditStyle::Code::display);
        if (named != lists.end())
            dw_browse->setItem(row, "fz_column", named->data);
    }
    EditableList::ue_afterimport();
}

// A value is offered to the columns that its list is named for, in every table that has one, so it may be
// no longer than the narrowest of them holds: a unit that no product could take is refused here.
bool w_fz::completeRows()
{
    if (!EditableList::completeRows())
        return false;
    QHash<QString, Value> widths; // of each list, in characters; null where no column limits it
    const QList<EditStyle::Code> lists = dw_browse->object("fz_column")->edit.codes;
    for (int row = dw_browse->nextChangedRow(0); row > 0; row = dw_browse->nextChangedRow(row)) {
        const QString column = dw_browse->text(row, "fz_column");
        if (!widths.contains(column)) {
            const SingleRow found = sqlca().selectRow(
                "select min(character_maximum_length) from information_schema.columns where table_schema = "
                "database() and convert(column_name using utf8mb4) = ? and table_name <> 'fz_tbl'",
                {column});
            if (!found.ok())
                return complain(*dw_browse, "读取栏目的长度失败\n" + sqlca().error().text, row, "fz_value");
            widths.insert(column, found[0]);
        }
        const Value width = widths.value(column);
        const qsizetype length = dw_browse->text(row, "fz_value").toUcs4().size();
        if (!width.isNull() && length > width.toInteger()) {
            const auto named = std::ranges::find(lists, column, &EditStyle::Code::data);
            return complain(*dw_browse,
                            QString("“%1”的内容太长，最多 %2 个字符")
                                .arg(named != lists.end() ? named->display : column)
                                .arg(width.toInteger()),
                            row, "fz_value");
        }
    }
    return true;
}

#include "moc_w_fz.cpp"
