#include "quillon/util/help.h"

#include "platform/core/paths.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"

void openHelp()
{
    const QString path = paths::resolve("help.html");
    const QByteArray guide = paths::readFile(":/resources/help.html").value();
    QString problem;
    if (paths::readFile(path) == guide || paths::writeFile(path, guide, &problem))
        desktop::open(QUrl::fromLocalFile(path));
    else
        dialogs::message("提示", "无法打开帮助文件: " + problem);
}
