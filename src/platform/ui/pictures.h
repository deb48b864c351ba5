#pragma once

#include <QIcon>
#include <QImage>

// Pictures by stock name or file name (see pictureFile), loaded once. An unknown name gives a null one.
namespace pictures {

QIcon icon(const QString &name);
// A theme icon comes in the size nearest above `pixels`; a real file in its own.
QImage image(const QString &name, int pixels = 32);

} // namespace pictures
