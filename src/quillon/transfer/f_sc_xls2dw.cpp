#include "quillon/transfer/f_sc_xls2dw.h"

#include "platform/core/encodings.h"
#include "platform/core/paths.h"
#include "platform/core/waiting.h"
#include "platform/data/column_values.h"
#include "platform/files/store_import.h"
#include "platform/files/table_file.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/input.h"
#include "quillon/transfer/pub_w_process.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

namespace {

struct Match {
    int column;
    qsizetype sheetColumn;
    // Of a column of a code table or drop-down list, its values by the text shown for them, which the
    // list's own export writes.
    QHash<QString, QList<Value>> shown;
};

Decimal percent(int value)
{
    return Decimal::fromUnits(value, 2);
}

Decimal share(int from, int span, qint64 done, qint64 total)
{
    return percent(from) + *percent(span).dividedBy(total) * done;
}

// A cell as a clerk sees it: without the blanks at its ends, plain, the ideographic one that a Chinese
// input method types, or a no-break one that a copied web page brings. A tab or a line break stays.
QString withoutBlanks(QStringView text)
{
    const auto isBlank = [](QChar character) { return character.category() == QChar::Separator_Space; };
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text.toString();
}

QStringList titlesOf(const ValueList &titleRow)
{
    QStringList titles;
    for (const Value &cell : titleRow)
        titles << withoutBlanks(cell.toText());
    return titles;
}

// The title under which the import takes a column of the list; empty for one that it does not take.
QString importedTitle(const RowStore &list, int column)
{
    const QString name = list.column(column)->name;
    const Element *element = list.object(name);
    const Element *heading = list.object(name + "_t");
    if (!heading || (element && !element->visible.value && element->visible.expression.isEmpty()))
        return {};
    return withoutBlanks(heading->text);
}

QList<Match> matchTitles(const RowStore &list, const ValueList &titleRow)
{
    const QStringList titles = titlesOf(titleRow);
    QList<Match> matches;
    for (int column = 1; column <= list.columnCount(); ++column) {
        const QString title = importedTitle(list, column);
        if (title.isEmpty() || !titles.contains(title))
            continue;
        matches << Match{column, titles.indexOf(title), list.valuesByShownText(list.column(column)->name)};
        pub_w_process::advance("读取EXCEL", share(20, 30, column, list.columnCount()));
    }
    return matches;
}

// Why a cell that is not empty cannot be read as its column's type, in the words that typing uses.
QString unreadable(const Column &column, const QString &text)
{
    const QString kind = column.type == ColumnType::Long   ? "整数"
                         : column.type >= ColumnType::Date ? "日期或时间"
                                                           : "数字";
    return QString("的“%1”不是有效的%2").arg(text.left(40), kind);
}

// A cell is read as typing reads it, and refused where typing refuses it: a text too long for its column
// or holding a control character, a number beyond it or too small for its places, or no number at all.
// Passing over it would lose what the user has written. The refusal names the cell by its title, and the
// limit it goes beyond. A text column takes a number as the sheet shows it.
std::optional<QString> appendRow(RowStore &list, const files::Rows &rows, qsizetype sheetRow,
                                 const QList<Match> &matches)
{
    const int row = list.insertRow();
    for (const Match &match : matches) {
        const Column &column = *list.column(match.column);
        const Element *heading = list.object(column.name + "_t");
        const QString title = "“" + withoutBlanks(heading ? heading->text : column.name) + "”";
        QString unknown;
        const auto cell = files::cellFor(rows, sheetRow - 1, match.sheetColumn, column, &unknown);
        if (!cell)
            return title + unknown;
        Value given =
            cell->isText() ? Value(withoutBlanks(column_values::settledText(column, cell->toText()))) : *cell;
        // A drop-down column is exported as the text that it shows, and read back by it.
        if (const QList<Value> meant = match.shown.value(given.toText()); meant.size() > 1)
            return QString("%1的“%2”在下拉列表中有 %3 项，无法确定是哪一项")
                .arg(title, given.toText())
                .arg(meant.size());
        else if (meant.size() == 1)
            given = meant.first();
        const auto value = files::cellAs(given, column);
        if (!column_values::fits(column, value.value_or(given)))
            return QString("%1超出范围（%2）").arg(title, column_values::range(column));
        if (!value)
            return title + unreadable(column, given.toText());
        if (column_values::vanishes(column, *value))
            return QString("%1的“%2”太小（小数最多 %3 位）")
                .arg(title, given.toText(), QString::number(column.size));
        if (const auto stray = column_values::strayCharacter(column, value->toText()))
            return title + "含有" + column_values::describe(*stray);
        if (const auto ruled =
                value->isText() ? column_values::ruleRefusal(column, value->toText()) : std::nullopt)
            return QString("%1的“%2”%3").arg(title, value->toText(), *ruled);
        if (!value->isNull() && !list.setItem(row, match.column, *value)) {
            return column.type == ColumnType::Char
                       ? QString("%1的内容太长（最多 %2 个字符）").arg(title, QString::number(column.size))
                       : title + unreadable(column, given.toText());
        }
    }
    return std::nullopt;
}

// Two columns of one title would leave the data of one of them out.
std::optional<QString> twiceTitled(const QStringList &titles, const QList<Match> &matches)
{
    for (const Match &match : matches) {
        const QString &title = titles[match.sheetColumn];
        if (titles.count(title) > 1)
            return QString("Excel中有 %1 列的标题都是“%2”，无法确定导入哪一列，请修改EXCEL列标题再导入")
                .arg(titles.count(title))
                .arg(title.left(40));
    }
    return std::nullopt;
}

// The sheet's columns that hold data under a title that no column of the list takes, or under none:
// their titles, or their numbers where they have none. A computed field's, as the list's own export
// writes it, is worked out again and loses nothing.
QStringList columnsLeftOut(const RowStore &list, const files::Rows &rows, const QList<Match> &matches)
{
    const QStringList titles = titlesOf(rows.first());
    QSet<qsizetype> taken;
    for (const Match &match : matches)
        taken << match.sheetColumn;
    for (const Element &element : list.definition().elements) {
        const Element *heading =
            element.kind == Element::Kind::Computed ? list.object(element.name + "_t") : nullptr;
        const QString title = heading ? withoutBlanks(heading->text) : QString();
        for (qsizetype column = title.isEmpty() ? -1 : titles.indexOf(title); column >= 0;
             column = titles.indexOf(title, column + 1))
            taken << column;
    }
    QSet<qsizetype> withData;
    for (qsizetype row = 1; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < rows[row].size(); ++column) {
            if (!taken.contains(column) && !withoutBlanks(rows[row][column].toText()).isEmpty())
                withData << column;
        }
    }
    QList<qsizetype> columns(withData.begin(), withData.end());
    std::ranges::sort(columns);
    QStringList named;
    for (const qsizetype column : columns) {
        const QString title = titles.value(column);
        named << (title.isEmpty() ? QString("第 %1 列（没有标题）").arg(column + 1)
                                  : "“" + title.left(40) + "”");
    }
    return named;
}

QStringList importedTitles(const RowStore &list)
{
    QStringList titles;
    for (int column = 1; column <= list.columnCount(); ++column) {
        if (const QString title = importedTitle(list, column); !title.isEmpty() && !titles.contains(title))
            titles << title;
    }
    return titles;
}

QString quotedList(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted << "“" + text.left(40) + "”";
    return quoted.join("、");
}

// Why no title of the file may be one of the list's: the titles on both sides, and for a file of text, the
// encoding that it was read in and a separator that its first line shows in place of ours.
QString mismatchText(const RowStore &list, const ValueList &titleRow, const QString &path)
{
    QString text = "Excel中的列标题必须与软件中的列名相同，请修改EXCEL列标题再导入";
    QStringList found = titlesOf(titleRow);
    found.removeAll(QString());
    text += "\n\n软件中的列（文件中没有找到）：" + quotedList(importedTitles(list));
    text += "\n文件中的标题（软件中没有）：" + (found.isEmpty() ? QString("（没有）") : quotedList(found));
    const std::optional<files::TextReading> reading = files::textReading(path);
    if (!reading)
        return text;
    if (reading->otherSeparator) {
        const QChar other = *reading->otherSeparator;
        text += QString("\n\n文件第一行的各项用“%1”分隔，而软件按%2分隔读取。"
                        "请用电子表格程序另存为逗号分隔的 csv 文件后再导入。")
                    .arg(other == '\t' ? QString("制表符") : QString(other),
                         reading->separator == '\t' ? "制表符" : "逗号“,”");
    }
    text += QString("\n\n文件按 %1 编码读取。").arg(reading->encoding);
    if (reading->guessed && reading->encoding == "GB18030")
        text += "如果它是用其他编码（如 UTF-8 或 Big5）保存的，文字会读错，请另存为 UTF-8 编码后再导入。";
    return text;
}

// A text file as a list's own export of it writes it: each stored column in order, without titles.
bool isOwnText(const QString &path)
{
    return QFileInfo(path).suffix().compare("txt", Qt::CaseInsensitive) == 0;
}

// The fields of the file's first line, as written: a row read from it ends at its last cell that holds
// something.
qsizetype firstLineFields(const QString &path)
{
    const std::optional<QByteArray> bytes = paths::readFile(path);
    const std::optional<QString> text = bytes ? encodings::decodeStrictly(*bytes).text : std::nullopt;
    if (!text)
        return 0;
    const qsizetype end = text->indexOf('\n');
    return QStringView(*text).first(end < 0 ? text->size() : end).count(u'\t') + 1;
}

std::optional<QString> notInStoredOrder(const RowStore &list, const files::Rows &rows, const QString &path)
{
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const qsizetype fields = row == 0 ? firstLineFields(path) : rows[row].size();
        if (fields > list.columnCount() || (row == 0 && fields != list.columnCount()))
            return QString("文件第 %1 行有 %2 项，而这个列表导出的文本文件每行有 %3 "
                           "项：它不是这个列表导出的文件，没有导入任何数据。\n\n"
                           "有列标题的文件请另存为 xls、xlsx 或 csv 文件后再导入。")
                .arg(row + 1)
                .arg(fields)
                .arg(list.columnCount());
    }
    return std::nullopt;
}

// The columns that the import takes, each from its place in the stored order.
QList<Match> inStoredOrder(const RowStore &list)
{
    QList<Match> matches;
    for (int column = 1; column <= list.columnCount(); ++column) {
        if (!importedTitle(list, column).isEmpty())
            matches << Match{column, column - 1, {}};
    }
    return matches;
}

// Gives what to tell the user when nothing was imported: empty where the user chose to stop.
std::optional<QString> importSheet(DataView &list, const QString &path)
{
    const QString mismatch = "Excel中的列标题必须与软件中的列名相同，请修改EXCEL列标题再导入";
    const WaitPointer busy;
    const auto closeProgress = qScopeGuard(pub_w_process::end);
    pub_w_process::advance("导入EXCEL", percent(10));
    pub_w_process::advance("打开EXCEL", percent(12));
    QString error;
    const auto rows = [&] {
        const waiting::Meanwhile painted(&pub_w_process::paintNow);
        return files::readTable(path, &error);
    }();
    pub_w_process::advance("打开EXCEL", percent(15));
    if (!rows)
        return "无法导入文件 " + path + "\n" + error;
    if (rows->size() < (isOwnText(path) ? 1 : 2))
        return mismatch;

    pub_w_process::advance("读EXCEL", percent(20));
    QList<Match> matches = matchTitles(list, rows->first());
    const bool untitled = matches.isEmpty() && isOwnText(path);
    if (untitled) {
        if (const auto refusal = notInStoredOrder(list, *rows, path))
            return refusal;
        matches = inStoredOrder(list);
    }
    pub_w_process::advance("准备写入", percent(50));
    if (matches.isEmpty())
        return mismatchText(list, rows->first(), path);
    if (const auto twice = untitled ? std::nullopt : twiceTitled(titlesOf(rows->first()), matches))
        return twice;
    if (const QStringList leftOut = untitled ? QStringList() : columnsLeftOut(list, *rows, matches);
        !leftOut.isEmpty()) {
        pub_w_process::endNow(); // the question is not to hide under it
        const QString question = "以下各列中有数据，但软件中没有导入它们的列：\n" + leftOut.join("、") +
                                 "\n\n不导入这些列中的数据，继续导入其余各列吗？";
        if (dialogs::message("提示", question, dialogs::Icon::Question, dialogs::Buttons::OkCancel, 2) !=
            dialogs::Answer::Ok)
            return QString();
    }

    const RedrawLock frozen(&list);
    const int before = list.rowCount();
    for (qsizetype sheetRow = untitled ? 1 : 2; sheetRow <= rows->size(); ++sheetRow) {
        if (const auto refusal = appendRow(list, *rows, sheetRow, matches)) {
            list.discardRows(before + 1, list.rowCount());
            return QString("第 %1 行%2，没有导入任何数据").arg(sheetRow).arg(*refusal);
        }
        pub_w_process::advance("写入数据", share(50, 40, sheetRow + 1, rows->size()));
    }
    pub_w_process::advance("读取完成", 1);
    return std::nullopt;
}

} // namespace

int f_sc_xls2dw(DataView *pdw)
{
    if (!pdw)
        return -1;
    const auto path = dialogs::openFile({.title = "选择文件",
                                         .types = {{"Excel文件 (*.xls;*.xlsx;*.CSV)", "*.xls *.xlsx *.csv"},
                                                   {"可导入的文本文件 (*.txt)", "*.txt"}},
                                         .defaultExtension = "xls"});
    if (!path || path->isEmpty())
        return -1;
    const auto complaint = importSheet(*pdw, *path);
    if (complaint && !complaint->isEmpty()) {
        pub_w_process::endNow(); // also when a caller meant to go on under it
        dialogs::message("提示", *complaint);
    }
    return complaint ? -1 : 1;
}
