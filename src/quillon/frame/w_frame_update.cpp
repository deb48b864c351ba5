// Whether the program folder is up to date with the files on the update server.

#include "context/context.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/net/ftp_client.h"
#include "platform/ui/dialogs.h"
#include "quillon/frame/s_win32_find_data.h"
#include "quillon/frame/w_frame.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr Setting ftpServer{"update", "ftp_server"};
constexpr Setting ftpPort{"update", "ftp_port", "21", 1, 65535};
constexpr Setting ftpUser{"update", "ftp_user"};
constexpr Setting ftpPassword{"update", "ftp_password"};
constexpr Setting ftpFolder{"update", "ftp_folder"};

constexpr const char *updaters[] = {"ftpget", "ftpget.exe"};

s_win32_find_data remoteData(const FtpClient::Entry &entry)
{
    s_win32_find_data found;
    found.dwfileattributes = entry.folder ? s_win32_find_data::directoryAttribute : 0;
    found.setFileName(entry.name);
    found.ftlastwritetime = filetime::of(entry.modified);
    return found;
}

// The server tells whole seconds only.
s_win32_find_data localData(const QFileInfo &file)
{
    s_win32_find_data found;
    found.setFileName(file.fileName());
    QDateTime written = file.lastModified().toUTC();
    // Rebuilding the time from hour, minute and second drops the milliseconds: a file written at
    // 10:15:30.700 is compared as 10:15:30 and ties with a server time of that second.
    written.setTime(QTime(written.time().hour(), written.time().minute(), written.time().second()));
    found.ftlastwritetime = filetime::of(written);
    return found;
}

// A file that is missing here, or older than the server's.
int outOfDate(const FtpClient::Entry &entry, const QString &localFolder)
{
    const QFileInfo local(localFolder + '/' + entry.name);
    if (!local.exists())
        return 1;
    const s_win32_find_data remote = remoteData(entry);
    // Only a later remote time adds 1; a tie or a newer local file adds 0, so the caller can sum
    // the results.
    return comparefiletime(remote.ftlastwritetime, localData(local).ftlastwritetime) == 1 ? 1 : 0;
}

} // namespace

void w_frame::ue_netupdate()
{
    const QDir folder(paths::programFolder());
    // Either name is enough to keep the message away, but it must be a file: a folder called
    // ftpget does not count.
    if (std::ranges::none_of(updaters,
                             [&](const char *name) { return QFileInfo(folder.filePath(name)).isFile(); }))
        dialogs::message("提示", "您没有安装自动更新功能");
}

// The remote folder and the first level of its sub-folders; a folder missing here counts once, and so does
// each of its files.
int w_frame::f_ftpcount()
{
    // Pending events are handled here and again before each root entry, because the listings hold
    // up this thread. Other handlers can therefore run before the count is finished.
    QCoreApplication::processEvents();
    // toInt gives 0 for text that is not a number, so such a port falls back to 21, as zero or a
    // negative one does.
    const FtpClient client({.host = ftpServer.value().trimmed(),
                            .port = ftpPort.value().toInt() > 0 ? ftpPort.value().toInt() : 21,
                            .user = ftpUser.value(),
                            .password = ftpPassword.value()});
    const QString root = ftpFolder.value().trimmed();
    const QString localRoot = paths::programFolder();
    const std::optional<QList<FtpClient::Entry>> entries = client.list(root);
    if (!entries)
        return -1;
    int count = 0;
    for (const FtpClient::Entry &entry : *entries) {
        QCoreApplication::processEvents();
        if (!entry.folder) {
            count += outOfDate(entry, localRoot);
            continue;
        }
        const QString localFolder = localRoot + '/' + entry.name;
        // A missing folder does not end the step: with three files on the server it adds 1 here
        // and 3 below, 4 in all, since none of them exists locally.
        if (!QFileInfo(localFolder).isDir())
            ++count;
        // Unlike the root, a sub-folder that cannot be listed does not make the result -1: it
        // counts as empty and the loop goes on. Folders inside it are not entered.
        const std::optional<QList<FtpClient::Entry>> inside = client.list(root + '/' + entry.name);
        for (const FtpClient::Entry &file : inside.value_or(QList<FtpClient::Entry>()))
            count += outOfDate(file, localFolder);
    }
    return count;
}
