/*
 * Finds the image file for a picture name by trying a direct theme name, then a real file, then
 * the table. iconFor() reduces the name to a table key and gives an icon name, and themeFile()
 * looks for that icon in the Oxygen folders, size by size. An empty string means "not found" at
 * each stage and passes through to the caller, so no stage reports an error. The lookup hash is
 * built from the constant array on first use, and pictureNames() lists the same array.
 */
#include "platform/core/picture_table.h"

#include "platform/core/paths.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

// The name must be in lower case and without a folder, because iconFor() brings its argument to
// that form before the lookup; a row written otherwise would never be found.
struct Entry {
    const char *name;
    const char *icon;
};

// Several names may share an icon, but each name should stand once: in the hash a later row
// replaces an earlier one, while pictureNames() would list both.
constexpr Entry entries[] = {
    // Commands
    {"browse!", "view-list-details"},
    {"clear!", "document-edit"},
    {"close!", "window-close"},
    {"compute!", "accessories-calculator"},
    {"copy!", "edit-copy"},
    {"deleterow!", "edit-table-delete-row"},
    {"editdatagrid!", "view-form-table"},
    {"editobject!", "story-editor"},
    {"excel!", "application-vnd.ms-excel"},
    {"exit!", "application-exit"},
    {"export5!", "document-export"},
    {"find!", "edit-find"},
    {"formatdollar!", "document-sign"},
    {"help!", "help-contents"},
    {"import5!", "document-import"},
    {"insert!", "list-add"},
    {"insert5!", "edit-table-insert-row-below"},
    {"new!", "document-new"},
    {"notfound!", "edit-delete"},
    {"placecolumn5!", "edit-table-insert-column-right"},
    {"preview!", "document-print-preview"},
    {"print!", "document-print"},
    {"regenerate!", "folder-sync"},
    {"regenerate5!", "document-revert"},
    {"retrieve!", "system-search"},
    {"save!", "document-save"},
    {"scriptyes!", "task-complete"},
    {"search!", "view-filter"},
    {"selectall!", "edit-select"},
    {"sort!", "view-sort-ascending"},
    {"spacehorizontal!", "view-financial-transfer"},
    {"undo!", "edit-undo"},
    {"update5!", "document-save-all"},
    {"vcrfirst!", "go-first"},
    {"vcrlast!", "go-last"},
    {"vcrnext!", "go-next"},
    {"vcrprior!", "go-previous"},
    {"watcom!", "view-filter"},
    {"custom009!", "dialog-close"},
    {"custom023!", "document-close"},
    {"custom024!", "view-refresh"},
    {"custom032!", "edit-select-all"},
    {"custom038!", "dialog-ok-apply"},
    {"custom048!", "document-new-from-template"},
    {"custom066!", "office-chart-pie"},
    {"custom073!", "office-chart-bar"},
    {"custom074!", "printer-printing"},
    {"custom082!", "list-remove"},
    {"custom098!", "view-restore"},
    {"custom099!", "view-fullscreen"},

    // Windows, modules and tree items
    {"addwatch!", "chronometer"},
    {"addwatch5!", "bookmarks"},
    {"alignbottom!", "align-vertical-bottom"},
    {"appicon!", "view-pim-tasks"},
    {"application!", "user-home"},
    {"arrangeicons!", "view-list-icons"},
    {"arrangetables!", "insert-table"},
    {"arrangetables5!", "view-grid"},
    {"blob!", "preferences-desktop-printer"},
    {"borderresize!", "transform-scale"},
    {"bringtofront!", "window-duplicate"},
    {"cascade!", "preferences-system-windows"},
    {"checkin!", "archive-insert"},
    {"computesum!", "formula"},
    {"computetoday5!", "view-calendar-day"},
    {"configodbc!", "help-about"},
    {"createruntime5!", "run-build"},
    {"datapipeline!", "view-split-left-right"},
    {"groupbox!", "view-form"},
    {"layer!", "document-multiple"},
    {"library5!", "folder-documents"},
    {"libraryopen!", "document-open-folder"},
    {"pastefunction!", "edit-paste"},
    {"project!", "project-development"},
    {"rectangle!", "view-list-text"},
    {"report5!", "view-statistics"},
    {"runreport5!", "document-preview"},
    {"runwindow!", "system-run"},
    {"sql!", "server-database"},
    {"todolist!", "view-calendar-tasks"},
    {"unionreturn!", "merge"},
    {"window!", "window-new"},
    {"custom005!", "view-pim-notes"},
    {"custom039!", "folder"},
    {"custom040!", "folder-green"},
    {"custom041!", "folder-orange"},
    {"custom042!", "folder-violet"},
    {"custom043!", "folder-yellow"},
    {"custom044!", "folder-red"},
    {"custom045!", "folder-cyan"},
    {"custom046!", "folder-brown"},
    {"custom047!", "folder-grey"},
    {"custom050!", "folder-open"},
    {"custom087!", "computer"},
    {"custom088!", "network-workgroup"},

    // Files of the button strips and toolbars
    {"add.png", "list-add"},
    {"all.png", "utilities-file-archiver"},
    {"close2.png", "dialog-close"},
    {"copy.png", "edit-copy"},
    {"cut.png", "edit-cut"},
    {"del.png", "edit-delete"},
    {"edit.png", "document-edit"},
    {"find.ico", "edit-find"},
    {"list.png", "view-financial-list"},
    {"refresh.png", "view-refresh"},
    {"report.png", "view-documents-finances"},
    {"report_link.png", "accessories-dictionary"},
    {"yes.png", "dialog-ok-apply"},
    {"上.png", "go-up"},
    {"下.png", "go-down"},
    {"出纳业务.png", "accessories-text-editor"},
    {"出纳报表.png", "x-office-spreadsheet"},
    {"列格式.png", "edit-table-insert-column-right"},
    {"基础数据.png", "server-database"},
    {"复制新增.png", "tab-duplicate"},
    {"导航.png", "go-home"},
    {"应收款.png", "view-calendar-list"},
    {"查找.png", "edit-find"},
    {"系统管理.png", "preferences-system"},
    {"表.png", "system-users"},
    {"记现金账.png", "wallet-open"},
    {"资金月报表.png", "view-statistics"},
    {"退出.png", "application-exit"},

    // Files of the status bar, the navigation page, trees and dialogs
    {"appname.gif", "view-pim-tasks"},
    {"cancel.jpg", "dialog-cancel"},
    {"checked.bmp", "checkbox"},
    {"checkedgrey.bmp", "task-ongoing"},
    {"dir1a.bmp", "folder"},
    {"dir1b.bmp", "folder-open"},
    {"func_other.gif", "applications-other"},
    {"func_otheritem.gif", "arrow-right"},
    {"function_title.gif", "applications-office"},
    {"hj.ico", "view-pim-tasks"},
    {"jtyh.jpg", "view-bank"},
    {"login.jpg", "dialog-ok-apply"},
    {"microhelp.bmp", "server-database"},
    {"module.gif", "folder-blue"},
    {"page1.bmp", "page-simple"},
    {"page2.bmp", "page-2sides"},
    {"page3.bmp", "page-3sides"},
    {"pic001.bmp", "user-home"},
    {"pic_back3.jpg", "preferences-desktop-wallpaper"},
    {"pwd.jpg", "dialog-password"},
    {"report.bmp", "text-plain"},
    {"status.bmp", "dialog-information"},
    {"time.gif", "preferences-system-time"},
    {"unchecked.bmp", "select-rectangular"},
    {"user.gif", "user-identity"},
    {"xjzp.jpg", "view-bank-account-checking"},
    {"zzzp.jpg", "view-bank-account-savings"},
    {"提示.gif", "help-hint"},

    // The icon grid numbers its pictures by position; higher numbers start again at the first.
    {"01.gif", "accessories-text-editor"},
    {"02.gif", "wallet-open"},
    {"03.gif", "view-calendar-list"},
    {"04.gif", "office-address-book"},
    {"05.gif", "utilities-file-archiver"},
    {"06.gif", "office-chart-bar"},
    {"07.gif", "system-users"},
    {"08.gif", "accessories-dictionary"},
    {"09.gif", "office-chart-pie"},
    {"10.gif", "x-office-spreadsheet"},
    {"11.gif", "preferences-system"},
    {"12.gif", "office-calendar"},
};
// Must equal the number of rows from 01.gif on. A larger value would produce keys that have no
// row, a smaller one would leave the last rows out of reach.
constexpr int numberedPictures = 12;

// Gives the icon's name, or an empty string for an unknown picture, which themeFile() answers with
// an empty path.
QString iconFor(const QString &name)
{
    static const auto icons = [] {
        QHash<QString, QString> table;
        for (const Entry &entry : entries)
            table.insert(entry.name, entry.icon);
        return table;
    }();
    // Greedy, so it removes everything up to the last slash or backslash: C:\Pic\Save.PNG, already
    // in lower case, becomes save.png.
    static const QRegularExpression folder(R"(^.*[\\/])");
    // Takes 1 to 9999 with any leading zeros, so toInt() cannot overflow. 0.gif does not match and
    // is looked up as it stands.
    static const QRegularExpression numbered(R"(^0*([1-9]\d{0,3})\.gif$)");

    QString key = name.toLower().remove(folder);
    // Counting from zero for the remainder keeps 12 from turning into 0: 12.gif stays 12.gif,
    // 13.gif gives 12 % 12 + 1 = 1 and so 01.gif, and 7.gif becomes 07.gif.
    if (const auto match = numbered.match(key); match.hasMatch())
        key = QString::asprintf("%02d.gif", (match.captured(1).toInt() - 1) % numberedPictures + 1);
    return icons.value(key);
}

// Size counts before group: an icon in the last group at a preferred size wins over one in the
// first group at a less suitable size.
QString themeFile(const QString &icon, int pixels)
{
    // A slash would make the name point to another folder than the group's.
    if (icon.isEmpty() || icon.contains('/'))
        return {};
    // Must be ascending for lower_bound(), and is not static because each call reorders it.
    std::array sizes{16, 22, 32, 48, 64, 128, 256};
    // Puts the sizes from `pixels` upwards first, then the smaller ones from large to small. For
    // 40 the rotation gives 48, 64, 128, 256, 16, 22, 32 and returns the place of 16; the reversal
    // from there ends the list with 32, 22, 16. Above 256 nothing is large enough, so the whole
    // list is reversed and starts at 256.
    const auto smaller = std::rotate(sizes.begin(), std::ranges::lower_bound(sizes, pixels), sizes.end());
    std::reverse(smaller, sizes.end());
    for (const int size : sizes) {
        for (const char *group :
             {"actions", "apps", "places", "status", "devices", "mimetypes", "categories", "emblems"}) {
            // The first arg() fills both places of %1, as in 32x32; the second fills group and
            // icon in one pass, so a percent sign in the icon's name is not taken for a place.
            const QString file =
                QString("/usr/share/icons/oxygen/base/%1x%1/%2/%3.png").arg(size).arg(group, icon);
            if (QFileInfo::exists(file))
                return file;
        }
    }
    return {};
}

} // namespace

QString pictureFile(const QString &name, int pixels)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return {};
    // The rest after the first colon goes to the theme unchanged, without the table and without
    // lower case.
    if (wanted.startsWith("icon:"))
        return themeFile(wanted.section(':', 1), pixels);
    // A closing exclamation mark means a stock name, which is not looked for on disk.
    if (!wanted.endsWith('!')) {
        // A folder of that name does not count. A missing file falls through to the table by its
        // bare name: pic\Copy.png then gives the icon edit-copy.
        if (const QString file = paths::resolve(wanted); QFileInfo(file).isFile())
            return file;
    }
    return themeFile(iconFor(wanted), pixels);
}

QStringList pictureNames()
{
    QStringList names;
    for (const Entry &entry : entries)
        names << entry.name;
    return names;
}
