/*
 * Answers questions about lettered drives on a system that has mount points instead. The queries
 * about one drive turn their argument into a QStorageInfo through volumeOf(), where an invalid one
 * stands for no such drive. Letters are worked out afresh on each call, so a mount or unmount
 * between two calls can shift the letters after it.
 */
#include "quillon/util/disk_functions.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStorageInfo>

#include <sys/statvfs.h>

namespace {

QMap<QChar, QStorageInfo> drives()
{
    // The map sorts by mount point, which fixes the order of the letters: with /data and /mnt/usb
    // mounted, D is /data and E is /mnt/usb.
    QMap<QString, QStorageInfo> byMountPoint;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isReady() && !volume.isRoot())
            byMountPoint.insert(volume.rootPath(), volume);
    }
    QMap<QChar, QStorageInfo> lettered{{'C', QStorageInfo::root()}};
    char letter = 'D';
    // D to Z is room for 23 volumes; those sorted after them get no letter and are reached by path
    // only.
    for (auto volume = byMountPoint.cbegin(); volume != byMountPoint.cend() && letter <= 'Z'; ++volume)
        lettered.insert(QChar(letter++), *volume);
    return lettered;
}

QStorageInfo volumeOf(const QString &name)
{
    if (name.startsWith('/'))
        return QStorageInfo(name);
    // Only the first character counts, so "c:\temp" is C. A letter not given out yields a default,
    // invalid QStorageInfo.
    return name.isEmpty() ? QStorageInfo() : drives().value(name.front().toUpper());
}

bool isRemovable(const QStorageInfo &volume)
{
    // /dev/sda1 becomes /sys/class/block/sda1, a link into the folder of its disk, which is why
    // ".." from there reaches the disk.
    const QString device =
        "/sys/class/block/" + QFileInfo(QString::fromLocal8Bit(volume.device())).fileName();
    // A partition has the flag of the disk above it.
    for (const char *flag : {"/removable", "/../removable"}) {
        // The first flag that opens decides. Network and memory file systems have no such entry
        // and end as not removable.
        if (QFile file(device + flag); file.open(QIODevice::ReadOnly))
            return file.read(1) == "1";
    }
    return false;
}

QString typeOf(const QStorageInfo &volume)
{
    static const QMap<QByteArray, const char *> byFileSystem{
        {"iso9660", "CDROM"}, {"udf", "CDROM"},         {"tmpfs", "RAMDISK"}, {"ramfs", "RAMDISK"},
        {"nfs", "REMOTE"},    {"nfs4", "REMOTE"},       {"cifs", "REMOTE"},   {"smb3", "REMOTE"},
        {"9p", "REMOTE"},     {"fuse.sshfs", "REMOTE"},
    };
    // The file system's type goes first; the removable flag matters only for types that the table
    // lacks.
    return byFileSystem.value(volume.fileSystemType(), isRemovable(volume) ? "REMOVABLE" : "FIXED");
}

} // namespace

std::optional<QString> DiskFunctions::uf_disk_gettype(const QString &as_rootpathname)
{
    const QStorageInfo volume = volumeOf(as_rootpathname);
    return volume.isValid() ? std::optional(typeOf(volume)) : std::nullopt;
}

bool DiskFunctions::uf_disk_isavailable(const QString &as_rootpathname)
{
    return volumeOf(as_rootpathname).isValid();
}

std::optional<QString> DiskFunctions::uf_disk_getvolumename(const QString &as_rootpathname)
{
    const QStorageInfo volume = volumeOf(as_rootpathname);
    return volume.isValid() ? std::optional(volume.name()) : std::nullopt;
}

std::optional<QString> DiskFunctions::uf_disk_getserialnumber(const QString &as_rootpathname)
{
    const QStorageInfo volume = volumeOf(as_rootpathname);
    struct statvfs facts;
    // The validity test comes first, so statvfs() is never asked about a drive that was not found.
    if (!volume.isValid() || statvfs(QFile::encodeName(volume.rootPath()).constData(), &facts) != 0)
        return std::nullopt;
    return QString::number(quint32(facts.f_fsid));
}

qint64 DiskFunctions::uf_disk_getfreespace(const QString &as_rootpathname)
{
    const QStorageInfo volume = volumeOf(as_rootpathname);
    return volume.isValid() ? volume.bytesAvailable() : -1;
}

QString DiskFunctions::uf_disk_getcdrom()
{
    QString letters;
    for (const auto &[letter, volume] : drives().toStdMap()) {
        if (typeOf(volume) == "CDROM")
            letters += letter;
    }
    return letters;
}

QString DiskFunctions::uf_disk_getavailable()
{
    const QList<QChar> letters = drives().keys();
    return QString(letters.constData(), letters.size());
}
