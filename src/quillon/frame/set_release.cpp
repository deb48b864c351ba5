#include "quillon/frame/set_release.h"

#include "platform/db/sql_text.h"

namespace set_release {
namespace {

constexpr int noSuchTable = 1146;

std::optional<bool> tableStands(Transaction &db, const char *table)
{
    const SingleRow found = db.selectRow("select count(*) from information_schema.tables"
                                         " where table_schema = database() and table_name = ?",
                                         {QString(table)});
    if (found.failed())
        return std::nullopt;
    return found[0].toInteger() > 0;
}

// What an earlier build of this release left to know the set by. Nothing when the server could not say.
std::optional<bool> knownBefore(Transaction &db, bool &commented)
{
    const SingleRow comment =
        db.selectRow("select schema_comment from information_schema.schemata where schema_name = database()");
    if (comment.failed())
        return std::nullopt;
    commented = comment.ok() && comment[0].toText() == backup_files::upgradedComment;
    if (commented)
        return true;
    // Read by its name, as those builds wrote it (function 2070005), and only for a set that bears no mark
    // yet: 菜单管理 may rename or delete it in a set that does.
    const SingleRow marker = db.selectRow("select count(*) from pub_t_func where funcname = ?",
                                          {QString(backup_files::releaseMarker)});
    if (marker.failed())
        return db.error().isServerTrouble() ? std::nullopt : std::optional(false);
    return marker[0].toInteger() > 0;
}

} // namespace

std::optional<bool> holdsOlderDocuments(Transaction &db)
{
    const SingleRow found =
        db.selectRow("select count(*), sum(lower(column_name) = 'kh_mc') from information_schema.columns"
                     " where table_schema = database() and table_name = 'bill_tbl'");
    if (found.failed())
        return std::nullopt;
    return found[0].toInteger() > 0 && found[1].toInteger() == 0;
}

std::optional<bool> marked(Transaction &db)
{
    const SingleRow found = db.selectRow(
        QString("select count(*) from %1 where release_name = ?").arg(markTable), {QString(thisRelease)});
    if (found.failed())
        return db.error().code == noSuchTable ? std::optional(false) : std::nullopt;
    return found[0].toInteger() > 0;
}

bool writeMark(Transaction &db)
{
    if (!db.executeImmediate(QString("create table if not exists %1 (release_name varchar(32) not null,"
                                     " primary key (release_name)) character set utf8mb4 collate utf8mb4_bin")
                                 .arg(markTable)))
        return false;
    const ValueList release{QString(thisRelease)};
    if (!db.execute(QString("delete from %1 where release_name <> ?").arg(markTable), release) ||
        !db.execute(QString("insert ignore into %1 (release_name) values (?)").arg(markTable), release)) {
        db.rollback();
        return false;
    }
    return true;
}

bool mark(Transaction &db)
{
    if (!writeMark(db))
        return false;
    // A commit whose answer was lost is found out by the next read of the mark.
    return db.commit().match([] { return true; }, [] { return false; }, [] { return false; });
}

std::optional<backup_files::Release> of(Transaction &db)
{
    const std::optional<bool> upgrading = tableStands(db, journalTable);
    if (!upgrading)
        return std::nullopt;
    if (*upgrading)
        return backup_files::Release::HalfUpgraded;
    const std::optional<bool> own = marked(db);
    if (!own)
        return std::nullopt;
    if (*own) {
        const std::optional<bool> olderTables = holdsOlderDocuments(db);
        if (!olderTables)
            return std::nullopt;
        return *olderTables ? backup_files::Release::Older : backup_files::Release::Current;
    }
    bool commented = false;
    const std::optional<bool> before = knownBefore(db, commented);
    if (!before)
        return std::nullopt;
    if (!*before)
        return backup_files::Release::Older;
    // Where the mark cannot be written (a user who may not make tables), it is given by the next install;
    // until then the set is known as before. The comment goes once the mark stands, as it stays on the
    // database when a restore brings back the tables of the set before its upgrade.
    if (mark(db)) {
        if (commented)
            std::ignore = db.executeImmediate("alter database comment ''");
    } else if (db.error().isLostServer()) {
        return std::nullopt;
    }
    return backup_files::Release::Current;
}

} // namespace set_release
