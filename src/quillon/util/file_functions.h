#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Files and folders. Names go through paths::resolve, and a full path is one that starts at the root.
// Of the attributes, "R" is the missing write bit and "D" a folder; "H", "S" and "A" have no equivalent,
// read as unset and are passed over when set. In security mode nothing existing is replaced and no
// read-only file is deleted.
struct FileFunctions {
    enum class FileTime { Created, Accessed, Modified };

    static std::optional<QString> uf_file_getattributes(const QString &as_filename);
    // Codes such as "R+" and "r-", anywhere in the text.
    static bool uf_file_setattributes(const QString &as_filename, const QString &as_fileattributes);
    // A full path to a file that can be read.
    static bool uf_file_isavailable(const QString &as_filename);
    // A relative new name starts in the file's own folder; a folder takes the file under its own name.
    static bool uf_file_move(const QString &as_existingfilename, const QString &as_newfilename,
                             bool ab_securitymode = true);
    static bool uf_file_copy(const QString &as_existingfilename, const QString &as_newfilename,
                             bool ab_securitymode = true);
    static bool uf_file_delete(const QString &as_filename, bool ab_securitymode = true);
    // Within the file's folder, and never over something that exists.
    static bool uf_file_rename(const QString &as_oldfilename, const QString &as_newfilename);
    // Invalid when the file, or that time of it, is not known.
    static QDateTime uf_file_getdatetime(const QString &as_filename, FileTime ai_mode);
    // Nothing when the file cannot be read, or holds bytes that are no text by its byte order mark, in
    // UTF-8 or in GB18030.
    static std::optional<QString> pub_f_readfile(const QString &as_file);

    static bool uf_directory_create(const QString &as_pathname); // its parent must exist
    static bool uf_directory_remove(const QString &as_pathname); // only an empty one
    static bool uf_directory_isavailable(const QString &as_pathname);
    static QString uf_directory_getcurrent();
};

// A failed write leaves the file as it was.
bool f_filewrite(const QString &path, const QByteArray &tot_b);
// Empty when the file cannot be read.
QByteArray f_fileread(const QString &path);
