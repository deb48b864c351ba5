#pragma once

#include "tabrel/startup/connection_routines.h"

// The application object: it loads the settings and leads through the three logins to the main window.
// A set that is not whole is not worked in: one whose upgrade has not finished, one of the older release,
// and one that lacks what later releases add and cannot be given it. The user goes back to the choice of set.
class tabrel : public ConnectionRoutines
{
public:
    tabrel();

    // After the sign-ins, and with the administrator's consent, upgrade the account set from an older
    // release.
    bool upgradeAtStart = false;

    // True when the main window is open; false when the user has been refused or has given up.
    [[nodiscard]] bool open(const QString &mainWindow = "w_main2");

    void close();

    // These two write the MySQL source.
    void of_reglocal(const QString &as_dbfile) const;
    void of_regpublic() const;

    // Brings the connected account set up to account categories (function 206011). It can be repeated.
    static void of_auto_sj();
};
