#pragma once

#include <QString>

#include <optional>

// The settings with which the next of_connectdb() connects.
struct ConnectionInfo {
    QString dbms;
    QString database;
    QString userid;
    QString dbpass;
    QString logid;
    QString logpass;
    QString server;
    QString dbparm; // names the data source and its user; a password of ours is never written into it
    QString lock;
    bool autocommit = false;
};

// Prepares, connects and disconnects sqlca. Making a service sets what all of them connect with. Only the
// interface "ODBC" can connect, through a data source; any other fails with a text that says so.
class ConnectService
{
public:
    static constexpr auto is_use_inifile = "1";
    static constexpr auto is_use_script = "3";

    virtual ~ConnectService() = default;

    static const ConnectionInfo &prepared();
    // Nothing when the class cannot read the source that is_connectfrom names.
    virtual std::optional<ConnectionInfo> of_getconnectioninfo() const = 0;
    // 0, or -1 on failure.
    int of_connectdb();
    // Prepares and connects, and shows no failure.
    static bool connectQuietly(const ConnectionInfo &info);
    virtual int of_disconnectdb();

    QString is_connectfrom;

protected:
    static void prepare(const ConnectionInfo &info);
};

// Reads the section [SQL2K] of config.ini.
class n_stu_mis_connectservice : public ConnectService
{
public:
    n_stu_mis_connectservice();
    int of_disconnectdb() override; // also shows a failure
    std::optional<ConnectionInfo> of_getconnectioninfo() const final;
};

// Connects as "dba" through one fixed data source.
class SourceConnectService : public ConnectService
{
public:
    std::optional<ConnectionInfo> of_getconnectioninfo() const final;

protected:
    SourceConnectService(QString reportedSource, const QString &dbparm, const QString &password);

private:
    QString m_reportedSource;
};

class n_asa_connectservice : public SourceConnectService
{
public:
    n_asa_connectservice();
};

class n_asa_connectservice_backup : public SourceConnectService
{
public:
    n_asa_connectservice_backup();
};
