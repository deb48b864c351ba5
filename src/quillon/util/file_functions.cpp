/*
 * Inspects and changes files and folders, and reports failure through the return value, not a box.
 * Most functions turn a name into a QFileInfo with infoOf() and test it before touching the disk.
 * Where a target may be replaced, the new content takes its place by a rename, so the old file
 * stays whole until that last step.
 */
#include "quillon/util/file_functions.h"

#include "platform/core/encodings.h"
#include "platform/core/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

namespace {

constexpr auto writeBits = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;

QFileInfo infoOf(const QString &name)
{
    // An empty name never reaches paths::resolve; it gives an empty QFileInfo, which counts as not
    // existing.
    return name.isEmpty() ? QFileInfo() : QFileInfo(paths::resolve(name));
}

bool isFullPath(const QString &name)
{
    return (name.startsWith('/') || name.startsWith('\\')) && !name.startsWith("\\\\");
}

bool isReadOnly(const QFileInfo &file)
{
    return !file.permission(QFile::WriteOwner);
}

QFileInfo besideOrFull(const QFileInfo &file, const QString &name)
{
    // With /data/a.txt as the file, "b.txt" becomes /data/b.txt, while "/tmp/b.txt" stays as it
    // is.
    return infoOf(isFullPath(name) ? name : file.path() + '/' + name);
}

bool renameOver(const QString &from, const QString &to)
{
    // std::rename replaces an existing target in one step, whereas QFile::rename refuses one.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The target is replaced only by a complete draft, and a draft that cannot take its place is undone.
bool replaceThroughDraft(const QString &from, const QString &to, bool moving)
{
    QString draft;
    // The temporary file is only there to find a free name: it is deleted when this statement
    // ends, since QFile::copy and QFile::rename do not write over an existing file. The name lies
    // beside the target, so the final rename stays within one file system.
    if (QTemporaryFile namer(to + ".XXXXXX"); namer.open())
        draft = namer.fileName();
    if (draft.isEmpty() || !(moving ? QFile::rename(from, draft) : QFile::copy(from, draft)))
        return false;
    if (renameOver(draft, to))
        return true;
    // A moved draft is the only copy of the source, so it goes back to its old name; a copied one
    // is simply deleted.
    moving ? QFile::rename(draft, from) : QFile::remove(draft);
    return false;
}

bool moveOver(const QString &from, const QString &to)
{
    // EXDEV means that the two names lie on different file systems, which a plain rename cannot
    // cross. After other errors the move fails with the source still in place.
    return renameOver(from, to) || (errno == EXDEV && replaceThroughDraft(from, to, true));
}

} // namespace

std::optional<QString> FileFunctions::uf_file_getattributes(const QString &as_filename)
{
    const QFileInfo file = infoOf(as_filename);
    if (!file.exists())
        return std::nullopt;
    // A writable file gives an empty text, which differs from the nullopt of a missing one; a
    // read-only folder gives "RD".
    return QString(isReadOnly(file) ? "R" : "") + (file.isDir() ? "D" : "");
}

bool FileFunctions::uf_file_setattributes(const QString &as_filename, const QString &as_fileattributes)
{
    const QFileInfo file = infoOf(as_filename);
    if (!file.exists())
        return false;
    // "R-" wins when the text holds both codes. It returns only the owner's write bit, though "R+"
    // clears them all: mode 0664 becomes 0444 and then 0644.
    if (as_fileattributes.contains("R-", Qt::CaseInsensitive))
        return QFile::setPermissions(file.filePath(), file.permissions() | QFile::WriteOwner);
    if (as_fileattributes.contains("R+", Qt::CaseInsensitive))
        return QFile::setPermissions(file.filePath(), file.permissions() & ~writeBits);
    return true;
}

bool FileFunctions::uf_file_isavailable(const QString &as_filename)
{
    const QFileInfo file = infoOf(as_filename);
    return isFullPath(as_filename) && file.isFile() && file.isReadable();
}

bool FileFunctions::uf_file_move(const QString &as_existingfilename, const QString &as_newfilename,
                                 bool ab_securitymode)
{
    if (!uf_file_isavailable(as_existingfilename))
        return false;
    const QFileInfo source = infoOf(as_existingfilename);
    QFileInfo target = besideOrFull(source, as_newfilename);
    // Moving /a/x.txt to the folder /b makes the target /b/x.txt. This comes before the comparison
    // below, so moving a file into its own folder is refused as well.
    if (target.isDir())
        target = infoOf(target.filePath() + '/' + source.fileName());
    if (target == source)
        return false;
    // QFile::rename fails when the target exists, and that is what protects it in security mode.
    if (ab_securitymode)
        return QFile::rename(source.filePath(), target.filePath());
    if (!moveOver(source.filePath(), target.filePath()))
        return false;
    // The result is ignored, as the move itself is already done.
    uf_file_setattributes(target.filePath(), "R-");
    return true;
}

bool FileFunctions::uf_file_copy(const QString &as_existingfilename, const QString &as_newfilename,
                                 bool ab_securitymode)
{
    if (!uf_file_isavailable(as_existingfilename))
        return false;
    const QFileInfo source = infoOf(as_existingfilename);
    const QFileInfo target = infoOf(as_newfilename);
    if (target.filePath().isEmpty() || target == source || (ab_securitymode && target.exists()))
        return false;
    return replaceThroughDraft(source.filePath(), target.filePath(), false);
}

bool FileFunctions::uf_file_delete(const QString &as_filename, bool ab_securitymode)
{
    const QFileInfo file = infoOf(as_filename);
    // Unix lets a read-only file be deleted by whoever may write to its folder, so security mode
    // has to test the file itself.
    return file.isFile() && !(ab_securitymode && isReadOnly(file)) && QFile::remove(file.filePath());
}

bool FileFunctions::uf_file_rename(const QString &as_oldfilename, const QString &as_newfilename)
{
    if (!uf_file_isavailable(as_oldfilename))
        return false;
    const QFileInfo source = infoOf(as_oldfilename);
    const QFileInfo target = besideOrFull(source, as_newfilename);
    // Comparing the folders turns down a new name such as "sub/b.txt".
    return target.path() == source.path() && !target.exists() &&
           QFile::rename(source.filePath(), target.filePath());
}

QDateTime FileFunctions::uf_file_getdatetime(const QString &as_filename, FileTime ai_mode)
{
    const QFileInfo file = infoOf(as_filename);
    const QDateTime moment = ai_mode == FileTime::Created    ? file.birthTime()
                             : ai_mode == FileTime::Accessed ? file.lastRead()
                                                             : file.lastModified();
    // Cuts the time to whole seconds: 12:00:05.730 becomes 12:00:05.000.
    return moment.isValid() ? moment.addMSecs(-moment.time().msec()) : moment;
}

std::optional<QString> FileFunctions::pub_f_readfile(const QString &as_file)
{
    const auto bytes = paths::readFile(paths::resolve(as_file));
    return bytes ? encodings::decodeStrictly(*bytes).text : std::nullopt;
}

bool FileFunctions::uf_directory_create(const QString &as_pathname)
{
    return !as_pathname.isEmpty() && QDir().mkdir(paths::resolve(as_pathname));
}

bool FileFunctions::uf_directory_remove(const QString &as_pathname)
{
    return !as_pathname.isEmpty() && QDir().rmdir(paths::resolve(as_pathname));
}

bool FileFunctions::uf_directory_isavailable(const QString &as_pathname)
{
    return infoOf(as_pathname).isDir();
}

QString FileFunctions::uf_directory_getcurrent()
{
    return paths::programFolder();
}

bool f_filewrite(const QString &path, const QByteArray &tot_b)
{
    return paths::writeFile(paths::resolve(path), tot_b);
}

QByteArray f_fileread(const QString &path)
{
    // To the caller, an unreadable file looks the same as an empty one.
    return paths::readFile(paths::resolve(path)).value_or(QByteArray());
}
