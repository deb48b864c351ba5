/*
 * Reads rows from a file or from tabbed text and adds them to a store as values of its column
 * types. Both entries run append() within reporting(), which turns a thrown FileError into -1 and
 * a text. append() fills a temporary store through appendRow(), where each cell passes cellFor(),
 * cellAs() and the checks of column_values before it is set. The target is touched only after the
 * last row has passed.
 */
#include "platform/files/store_import.h"

#include "platform/core/written_number.h"
#include "platform/data/column_values.h"
#include "platform/data/row_store.h"
#include "platform/files/delimited.h"
#include "platform/files/sheet_cell.h"
#include "platform/files/table_file.h"

#include <QRegularExpression>

namespace files {
namespace {

bool isBlank(const Value &cell)
{
    return cell.toText().trimmed().isEmpty();
}

// A text is read as typing reads it.
std::optional<Value> asNumber(const Value &cell, Value::Type type)
{
    // A cell that already has a type is converted directly; only text has to be parsed.
    if (!cell.isText())
        return cell.convertedTo(type);
    const std::optional<Decimal> number = written::number(cell.toText());
    return number ? Value(*number).convertedTo(type) : std::nullopt;
}

// A date, a time or both; null when the text is none of these.
Value writtenMoment(const QString &text)
{
    // The branch reset (?|...) lets both ways of writing a date fill groups 1 to 3, so the time is
    // in 4 to 6 either way: "20240105 8:30" gives 2024, 01, 05 and 8, 30. Each half is optional,
    // so a blank text matches too and would read as midnight; cellAs() sorts blanks out
    // beforehand.
    static const QRegularExpression pattern(
        R"(^(?|(\d{4})[-/.年](\d\d?)[-/.月](\d\d?)日?|(\d{4})(\d\d)(\d\d))?[ T]*(?:(\d\d?):(\d\d?)(?::(\d\d?))?)?$)");
    const auto match = pattern.match(text.trimmed());
    const auto part = [&](int n) { return match.captured(n).toInt(); };
    const QDate date(part(1), part(2), part(3));
    const QTime time(part(4), part(5), part(6));
    // A part that is absent reads as 0, so a date alone gets the valid time 0:00, while 25:00
    // fails here.
    if (!match.hasMatch() || !time.isValid())
        return {};
    if (!match.hasCaptured(1))
        return time;
    return date.isValid() ? Value(QDateTime(date, time)) : Value();
}

std::optional<Value> asMoment(const Value &cell, Value::Type type)
{
    // A number is first tried as a date written without separators: 20240105 is one, while 45296
    // matches no pattern and is taken as a day number below.
    Value moment = cell.isText() || cell.isNumber() ? writtenMoment(cell.toText()) : cell;
    if (moment.isNull() && cell.isNumber())
        moment = fromDayNumber(cell.toDouble());
    if (moment.isNull())
        return cell.isText() ? cell.convertedTo(type) : std::nullopt;
    // A column of dates or of times takes its half of a full moment and drops the other.
    if (moment.type() == Value::Type::DateTime && type != Value::Type::DateTime)
        return type == Value::Type::Date ? Value(moment.toDate()) : Value(moment.toTime());
    return moment.convertedTo(type);
}

void appendRow(RowStore &store, const Rows &rows, qsizetype line, const ImportRange &range)
{
    const ValueList &cells = rows[line - 1];
    // The last field that still has a column. With firstField 2, firstColumn 3 and 5 columns it is
    // 2 + 5 - 3 = 4, so fields 2 to 4 go to columns 3 to 5.
    const int fitting = range.firstField + store.columnCount() - range.firstColumn;
    // Surplus cells that are blank, as trailing separators leave them, are no error.
    if (range.lastField == 0 && !std::ranges::all_of(cells.mid(fitting), isBlank))
        throw FileError{QString("第 %1 行的列数过多").arg(line)};

    const int row = store.insertRow();
    const int lastField = range.lastField == 0 ? fitting : std::min(range.lastField, fitting);
    for (int field = range.firstField, column = range.firstColumn; field <= lastField; ++field, ++column) {
        QString unknown;
        const auto shown = cellFor(rows, line - 1, field - 1, *store.column(column), &unknown);
        if (!shown)
            throw FileError{QString("第 %1 行第 %2 列%3").arg(line).arg(field).arg(unknown)};
        const Value &cell = *shown;
        const auto value = cellAs(cell, *store.column(column));
        // The checks go from the particular to the general, so that the user gets the most exact
        // message. A cell that could not be converted skips the first two and ends at the last,
        // which quotes up to 40 characters of it.
        if (const auto stray =
                value ? column_values::strayCharacter(*store.column(column), value->toText()) : std::nullopt)
            throw FileError{
                QString("第 %1 行第 %2 列含有%3").arg(line).arg(field).arg(column_values::describe(*stray))};
        if (const auto ruled = value && value->isText()
                                   ? column_values::ruleRefusal(*store.column(column), value->toText())
                                   : std::nullopt)
            throw FileError{
                QString("第 %1 行第 %2 列的“%3”%4").arg(line).arg(field).arg(value->toText(), *ruled)};
        if (!value || column_values::vanishes(*store.column(column), *value) ||
            !store.setItem(row, column, *value))
            throw FileError{
                QString("第 %1 行第 %2 列的内容无效: %3").arg(line).arg(field).arg(cell.toText().left(40))};
    }
}

// The rows are gathered in a store of their own, so that the target sees all of them or none.
int append(RowStore &store, const Rows &rows, const ImportRange &range)
{
    if (!store.column(range.firstColumn) || range.firstRow < 1 || range.firstField < 1)
        throw FileError{"没有可导入的列"};
    RowStore gathered;
    gathered.setDefinition(store.definition());
    // The count of this store's rows is the result, so it must start without any.
    gathered.clear();
    const qsizetype last = range.lastRow > 0 ? std::min<qsizetype>(range.lastRow, rows.size()) : rows.size();
    for (qsizetype line = range.firstRow; line <= last; ++line) {
        // Skipped lines still count in `line`, so a message names the line as it stands in the
        // file.
        if (!std::ranges::all_of(rows[line - 1], isBlank))
            appendRow(gathered, rows, line, range);
    }
    if (gathered.rowCount() > 0 && !gathered.copyRows(1, gathered.rowCount(), store))
        throw FileError{"无法添加导入的行"};
    return gathered.rowCount();
}

// Only FileError is caught; other exceptions pass through to the caller.
int reporting(QString *error, const std::function<int()> &work)
{
    try {
        return work();
    } catch (const FileError &failure) {
        if (error)
            *error = failure.text;
        return -1;
    }
}

} // namespace

int importFile(RowStore &store, const QString &path, const ImportRange &range, QString *error)
{
    const auto rows = readTable(path, error);
    // readTable() fills in the error itself, so only the appending needs reporting().
    return rows ? reporting(error, [&] { return append(store, *rows, range); }) : -1;
}

int importText(RowStore &store, const QString &text, QString *error)
{
    return reporting(error, [&] { return append(store, fromTabbedText(text, Formulas::Exact), {}); });
}

// Row and column count from 0 here, unlike in ImportRange. A position beyond the rows or beyond a
// short row gives null, not a failure.
std::optional<Value> cellFor(const Rows &rows, qint64 row, qint64 column, const Column &target,
                             QString *unknown)
{
    const ShownText *shown = target.type == ColumnType::Char ? rows.shownAt(row, column) : nullptr;
    if (!shown)
        return rows.value(row).value(column);
    if (!shown->unknown.isEmpty()) {
        // The text is made to follow the place in appendRow()'s message, hence the leading "的".
        if (unknown)
            *unknown = "的" + shown->unknown;
        return std::nullopt;
    }
    return Value(shown->text);
}

std::optional<Value> cellAs(const Value &cell, const Column &column)
{
    // Text columns are served before the test for blanks, which would turn a text of spaces into
    // null.
    if (column.type == ColumnType::Char)
        return Value(cell.maybeText());
    if (isBlank(cell))
        return Value();
    // This relies on the order of ColumnType: the date and time types have to stand together at
    // its end.
    const bool isMoment = column.type >= ColumnType::Date;
    return isMoment ? asMoment(cell, column.valueType()) : asNumber(cell, column.valueType());
}

} // namespace files
