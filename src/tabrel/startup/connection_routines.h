#pragma once

#include "tabrel/startup/f_regedit_odbc.h"

#include <QStringList>

// Other ways to connect sqlca than that of the login windows, offered by the application object and by
// the operator login.
class ConnectionRoutines
{
public:
    QString is_dsnname; // the data source that the of_reg routines change; without one they do nothing

    // Turns the source into one that reaches the network engine named in config.ini.
    void of_regnet() const;

    // Each is true when it succeeded. Only the first shows a failure.
    static bool of_connodbcasa();
    static bool of_connsqlserver();
    static bool of_disconnodbc();
    static bool of_disconnsqlserver() { return of_disconnodbc(); }

protected:
    void changeSource(const QStringList &removed, const SourceValues &values) const;
};
