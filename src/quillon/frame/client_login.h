#pragma once

#include <QString>
#include <QTemporaryFile>

#include <initializer_list>

class QFile;
class QProcess;
struct ConnectOptions;

// The login that a database client of ours (the dump, the restore) is started with: an option file that
// only the program's user can read, in a folder of the program's own, never on its command line nor in a
// shared folder. The file is held while it lives and removed at its end; what a killed program left is
// removed at the next start.
class ClientLogin
{
public:
    explicit ClientLogin(const ConnectOptions &login);
    Q_DISABLE_COPY_MOVE(ClientLogin)

    // False where the file could not be written; errorText() says why.
    bool isReady() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    // The client's first argument.
    QString argument() const;

    // The first of the programs of those names that is installed, or nothing.
    static QString findProgram(std::initializer_list<const char *> names);
    // Starts the client so that it ends with the program, however the program ends.
    static void endsWithTheProgram(QProcess &client);
    // Held for as long as the work runs, so that another program's start leaves the file alone.
    [[nodiscard]] static bool hold(QFile &file);
    // Removes a file that a program killed during its work left, unless another program holds it.
    static void removeUnheld(const QString &path);
    // The login files that killed programs left.
    static void removeLeftovers();

private:
    QTemporaryFile m_file;
    QString m_error;
};
