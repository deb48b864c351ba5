/*
 * Exports a list as its user sees it: the shown elements are gathered, turned into a table and
 * written in the format picked from the file name.
 */
#include "quillon/transfer/uf_save_dw_as_excel.h"

#include "platform/files/store_export.h"

#include <QFileInfo>

namespace {

using files::Format;

// A name that says what it holds gets that; any other gets a binary workbook.
Format formatFor(const QString &path)
{
    static const std::pair<const char *, Format> endings[] = {
        {"xlsx", Format::Xlsx}, {"csv", Format::Csv},  {"html", Format::Html}, {"htm", Format::Html},
        {"xml", Format::Xml},   {"txt", Format::Text}, {"dbf", Format::Dbf},
    };
    // Lower case makes Report.XLSX match "xlsx". Only the part after the last dot counts, so
    // a.csv.txt is written as text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto &[ending, format] : endings) {
        if (suffix == ending)
            return format;
    }
    return Format::Xls;
}

} // namespace

int uf_save_dw_as_excel(const RowStore &list, const QString &path, QString *error)
{
    // A list that shows no column fails here, before a file is touched.
    const auto elements = files::shownElements(list);
    if (elements.isEmpty()) {
        if (error)
            *error = "没有显示的列可以导出";
        return -1;
    }
    return files::writeTable(path, files::shownTable(list, elements), formatFor(path), {}, error) ? 1 : -1;
}
