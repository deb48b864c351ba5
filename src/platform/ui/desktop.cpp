#include "platform/ui/desktop.h"

#include "platform/core/paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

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

bool open(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid())
        return false;
    if (scripted)
        return scripted->open(url);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}

void setService(Service *service)
{
    scripted = service;
}

} // namespace desktop
