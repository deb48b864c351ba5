#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// Reads folder listings of an FTP server (through libcurl). Every answer of the server has a time limit, so
// an unreachable or silent server fails a call instead of freezing the program; events go on meanwhile.
class FtpClient
{
public:
    struct Login {
        QString host; // empty: no server is configured, and every call fails
        int port = 21;
        QString user;
        QString password;
    };
    struct Entry {
        QString name;
        bool folder = false;
        QDateTime modified; // UTC; invalid when the server gives no time
    };

    explicit FtpClient(Login login, std::chrono::seconds timeout = std::chrono::seconds(15));

    // The entries of a folder ("/" joined, from the login's home), without "." and "..". Nothing when it
    // cannot be listed: no server, refused login, no such folder. An empty folder gives an empty list.
    std::optional<QList<Entry>> list(const QString &folder) const;

    // Why the last call failed, in Chinese; it never holds the password.
    QString errorText() const { return m_error; }

private:
    Login m_login;
    std::chrono::seconds m_timeout;
    mutable QString m_error;
};
