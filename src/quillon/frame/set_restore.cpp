/*
 * Tells from a named server lock and a marker table whether a schema is being restored or was left
 * in the middle of it. A query that fails gives nothing, not false, so callers can tell the two
 * apart.
 */
#include "quillon/frame/set_restore.h"

namespace set_restore {

QString lockName(const QString &schema)
{
    return "tabrel restore of " + schema;
}

std::optional<bool> underWay(Transaction &db, const QString &schema)
{
    // A free lock is null to is_used_lock, and one held by this connection does not count.
    const SingleRow held =
        db.selectRow("select is_used_lock(?) is not null and is_used_lock(?) <> connection_id()",
                     {lockName(schema), lockName(schema)});
    if (held.failed())
        return std::nullopt;
    return held[0].toInteger() != 0;
}

std::optional<bool> marked(Transaction &db, const QString &schema)
{
    const SingleRow found = db.selectRow("select count(*) from information_schema.tables"
                                         " where table_schema = ? and table_name = ?",
                                         {schema, QString(markTable)});
    if (found.failed())
        return std::nullopt;
    return found[0].toInteger() > 0;
}

std::optional<bool> restoring(Transaction &db, const QString &schema)
{
    const std::optional<bool> now = underWay(db, schema);
    // Only when no other connection holds the lock is the mark looked up.
    if (!now || *now)
        return now;
    return marked(db, schema);
}

} // namespace set_restore
