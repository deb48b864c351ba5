#include "quillon/transfer/f_sc_xls2dw.h"

#include "platform/files/store_import.h"
#include "platform/files/table_file.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/input.h"
#include "quillon/transfer/pub_w_process.h"
#include "quillon/util/string_functions.h"

#include <QScopeGuard>

namespace {

struct Match {
    int column;
    qsizetype sheetColumn;
};

Decimal percent(int value)
{
    return Decimal::fromUnits(value, 2);
}

Decimal share(int from, int span, qint64 done, qint64 total)
{
    return percent(from) + *percent(span).dividedBy(total) * done;
}

QList<Match> matchTitles(const RowStore &list, const ValueList &titleRow)
{
    QStringList titles;
    for (const Value &cell : titleRow)
        titles << trimSpaces(cell.toText());

    QList<Match> matches;
    for (int column = 1; column <= list.columnCount(); ++column) {
        const QString name = list.column(column)->name;
        const Element *element = list.object(name);
        const Element *heading = list.object(name + "_t");
        if (!heading || (element && !element->visible.value && element->visible.expression.isEmpty()))
            continue;
        const QString title = trimSpaces(heading->text);
        if (title.isEmpty() || !titles.contains(title))
            continue;
        matches << Match{column, titles.indexOf(title)};
        pub_w_process::advance("读取EXCEL", share(20, 30, column, list.columnCount()));
    }
    return matches;
}

// A cell that is empty, or that the column refuses, leaves the column's initial value. Only a text too long
// for its column is not passed over, since that would lose what the user has written; it gives the title.
std::optional<QString> appendRow(RowStore &list, const ValueList &cells, const QList<Match> &matches)
{
    const int row = list.insertRow();
    for (const Match &match : matches) {
        const Value cell = cells.value(match.sheetColumn);
        const Column &column = *list.column(match.column);
        const auto value = files::cellAs(cell.isText() ? trimSpaces(cell.toText()) : cell, column);
        if (value && !value->isNull() && !list.setItem(row, match.column, *value) &&
            column.type == ColumnType::Char) {
            const Element *heading = list.object(column.name + "_t");
            return heading ? heading->text : column.name;
        }
    }
    return std::nullopt;
}

// Gives what to tell the user when nothing was imported.
std::optional<QString> importSheet(DataView &list, const QString &path)
{
    const QString mismatch = "Excel中的列标题必须与软件中的列名相同，请修改EXCEL列标题再导入";
    const WaitPointer busy;
    const auto closeProgress = qScopeGuard(pub_w_process::end);
    pub_w_process::advance("导入EXCEL", percent(10));
    pub_w_process::advance("打开EXCEL", percent(12));
    QString error;
    const auto rows = files::readTable(path, &error);
    pub_w_process::advance("打开EXCEL", percent(15));
    if (!rows)
        return "无法导入文件 " + path + "\n" + error;
    if (rows->size() < 2)
        return mismatch;

    pub_w_process::advance("读EXCEL", percent(20));
    const QList<Match> matches = matchTitles(list, rows->first());
    pub_w_process::advance("准备写入", percent(50));
    if (matches.isEmpty())
        return mismatch;

    const RedrawLock frozen(&list);
    const int before = list.rowCount();
    for (qsizetype sheetRow = 2; sheetRow <= rows->size(); ++sheetRow) {
        if (const auto title = appendRow(list, rows->at(sheetRow - 1), matches)) {
            list.discardRows(before + 1, list.rowCount());
            return QString("第 %1 行“%2”的内容太长，没有导入任何数据").arg(sheetRow).arg(trimSpaces(*title));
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
                                         .types = {{"Excel文件 (*.xls;*.xlsx;*.CSV)", "*.xls *.xlsx *.csv"}},
                                         .defaultExtension = "xls"});
    if (!path || path->isEmpty())
        return -1;
    const auto complaint = importSheet(*pdw, *path);
    if (complaint)
        dialogs::message("提示", *complaint);
    return complaint ? -1 : 1;
}
