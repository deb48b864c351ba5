#pragma once

#include "platform/db/transaction.h"

class QProcess;

// The MariaDB server that scripts/run keeps in the folder "database" of the program folder when the settings
// name none. Its state is kept in locks there, as scripts/private_server.sh describes: the server holds
// server.lock, and whoever starts or stops it holds turn.lock meanwhile. The program starts it again when
// it finds it dead, so that a killed server costs the clerk one action and no restart of the program.
namespace private_server {

// A socket's path may have only 107 bytes. This one fits however long the program folder's name is.
inline constexpr auto socket = "/proc/self/cwd/database/mysql.sock";

enum class Launch { Started, AlreadyRunning, Failed };

// Starts the server on database/data in a session of its own, holding server.lock, and records its process
// in server.pid. It does not wait for the server to answer. The caller holds the turn. The server writes to
// the end of database/server.log, after a line with the time and the reason for the start. A failure says
// why in `problem`, in Chinese, naming the file that stood in the way.
Launch launch(const QString &reason, QString *problem = nullptr);

// Whether the server runs on the data folder: it holds its lock.
bool isRunning();
// Waits, within the patience of a start, while another program or script starts or stops the server, so
// that its log then tells of a run that has answered or ended. False when it waited in vain.
bool awaitNoStart();

struct Renewal {
    QString setAside;
    QString problem;
};

// One restore of the data folder at a time, whichever program in the folder makes it: the turn is held
// for the whole of a restore, from before anything that an earlier one left is removed until the restored
// folder is in place, and it goes with a program that dies. It is taken without waiting.
class RestoreTurn
{
public:
    RestoreTurn();
    RestoreTurn(const RestoreTurn &) = delete;
    ~RestoreTurn();

    // False while another program holds it, or when its file cannot be opened.
    bool taken() const { return m_taken; }
    // Why its file could not be opened, with the file's path, in Chinese; empty when it was opened.
    const QString &openFailure() const { return m_openFailure; }

private:
    int m_descriptor = -1;
    bool m_taken = false;
    QString m_openFailure;
};

// For a data folder that the server cannot start on: a new one made apart, database/data.restoring, as
// scripts/run makes the first one, with a server of its own that answers at database/restoring.sock, writes
// its log to database/restoring.log and ends with the program. A restore loads into it; only once that has
// ended well does it take the place of database/data, which is set aside as
// database/data-damaged-<date>-<time>, never deleted. Cut off before, database/data is as it was, and the
// next one starts anew; cut off while it takes the place, scripts/run finishes that.
class DataFolderApart
{
public:
    DataFolderApart() = default;
    DataFolderApart(const DataFolderApart &) = delete;
    ~DataFolderApart();

    // Whether a restore was cut off before: its folder is still there. What it left is removed then, since
    // its server ended with the program that it served.
    static bool removeCutOff();
    // Why it could not be made and started, or nothing.
    QString start();
    // The server's administrator.
    static ConnectOptions login();
    // Stops its server, puts the folder in the place of database/data and starts the server there, under
    // the turn. The folder set aside, or why it could not be done, in Chinese.
    Renewal switchIn();

private:
    QProcess *m_server = nullptr;
};

// From now on, a connection to the private server that finds it dead starts it again, provided that a
// scripts/run in the folder is there to stop it in the end. Nothing is registered when the settings name a
// server.
void restartWhenDead();

} // namespace private_server
