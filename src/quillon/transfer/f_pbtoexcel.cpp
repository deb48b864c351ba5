/*
 * Writes the list's detail columns to a temporary xlsx file and has the desktop open it.
 * reportTable() builds the columns and their widths, openReport() writes and opens the file, and
 * the Outcome tells which step failed. That number is shown to the user, while the caller gets
 * only 1 or 0.
 */
#include "quillon/transfer/f_pbtoexcel.h"

#include "platform/data/row_store.h"
#include "platform/files/store_export.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/input.h"
#include "quillon/transfer/f_columname.h"

#include <QDir>
#include <QTemporaryFile>

namespace {

enum Outcome { Opened = 0, NotWritten = -1, NotOpened = -2 };

// A heading 350 units wide gives a column of 350 / 35 = 10.
constexpr double unitsPerCharacter = 35;
constexpr double widthWithoutHeading = 12;

// An aid for layout authors: an object named tz4 reports what it is, unless it comes last.
void describeProbe(const RowStore &list)
{
    // Both arrays are indexed by the enums' values, so their order must follow the enums.
    static const char *const kinds[] = {"column", "text", "compute", "line", "rectangle", "bitmap", "button"};
    static const char *const bands[] = {"header",  "header.%1", "detail",    "trailer.%1",
                                        "summary", "footer",    "foreground"};
    const Element *probe = list.object("tz4");
    if (!probe || probe == &list.definition().elements.back())
        return;
    dialogs::message({}, QString(".type   ") + kinds[int(probe->kind)]);
    dialogs::message({}, ".band   " +
                             QString(bands[int(probe->band)]).replace("%1", QString::number(probe->group)));
}

files::Table reportTable(const RowStore &list)
{
    QList<const Element *> elements = files::detailElements(list);
    // Removed before the table is built, so that its fields and the elements share their indexes
    // in the loop below.
    elements.removeIf([](const Element *element) { return element->name == "asd"; });
    files::Table table = files::shownTable(list, elements);
    for (int i = 0; i < elements.size(); ++i) {
        const Element *heading = files::headingOf(list, *elements[i]);
        table.fields[i].width = heading ? heading->width / unitsPerCharacter : widthWithoutHeading;
    }
    return table;
}

Outcome openReport(const RowStore &list, const QString &title)
{
    const WaitPointer busy;
    const files::Table table = reportTable(list);
    // Three fields give "A1:C1".
    const QString titleRange = "A1:" + f_columname(table.fields.size()) + "1";
    QTemporaryFile file(QDir::temp().filePath("tabrel-XXXXXX.xlsx"));
    if (!file.open() || !files::writeReport(file.fileName(), table, {title, titleRange}))
        return NotWritten;
    if (!desktop::open(QUrl::fromLocalFile(file.fileName())))
        return NotOpened;
    // A return before this point deletes the file; once opened, it must outlive this function for
    // the other program to read.
    file.setAutoRemove(false);
    return Opened;
}

} // namespace

int f_pbtoexcel(const RowStore &adw, const QString &reptitle)
{
    describeProbe(adw);
    const Outcome outcome = openReport(adw, reptitle);
    if (outcome != Opened)
        dialogs::message("OLE错误", "OLE无法连接!错误号：" + QString::number(outcome));
    return outcome == Opened ? 1 : 0;
}
