/*
 * Rewrites the entries of the data source named in is_dsnname, and connects or disconnects through
 * services that keep their own connection code. Changing the source opens no connection, so
 * of_regnet has to come before a connect that is to use its values.
 */
#include "tabrel/startup/connection_routines.h"

#include "platform/core/data_sources.h"
#include "platform/core/settings.h"
#include "quillon/util/connect_service.h"
#include "tabrel/startup/boot_settings.h"

namespace {

constexpr Setting sqlServerSource{"sql_server", "data_source"};
constexpr Setting sqlServerPassword{"sql_server", "password", "pxd4983"};

} // namespace

void ConnectionRoutines::changeSource(const QStringList &removed, const SourceValues &values) const
{
    // Removals come first, so a key in both lists ends with its new value; keys in neither list
    // are left alone.
    if (is_dsnname.isEmpty())
        return;
    for (const QString &key : removed)
        data_sources::remove(is_dsnname, key);
    for (const auto &[key, value] : values)
        data_sources::set(is_dsnname, key, value);
}

void ConnectionRoutines::of_regnet() const
{
    const QString way = boot::read("dobroadcast", "0") == "0" ? "port=2638" : "DOBROADCAST=NO";
    // With dobroadcast at "0" or absent, an ip of "srv" gives
    // SharedMemory,TCPIP{host=srv,port=2638}. One arg call fills both places, so a %2 inside the
    // ip stays as text.
    changeSource({"Start", "DatabaseFile"},
                 {{"CommLinks", QString("SharedMemory,TCPIP{host=%1,%2}").arg(boot::read("ip"), way)},
                  {"EngineName", boot::read("EngineName", "zadidi")}});
}

bool ConnectionRoutines::of_connodbcasa()
{
    // The service answers 0 for success, which becomes true here.
    return n_asa_connectservice().of_connectdb() == 0;
}

bool ConnectionRoutines::of_connsqlserver()
{
    const QString provider = "PROVIDER='SQLOLEDB',DATASOURCE='%1',PROVIDERSTRING='database=bill_data'";
    return ConnectService::connectQuietly({.dbms = "OLE DB",
                                           .logid = "sa",
                                           .logpass = sqlServerPassword.value(),
                                           .dbparm = provider.arg(sqlServerSource.value())});
}

bool ConnectionRoutines::of_disconnodbc()
{
    return n_asa_connectservice().of_disconnectdb() == 0;
}
