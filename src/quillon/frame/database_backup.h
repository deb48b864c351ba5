#pragma once

#include "quillon/frame/backup_files.h"

#include <QString>

#include <functional>
#include <optional>

// Writes the connected account set's database, with the database's own dump program, into the folder of
// the day under config.ini [boot] bakpath. The password goes to the program in an option file that only
// the user can read, in a folder of the program's own, and that is removed afterwards, never on its
// command line. The dump ends with the program.
class DatabaseBackup
{
public:
    // bakpath, the date as yyyy-mm-dd, and a slash; a relative bakpath lies in the program folder.
    static QString folderOfToday();
    // What a program killed during its backup left: the part file and the dump's login file. Those of a
    // backup that another program is running stay.
    static void removeLeftovers();

    // Told what is being done and how far it has got, from 0 to 1.
    std::function<void(const QString &, double)> onProgress = [](const QString &, double) {};

    // The file written, or nothing; then errorText() says why, in Chinese. A backup of a set that is not
    // as the user keeps it has `kind` in its name, behind the time. Its first line says which release the
    // set is of, as given or else as the set's own mark says, and whether it is the upgrade's backup of the
    // set as it was.
    std::optional<QString> run(const QString &kind = {}, std::optional<backup_files::Release> given = {});
    QString errorText() const { return m_error; }

private:
    std::optional<QString> fail(const QString &reason);

    QString m_error;
};
