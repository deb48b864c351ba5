#pragma once

#include "platform/ui/dialogs.h"

#include <functional>
#include <optional>

class DataView;
class RowStore;

// Exporting a list to a file that the user names. The name's suffix chooses the format.
namespace list_export {

// Spreadsheet programs open an HTML table that is named like a workbook.
enum class Html { BecomesXls, GetsXlsCopy };

struct Style {
    QList<dialogs::FileType> types;
    Html html;
    // For any ending but txt, xml and htm; a failure gives its cause.
    std::function<bool(const QString &path, QString *error)> writeWorkbook;
    // Txt, xml and htm as the list shows itself, with its titles and totals, where they would otherwise
    // hold the stored values.
    bool textAsShown = false;
    // The start of the file name proposed, where the list's own name is not the user's.
    QString name = {};
};

// Why config.ini's folder for exports is not used, where it lies outside the program folder.
std::optional<QString> folderSettingUnused();
// Asks for the file, writes it and tells the outcome.
void run(DataView &list, const Style &style);
// A workbook of the texts that the list shows in those columns and computed fields that have a heading.
bool writeAsShown(const RowStore &list, const QString &path, QString *error = nullptr);
// Success names every file that the export wrote; a failure names the file and its cause.
void report(bool succeeded, const QStringList &files, const QString &cause = {});

} // namespace list_export
