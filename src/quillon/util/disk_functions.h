#pragma once

#include <QString>

#include <optional>

// Drives are the mounted volumes: "C" is the root volume, and the others follow from "D" in the order of
// their mount points. An argument names a drive by its first letter, or is a full path on the volume.
struct DiskFunctions {
    // "REMOVABLE", "FIXED", "REMOTE", "CDROM" or "RAMDISK"
    static std::optional<QString> uf_disk_gettype(const QString &as_rootpathname);
    static bool uf_disk_isavailable(const QString &as_rootpathname);
    static std::optional<QString> uf_disk_getvolumename(const QString &as_rootpathname);
    // The low 32 bits of the file system's id, in decimal digits.
    static std::optional<QString> uf_disk_getserialnumber(const QString &as_rootpathname);
    // In bytes; -1 when there is no such drive.
    static qint64 uf_disk_getfreespace(const QString &as_rootpathname);
    // The letters of the CD-ROM drives, and of all drives.
    static QString uf_disk_getcdrom();
    static QString uf_disk_getavailable();
};
