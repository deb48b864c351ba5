/*
 * Finds the picture for a name: a name that resolves to an existing file is read from it, and
 * other names are looked up among the theme pictures and scaled for the screen.
 */
#include "sordin/drawing/qvx_vo_resource.h"

#include "platform/core/paths.h"
#include "platform/ui/pictures.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace {

bool isFile(const QString &name)
{
    return QFileInfo(paths::resolve(name.trimmed())).isFile();
}

QImage themePicture(const QString &name)
{
    const qreal ratio = qGuiApp->devicePixelRatio();
    // At a ratio of 1.5 this asks for 24 dots; setting the ratio on the image below brings its
    // logical size back to 16.
    const int dots = qRound(qvx_vo_resource::stockSize * ratio);
    QImage image = pictures::image(name, dots);
    if (!image.isNull()) {
        image = image.scaled(dots, dots, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(ratio);
    }
    return image;
}

} // namespace

Bitmap qvx_vo_resource::wf_load(const QString &rsname, int &lw, int &lh) const
{
    // Cleared first, so that the early returns below leave the size 0.
    lw = lh = 0;
    const QString name = rsname.trimmed();
    if (name.isEmpty())
        return nullptr;
    QImage image = isFile(name) ? QImage(paths::resolve(name)) : themePicture(name);
    if (image.isNull())
        return nullptr;
    const QSize size = image.deviceIndependentSize().toSize();
    lw = size.width();
    lh = size.height();
    return std::make_shared<const QImage>(std::move(image));
}

bool qvx_vo_resource::isStock(const QString &name)
{
    return name.endsWith(".ico") || !isFile(name);
}
