/*
 * Turns the guide, a web address or a page file into a URL and passes it to show(), which checks
 * that a local page exists before asking the desktop to open it.
 */
#include "quillon/util/help.h"

#include "platform/core/paths.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

// `name` is what the user knows the page as.
void show(const QUrl &url, const QString &name)
{
    const QString place = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        dialogs::message("提示", "找不到" + name + "：" + place);
        return;
    }
    // Captures copies, so the box still has its texts if it is run after show() has returned. It
    // also serves the immediate failure below.
    const auto tellWhere = [name, place, local = url.isLocalFile()] {
        dialogs::message("提示", "本机没有可以显示" + name + "的浏览器。\n" + name +
                                     (local ? "在：" : "的网址：") + place +
                                     "\n可以复制到有浏览器的电脑上打开。");
    };
    if (!desktop::open(url, tellWhere))
        tellWhere();
}

} // namespace

void openHelp()
{
    const QString path = paths::resolve("help.html");
    const QByteArray guide = paths::readFile(":/resources/help.html").value();
    QString problem;
    // A missing file reads as nullopt, which differs from the guide, so it is written. An
    // identical one is left alone and needs no write access.
    if (paths::readFile(path) != guide && !paths::writeFile(path, guide, &problem)) {
        dialogs::message("提示", "无法打开帮助文件: " + problem);
        return;
    }
    show(QUrl::fromLocalFile(path), "用户手册");
}

void openAddress(const QString &address)
{
    if (address.trimmed().isEmpty())
        dialogs::message("提示", "尚未设置此网页的地址");
    else
        show(QUrl::fromUserInput(address.trimmed()), "网页");
}

void openPageFile(const QString &path)
{
    show(QUrl::fromLocalFile(path), "网页");
}
