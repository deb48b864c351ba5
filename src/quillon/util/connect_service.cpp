/*
 * Holds the one set of connection settings that all services share and opens sqlca with it. Making
 * a service, or calling connectQuietly(), replaces these settings, and of_connectdb() uses
 * whatever was prepared last, not what its own object was made with. The data source, user and
 * password are picked out of dbparm, with the separate fields as fallback for the last two.
 */
#include "quillon/util/connect_service.h"

#include "context/context.h"
#include "platform/core/ini.h"
#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"

#include <QRegularExpression>

namespace {

constexpr Setting mainSourcePassword{"connect_service", "vrnmysql_new_password"};
constexpr Setting backupSourcePassword{"connect_service", "vrn_data_password"};
constexpr Setting loginPassword{"connect_service", "login_password"};

ConnectionInfo preparedInfo;

QString connectValue(const QString &dbparm, const QString &key, const QString &fallback = {})
{
    // A quote or semicolon must stand before the key, so UID is not found inside a longer name or
    // at the very start of the text. From "ConnectString='DSN=abc;UID=dba'" DSN gives abc and UID
    // gives dba. The key goes into the pattern as it is, so it must hold no special characters.
    const QRegularExpression entry("[';]\\s*" + key + "=([^;']*)", QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = entry.match(dbparm);
    // An entry that is present but empty counts as found: "PWD=" gives an empty password and not
    // the fallback.
    return found.hasMatch() ? found.captured(1) : fallback;
}

// The reason, when it cannot be done.
std::optional<QString> tryToConnect(const ConnectionInfo &info)
{
    // Any other interface is refused before a connection is tried.
    if (!info.dbms.startsWith("ODB", Qt::CaseInsensitive))
        return QString("没有 %1 的驱动程序，本程序只能连接 MariaDB 和 MySQL").arg(info.dbms);
    const ConnectOptions given{.user = connectValue(info.dbparm, "UID", info.userid),
                               .password = connectValue(info.dbparm, "PWD", info.dbpass)};
    if (sqlca().connectSource(connectValue(info.dbparm, "DSN"), given))
        return std::nullopt;
    return sqlca().error().text;
}

} // namespace

const ConnectionInfo &ConnectService::prepared()
{
    return preparedInfo;
}

void ConnectService::prepare(const ConnectionInfo &info)
{
    preparedInfo = info;
}

int ConnectService::of_connectdb()
{
    const std::optional<QString> failure = tryToConnect(preparedInfo);
    if (failure)
        dialogs::message("连接数据库失败", *failure);
    return failure ? -1 : 0;
}

bool ConnectService::connectQuietly(const ConnectionInfo &info)
{
    // The settings stay prepared even if connecting fails, so a later of_connectdb() tries the
    // same ones.
    prepare(info);
    return !tryToConnect(info).has_value();
}

int ConnectService::of_disconnectdb()
{
    return sqlca().disconnect() ? 0 : -1;
}

n_stu_mis_connectservice::n_stu_mis_connectservice()
{
    // Must be set before the next line, because of_getconnectioninfo() returns nothing for another
    // source and its result is dereferenced unchecked. The function is final, so calling it from
    // the constructor reaches this class's own version.
    is_connectfrom = is_use_inifile;
    prepare(*of_getconnectioninfo());
}

int n_stu_mis_connectservice::of_disconnectdb()
{
    const int code = ConnectService::of_disconnectdb();
    if (code != 0)
        dialogs::message("断开失败", sqlca().error().text);
    return code;
}

std::optional<ConnectionInfo> n_stu_mis_connectservice::of_getconnectioninfo() const
{
    if (is_connectfrom != is_use_inifile)
        return std::nullopt;
    // Without a DBMS entry the fallback does not start with "ODB", so connecting ends with the
    // driver message.
    const auto read = [](const char *key, const char *fallback = "") {
        return ini::read("config.ini", "SQL2K", key, fallback);
    };
    return ConnectionInfo{
        .dbms = read("DBMS", "MSS Microsoft SQL Server"),
        .database = read("Database", "riro_zuzo"),
        .userid = read("UserID"),
        .dbpass = read("DBPass"),
        .logid = read("LogID", "sa"),
        .logpass = read("LogPassword"),
        .server = read("Servername", "."),
        .dbparm = read("DBParm"),
        .lock = read("Lock"),
        .autocommit = QStringList{"1", "true", "on", "yes"}.contains(read("AutoCommit").toLower()),
    };
}

SourceConnectService::SourceConnectService(QString reportedSource, const QString &dbparm,
                                           const QString &password)
    : m_reportedSource(std::move(reportedSource))
{
    is_connectfrom = is_use_script;
    ConnectionInfo info = *of_getconnectioninfo();
    // What is prepared differs from what of_getconnectioninfo() reports: the connection uses the
    // given string and password, while the report names m_reportedSource and carries the login
    // password.
    info.dbparm = dbparm;
    info.dbpass = password;
    prepare(info);
}

std::optional<ConnectionInfo> SourceConnectService::of_getconnectioninfo() const
{
    if (is_connectfrom != is_use_script)
        return std::nullopt;
    return ConnectionInfo{.dbms = "ODBC",
                          .logpass = loginPassword.value(),
                          .dbparm = "ConnectString='DSN=" + m_reportedSource + "'"};
}

// The string names a user but no PWD, so tryToConnect() takes the password from dbpass.
n_asa_connectservice::n_asa_connectservice()
    : SourceConnectService("vrnmysql", "ConnectString='DSN=vrnmysql_new;UID=dba;OPTION=135176'",
                           mainSourcePassword.value())
{}

// The closing quote ends the UID value, which keeps the options after it out of the user name.
n_asa_connectservice_backup::n_asa_connectservice_backup()
    : SourceConnectService("vrn_data",
                           "ConnectString='DSN=vrn_data;UID=dba',CommitOnDisconnect='No',"
                           "ConnectOption='SQL_DRIVER_CONNECT,SQL_DRIVER_NOPROMPT'",
                           backupSourcePassword.value())
{}
