/*
 * Remembers the connected database when constructed and returns to it in moveBack() or, at the
 * latest, on destruction; an empty name means disconnecting.
 */
#include "tabrel/startup/connection_return.h"

#include "context/context.h"
#include "tabrel/startup/f_regedit_odbc.h"

ConnectionReturn::ConnectionReturn() : m_home(sqlca().database()) {}

ConnectionReturn::~ConnectionReturn()
{
    moveBack();
}

bool ConnectionReturn::moveBack()
{
    if (sqlca().database() == m_home)
        return true;
    sqlca().keepLostCommitApart();
    if (m_home.isEmpty())
        return sqlca().disconnect();
    return connectToDatabase(m_home);
}
