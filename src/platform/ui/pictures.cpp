/*
 * Loads pictures by name and keeps them in two caches, one of images per size and one of icons
 * assembled from those images. Both use keys that include the program folder.
 */
#include "platform/ui/pictures.h"

#include "platform/core/paths.h"
#include "platform/core/picture_table.h"

#include <QCoreApplication>
#include <QHash>
#include <QImageReader>

namespace pictures {

namespace {

QHash<QString, QIcon> icons;
QHash<std::pair<QString, int>, QImage> images;

// A relative name means another file once the program folder has changed.
QString cacheKey(const QString &name)
{
    return paths::programFolder() + '\n' + name;
}

} // namespace

QIcon icon(const QString &name)
{
    const QString key = cacheKey(name);
    if (const auto known = icons.constFind(key); known != icons.cend())
        return *known;

    QIcon result;
    for (const int pixels : {16, 22, 32, 48, 64}) {
        const QImage picture = image(name, pixels);
        // The empty icon is not stored, so a later call tries the name again.
        if (picture.isNull())
            return {};
        // A file that yields the same size for all five requests is added only once.
        if (!result.availableSizes().contains(picture.size()))
            result.addPixmap(QPixmap::fromImage(picture));
    }
    if (icons.isEmpty())
        qAddPostRoutine([] { icons.clear(); }); // pixmaps must not outlive the application
    icons.insert(key, result);
    return result;
}

QImage image(const QString &name, int pixels)
{
    const std::pair key(cacheKey(name), pixels);
    if (const auto known = images.constFind(key); known != images.cend())
        return *known;

    const QString file = pictureFile(name, pixels);
    // A name without a file is looked up again next time, whereas a file that fails to read is
    // cached as a null image.
    if (file.isEmpty())
        return {};
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return *images.insert(key, reader.read());
}

} // namespace pictures
