#include "quillon/lists/list_export.h"

#include "platform/core/clock.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/core/waiting.h"
#include "platform/files/store_export.h"
#include "platform/ui/busy_painting.h"
#include "platform/ui/data_view.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace list_export {
namespace {

const QString title = "提示!";

// The path with its links followed, also where its last parts do not exist yet.
QString canonical(const QString &path)
{
    QString existing = QDir::cleanPath(path), rest;
    while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).path()) {
        rest = QFileInfo(existing).fileName() + (rest.isEmpty() ? "" : "/") + rest;
        existing = QFileInfo(existing).path();
    }
    const QString found = QFileInfo(existing).canonicalFilePath();
    return rest.isEmpty() ? found : found + '/' + rest;
}

bool liesIn(const QString &path, const QString &folder)
{
    const QString inside = canonical(path), outer = canonical(folder);
    return !outer.isEmpty() && (inside == outer || inside.startsWith(outer + '/'));
}

QString configuredFolder()
{
    const QString configured = ini::read("config.ini", "boot", "direct_export").trimmed();
    return configured.isEmpty() ? QString() : paths::resolve(configured);
}

QString ownFolder()
{
    return paths::resolve("export");
}

// The setting's folder where it lies in the program folder, else the program's own export folder. Only a
// folder in the program folder is made.
QString exportFolder()
{
    const QString wanted = configuredFolder();
    const QString folder = !wanted.isEmpty() && liesIn(wanted, paths::programFolder()) ? wanted : ownFolder();
    QDir().mkpath(folder);
    return folder;
}

// A list's name as the start of a file name: never hidden, never a folder.
QString fileStem(const DataView &list, const QString &given)
{
    static const QRegularExpression unfit(R"(^[.\s]+|[/\\:*?"<>|])");
    QString stem = QFileInfo(given.isEmpty() ? list.tag : given).fileName().remove(unfit);
    if (stem.isEmpty())
        stem = list.definitionName();
    return stem;
}

std::optional<QString> askForFile(DataView &list, const Style &style)
{
    if (list.tag.isEmpty())
        list.tag = list.definitionName();
    const bool isGrid = list.definition().style == Definition::Style::Grid;
    const QString suffix = isGrid ? "xls" : "htm";
    const QString name =
        fileStem(list, style.name) + wallclock::now().toString("yyyyMMddhhmmss") + '.' + suffix;
    return dialogs::saveFile({"请选择文件类型", exportFolder() + '/' + name, style.types, suffix});
}

// What the list shows in those columns and computed fields that have a heading, in their order on the
// screen, with the widths that their texts take.
std::optional<files::Table> shownTable(const RowStore &list, QString *error)
{
    // One row for each column of the workbook, which its order and its width come from.
    RowStore columns("d_sys_forexport");
    for (const Element *element : files::detailElements(list)) {
        const Element *heading = files::headingOf(list, *element);
        if (!element->visible || !element->visible.expression.isEmpty() || !heading)
            continue;
        qsizetype longest = 4;
        for (int row = 1; row <= list.rowCount(); ++row) {
            waiting::meanwhile();
            longest = std::max(longest, list.displayText(row, element->name).size());
        }
        const int row = columns.insertRow();
        columns.setItem(row, "name", element->name);
        columns.setItem(row, "iscompute", element->kind == Element::Kind::Computed ? 1 : 0);
        columns.setItem(row, "x", element->x);
        columns.setItem(row, "title", heading->text);
        columns.setItem(row, "len_max", qint64(longest));
    }
    if (columns.rowCount() == 0) {
        if (error)
            *error = "没有带标题的列可以导出";
        return std::nullopt;
    }
    columns.applySort();
    QList<const Element *> elements;
    for (int row = 1; row <= columns.rowCount(); ++row)
        elements << list.object(columns.text(row, "name"));
    files::Table table = files::shownTable(list, elements, files::Cells::AsText);
    for (int row = 1; row <= columns.rowCount(); ++row)
        table.fields[row - 1].width = double(columns.integer(row, "len_max"));
    return table;
}

std::optional<files::Format> textFormatOf(const QString &path)
{
    static const QHash<QString, files::Format> formats = {
        {"txt", files::Format::Text}, {"xml", files::Format::Xml}, {"htm", files::Format::Html}};
    const auto format = formats.find(QFileInfo(path).suffix().toLower());
    return format == formats.end() ? std::nullopt : std::optional(*format);
}

// Whatever goes wrong here, the HTML file still holds the export. Gives the files that hold it.
QStringList copyToXls(const QString &path, Html html)
{
    const QFileInfo source(path);
    const QString target = source.dir().filePath(source.completeBaseName() + ".xls");
    const QString name = QFileInfo(target).fileName();
    const bool mayWrite =
        !paths::isTaken(target) ||
        (html == Html::BecomesXls && dialogs::confirm(title, QString("%1 已存在,要替换它吗?").arg(name), 2));
    const std::optional<QByteArray> content = mayWrite ? paths::readFile(path) : std::nullopt;
    if (!content || !paths::writeFile(target, *content)) {
        dialogs::message(title, QString("未能生成 %1,导出的内容在 %2 中。").arg(name, source.fileName()),
                         dialogs::Icon::Warning);
        return {path};
    }
    if (html == Html::BecomesXls && QFile::remove(path))
        return {target};
    return {path, target};
}

} // namespace

std::optional<QString> folderSettingUnused()
{
    const QString wanted = configuredFolder();
    if (wanted.isEmpty() || liesIn(wanted, paths::programFolder()))
        return std::nullopt;
    return QString("config.ini 中 [boot] 的 direct_export 是“%1”，它不在程序文件夹 %2 中，没有使用：导出放在 "
                   "%3 中。")
        .arg(ini::read("config.ini", "boot", "direct_export").trimmed(), paths::programFolder(), ownFolder());
}

void run(DataView &list, const Style &style)
{
    const std::optional<QString> path = askForFile(list, style);
    if (!path)
        return;
    if (path->isEmpty() || QFileInfo(*path).isDir()) {
        dialogs::message(title, "请选择要导出的文件名称");
        return;
    }
    const std::optional<files::Format> format = textFormatOf(*path);
    QString cause;
    const bool written = [&] {
        const WaitPointer busy;
        // The file dialog leaves the screen at once, and the window paints while the file is made.
        paintWhileBusy(list.window());
        const waiting::Meanwhile painted(&servePaintWhileBusy);
        if (!format)
            return style.writeWorkbook(*path, &cause);
        const files::WriteOptions options{.headings = style.textAsShown,
                                          .encoding = encodings::Encoding::Utf16Le};
        if (style.textAsShown) {
            const std::optional<files::Table> table = shownTable(list, &cause);
            return table && files::writeTable(*path, *table, *format, options, &cause);
        }
        // A report, such as a statement, stores no rows: its file is read, and carries its totals.
        const files::Totals totals =
            list.definition().updateTable.isEmpty() ? files::Totals::Shown : files::Totals::Left;
        return files::saveStore(list, *path, *format, options, &cause, totals);
    }();
    report(written,
           written && format == files::Format::Html ? copyToXls(*path, style.html) : QStringList{*path},
           cause);
}

bool writeAsShown(const RowStore &list, const QString &path, QString *error)
{
    const std::optional<files::Table> table = shownTable(list, error);
    return table && files::writeTable(path, *table, files::Format::Xls, {}, error);
}

void report(bool succeeded, const QStringList &files, const QString &cause)
{
    if (succeeded)
        dialogs::message(title, QStringList{"导出文件成功", files.join('\n')}.join('\n'));
    else if (cause.isEmpty())
        dialogs::message(title, "导出文件失败");
    else
        dialogs::message(title, QString("导出文件失败：%1\n%2").arg(files.value(0), cause));
}

} // namespace list_export
