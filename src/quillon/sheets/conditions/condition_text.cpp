#include "quillon/sheets/conditions/condition_text.h"

#include "platform/data/row_store.h"
#include "platform/db/sql_text.h"

namespace {

// What cannot be a name gives a column that no table has: the query then fails, and does not list too much.
QString quotedColumn(const QString &column)
{
    QStringList parts = column.split('.');
    for (QString &part : parts)
        part = sql::quotedName(part).value_or("``");
    return parts.join('.');
}

QString like(const QString &column, QString pattern)
{
    return quotedColumn(column) + " like " + sql::literal(pattern.replace('\\', "\\\\"));
}

QString compared(const QString &column, const char *relation, const Value &value)
{
    return quotedColumn(column) + ' ' + relation + ' ' + sql::literal(value);
}

// Null for an empty cell.
Value entered(const RowStore &list, int row, const char *field)
{
    const Value value = list.item(row, field);
    if (!value.isText())
        return value;
    const QString text = value.toText().trimmed();
    return text.isEmpty() ? Value() : Value(text);
}

// The column may hold times of day as well.
Value upperEnd(const Value &last)
{
    return last.type() == Value::Type::Date ? Value(last.toText() + " 23:59:59") : last;
}

QStringList termsOf(const RowStore &list, int row)
{
    const QString stored = list.text(row, "db_col");
    const QString column = stored.isEmpty() ? list.text(row, "col_en") : stored;
    const Value first = entered(list, row, "value1");
    const Value last = entered(list, row, "value2");

    if (first.isText() && last.isNull()) {
        if (list.integer(row, "listed") == 0)
            return {conditions::contains(column, first.toText())};
        return {first.toText().contains('%') ? like(column, first.toText()) : compared(column, "=", first)};
    }
    QStringList terms;
    if (!first.isNull())
        terms << compared(column, ">=", first);
    if (!last.isNull())
        terms << compared(column, "<=", upperEnd(last));
    return terms;
}

} // namespace

QString conditions::whereText(const s_cx_base &lists)
{
    QStringList terms;
    for (const RowStore *list : {lists.dw_date, lists.dw_more, lists.dw_item, lists.dw_yesno, lists.dw_num}) {
        for (int row = 1; list && row <= list->rowCount(); ++row)
            terms << termsOf(*list, row);
    }
    return terms.join(" and ");
}

QString conditions::contains(const QString &column, const QString &keyword)
{
    return like(column, '%' + keyword + '%');
}

QString conditions::startsWith(const QString &column, const QString &prefix)
{
    return like(column, prefix + '%');
}
