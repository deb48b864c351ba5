#pragma once

#include <QProcess>
#include <QTemporaryDir>

// An FTP server on loopback that serves a temporary folder to one user, while it lives.
class FtpServer
{
public:
    static constexpr auto user = "update";
    static constexpr auto password = "pass word";

    FtpServer();
    ~FtpServer();

    int port() const { return m_port; }
    // A file in the served folder, written at a time in UTC; the folders on its way are made.
    void put(const QString &path, const QDateTime &written, const QByteArray &content = "x");
    void makeFolder(const QString &path);
    void stop();

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};
