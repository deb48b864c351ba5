#pragma once

#include <QString>

// Brings sqlca back to the database that it was on when the guard was made, however the scope ends, so that
// the window's next save goes into the set that its title names. A commit whose answer was lost on the other
// database is found out there, on a connection of its own.
class ConnectionReturn
{
public:
    ConnectionReturn();
    ConnectionReturn(const ConnectionReturn &) = delete;
    ~ConnectionReturn();

    // Moves back now. False when the database was not reached: where the server was lost or silent, sqlca
    // is on it all the same, and its next statement connects.
    bool moveBack();
    const QString &home() const { return m_home; }

private:
    QString m_home;
};
