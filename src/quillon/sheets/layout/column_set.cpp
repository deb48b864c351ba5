/*
 * Reads the column rows of one document kind, brings them up to date from a grid's elements and
 * saves them. read() comes first: it sets the kind that describe() writes into each row, and the
 * flag without which store() refuses to save.
 */
#include "quillon/sheets/layout/column_set.h"

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/util/database_functions.h"

ColumnSet::ColumnSet() : RowStore("d_column_set", &sqlca()) {}

bool ColumnSet::read(qint64 kind)
{
    m_kind = kind;
    m_read = !retrieve({kind}).failed();
    return m_read;
}

int ColumnSet::describe(const RowStore &grid, const Element &column, MissingCaption missing)
{
    // Rows are matched by column name, so describing a column twice rewrites one row instead of
    // adding a second.
    int row = findValue("col_en", column.name);
    if (row == 0)
        row = insertRow();
    const Column *data = grid.column(column.column.isEmpty() ? column.name : column.column);
    const bool inDetail = column.band == Band::Detail;
    // A column whose visibility hangs on an expression is stored with print_flag 0, even if it
    // shows at the moment.
    const std::pair<const char *, Value> fields[] = {
        {"bill_xh", m_kind},
        {"col_en", column.name},
        {"col_x", column.x},
        {"col_y", column.y},
        {"dddw_data", inDetail ? "0" : "1"},
        {"col_font", column.font.face},
        {"col_fontheight", column.font.height.value},
        {"data_type", data ? data->typeName().left(3) : QString()},
        {"print_flag", column.visible.value && column.visible.expression.isEmpty() ? 1 : 0}};
    for (const auto &[field, value] : fields)
        setItem(row, field, value);
    const Element *caption = grid.object(column.name + "_t");
    // In the other cases the captions are not touched, so a row that was already stored keeps its
    // own.
    if (inDetail && (caption || missing == MissingCaption::Marked)) {
        for (const char *field : {"col_cn", "col_org"})
            setItem(row, field, caption ? caption->text : "!");
    }
    return row;
}

bool ColumnSet::store()
{
    if (!m_read) {
        dialogs::message("提示", "失败");
        return false;
    }
    const CommitOutcome outcome = save();
    return unanswered_commit::tell(outcome, sqlca(), "成功", failedSaveText("失败", "布局", lastError()));
}
