/*
 * Asks for a file name and writes the list's data there in the format that the name's ending
 * selects, then reports how it went. A refused overwrite and a failed save both end in a warning
 * that the file was not saved, while a dialog left without a name ends the call silently.
 */
#include "quillon/transfer/u_save_txt.h"

#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/files/store_export.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>

namespace {

using files::Format;

// The suffix in the letter case given: report.XLS is none of them.
constexpr struct {
    const char *suffix;
    Format format;
    // Whether a first line of column headings goes with the data; plain text gets the rows alone.
    bool headings;
} formats[] = {
    {"xls", Format::Xls, true},    {"dbf", Format::Dbf, true},    {"html", Format::Html, true},
    {"shtml", Format::Html, true}, {"xhtml", Format::Html, true}, {"txt", Format::Text, false},
};

bool save(const RowStore &list, const QString &path, QString *error)
{
    for (const auto &[suffix, format, headings] : formats) {
        // The first match decides, and its result is final. An ending outside the table, or none,
        // falls through to the error below, and nothing is written.
        if (QFileInfo(path).suffix() == suffix)
            return files::saveStore(list, path, format, {.headings = headings}, error);
    }
    *error = "不能保存为这种文件";
    return false;
}

bool mayOverwrite(const QString &name)
{
    using namespace dialogs;
    return message("保存", "是否覆盖此文件: " + name, Icon::Question, Buttons::OkCancel) == Answer::Ok;
}

} // namespace

void u_save_txt(const RowStore &dw_execl, const QString &m_mc)
{
    const auto path = dialogs::saveFile({.title = "另保存",
                                         .path = m_mc + wallclock::today().toString("yyyyMMdd"),
                                         .types = {{"文本文件(*.txt)", "*.txt"}},
                                         .defaultExtension = "txt"});
    if (!path)
        return;
    const QString name = QFileInfo(*path).fileName();
    // Taken before the save, because afterwards the file exists either way and the closing message
    // could not tell an overwritten file from a new one.
    const bool existed = paths::isTaken(*path);
    QString cause;
    if (existed && !mayOverwrite(name))
        dialogs::message("警告", "文件未保存成功");
    else if (!save(dw_execl, *path, &cause))
        dialogs::message("警告", "文件未保存成功：" + *path + "\n" + cause);
    else
        dialogs::message("提示", existed ? "成功覆盖文件 " + name : "文件保存成功");
}
