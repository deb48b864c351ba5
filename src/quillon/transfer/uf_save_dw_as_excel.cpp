#include "quillon/transfer/uf_save_dw_as_excel.h"

#include "platform/files/store_export.h"

#include <QFileInfo>

int uf_save_dw_as_excel(const RowStore &list, const QString &path)
{
    using files::Format;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const Format format = suffix == "xlsx" ? Format::Xlsx : suffix == "csv" ? Format::Csv : Format::Xls;
    const auto elements = files::shownElements(list);
    return !elements.isEmpty() && files::writeTable(path, files::shownTable(list, elements), format) ? 1 : -1;
}
