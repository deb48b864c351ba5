#include "quillon/sheets/conditions/condition_text.h"

#include "platform/data/row_store.h"
#include "platform/db/sql_text.h"
#include "platform/expr/expression.h"

#include <algorithm>

namespace {

// What cannot be a name gives a column that no table has: the query then fails, and does not list too much.
QString quotedColumn(const QString &column)
{
    QStringList parts = column.split('.');
    for (QString &part : parts)
        part = sql::quotedName(part).value_or("``");
    return parts.join('.');
}

// The set's collation weighs every character beyond the Basic Multilingual Plane alike, so that 🍌 would
// find 🍎 and 𠀀 find 𠮷: a text that holds such a character must match as well under a collation that
// tells them apart, as the pickers do.
QString asReaderSees(const QString &column, const QString &relation, const QString &text)
{
    const QString name = quotedColumn(column);
    const QString literal = sql::literal(text);
    if (!std::ranges::any_of(text, [](QChar unit) { return unit.isSurrogate(); }))
        return QString("%1 %2 %3").arg(name, relation, literal);
    return QString("(%1 %2 %3 and %1 %2 %3 collate utf8mb4_unicode_520_ci)").arg(name, relation, literal);
}

// A backslash is itself, % and _ are wildcards.
QString like(const QString &column, QString pattern)
{
    return asReaderSees(column, "like", pattern.replace('\\', "\\\\"));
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

// The column of the key, in the table of the condition's column.
QString keyColumnBeside(const QString &column, const QString &keyColumn)
{
    const qsizetype dot = column.lastIndexOf('.');
    return dot < 0 ? keyColumn : column.left(dot + 1) + keyColumn;
}

QString exactly(const QString &column, const Value &value)
{
    const QString name = quotedColumn(column);
    return QString("%1 = %2 and binary %1 = binary %2").arg(name, sql::literal(value));
}

// Older rows may hold null for an empty text.
QString exactlyOrEmpty(const QString &column, const QString &value)
{
    const QString name = "ifnull(" + quotedColumn(column) + ", '')";
    return QString("%1 = %2 and binary %1 = binary %2").arg(name, sql::literal(value));
}

// The value as it was taken from the list, as long as the cell still shows it. A record of a list with keys
// is its key; where a row holds no key, the value as it stands stands for it. A row of the list without a key
// means the rows without one.
QStringList takenTerms(const RowStore &list, int row, const QString &column, const Value &value)
{
    if (list.text(row, "key_col").isEmpty())
        return {exactly(column, value)};
    const QString keyColumn = keyColumnBeside(column, list.text(row, "key_col"));
    QString withoutKey = sql::code(quotedColumn(keyColumn)) + " is null and " + exactly(column, value);
    if (const QString same = list.text(row, "same_col"); !same.isEmpty())
        withoutKey += " and " + exactlyOrEmpty(keyColumnBeside(column, same), list.text(row, "same1"));
    const QString key = list.text(row, "key1");
    if (key.isEmpty())
        return {'(' + withoutKey + ')'};
    return {QString("(%1 or %2)").arg(compared(keyColumn, "=", key), withoutKey)};
}

QString captionOf(const RowStore &list, int row)
{
    const QString caption = list.text(row, "col_cn");
    return caption.isEmpty() ? list.text(row, "col_en") : caption;
}

bool isReversed(const Value &first, const Value &last)
{
    if (first.isNull() || last.isNull() || first.isText() || last.isText())
        return false;
    return (first <=> last) == std::partial_ordering::greater;
}

QStringList termsOf(const RowStore &list, int row)
{
    const QString stored = list.text(row, "db_col");
    const QString column = stored.isEmpty() ? list.text(row, "col_en") : stored;
    const Value first = entered(list, row, "value1");
    const Value last = entered(list, row, "value2");

    if (first.isText() && last.isNull()) {
        const QString text = first.toText();
        if (list.integer(row, "listed") == 0)
            return {conditions::contains(column, text)};
        if (list.text(row, "taken1") == text)
            return takenTerms(list, row, column, first);
        // Typed, not taken: only a % typed makes it a pattern.
        return {text.contains('%') ? like(column, text) : asReaderSees(column, "=", text)};
    }
    QStringList terms;
    if (!first.isNull())
        terms << compared(column, ">=", first);
    if (!last.isNull())
        terms << compared(column, "<=", upperEnd(last));
    return terms;
}

} // namespace

conditions::Where conditions::whereOf(const s_cx_base &lists)
{
    QStringList terms;
    for (const RowStore *list : {lists.dw_date, lists.dw_more, lists.dw_item, lists.dw_yesno, lists.dw_num}) {
        for (int row = 1; list && row <= list->rowCount(); ++row) {
            const Value first = entered(*list, row, "value1");
            const Value last = entered(*list, row, "value2");
            if (isReversed(first, last)) {
                return {.refusal = QString("“%1”的起始值 %2 大于截止值 %3，请改正后再查询。")
                                       .arg(captionOf(*list, row), list->displayText(row, "value1"),
                                            list->displayText(row, "value2")),
                        .list = list,
                        .row = row};
            }
            terms << termsOf(*list, row);
        }
    }
    return {.text = terms.join(" and ")};
}

void conditions::markTaken(RowStore &list, int row, const QString &value, const ColumnValue &key,
                           const ColumnValue &identifying)
{
    list.setItem(row, "taken1", value);
    list.setItem(row, "key1", key.column.isEmpty() ? QString() : key.value);
    list.setItem(row, "key_col", key.column);
    list.setItem(row, "same1", identifying.column.isEmpty() ? QString() : identifying.value);
    list.setItem(row, "same_col", identifying.column);
}

QString conditions::contains(const QString &column, const QString &keyword)
{
    return like(column, '%' + keyword + '%');
}

QString conditions::startsWith(const QString &column, const QString &prefix)
{
    return asReaderSees(column, "like", ::startingWith(prefix));
}
