#include "quillon/util/help.h"

#include "platform/core/paths.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"

#include <QDir>

void openHelp()
{
    const QString path = paths::resolve("help.html");
    const QByteArray guide = paths::readFile(":/resources/help.html").value();
    QString problem;
    if (paths::readFile(path) != guide && !paths::writeFile(path, guide, &problem)) {
        dialogs::message("提示", "无法打开帮助文件: " + problem);
        return;
    }
    const auto tellWhere = [path] {
        dialogs::message("提示", "本机没有可以显示帮助的浏览器。\n用户手册在：" +
                                     QDir::toNativeSeparators(path) + "\n可以复制到有浏览器的电脑上打开。");
    };
    if (!desktop::open(QUrl::fromLocalFile(path), tellWhere))
        tellWhere();
}
