#include "platform/ui/desktop.h"

#include "platform/core/paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace desktop {

namespace {
Service *scripted = nullptr;
}

bool start(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    if (scripted)
        return scripted->start(program, arguments);
    return QProcess::startDetached(program, arguments, paths::programFolder());
}

bool open(const QUrl &url, std::function<void()> notShown)
{
    if (url.isEmpty() || !url.isValid())
        return false;
    if (scripted)
        return scripted->open(url);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // The opener ends at once with a failure when the desktop has no program for the file. It is not
    // ended with the program, since the viewer that it started may still run under it.
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    process->setWorkingDirectory(paths::programFolder());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, notShown](int code, QProcess::ExitStatus) {
                         if (code != 0 && notShown)
                             notShown();
                         process->deleteLater();
                     });
    process->start();
    if (process->waitForStarted())
        return true;
    delete process;
    return false;
}

void setService(Service *service)
{
    scripted = service;
}

} // namespace desktop
