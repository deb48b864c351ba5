/*
 * Runs the fixture's statements in order, creates six more tables through set_templates and
 * commits once at the end; the first failure stops the work and comes back as text.
 */
#include "support/older_set.h"

#include "platform/db/sql_text.h"
#include "tabrel/account_sets/set_templates.h"

#include <QFile>

namespace older_set_fixture {

QString fill(Transaction &older, const QString &central)
{
    QFile fixture(":/fixtures/old_set.sql");
    if (!fixture.open(QIODevice::ReadOnly))
        return "no fixture old_set.sql";
    for (const QString &statement : sql::statements(QString::fromUtf8(fixture.readAll()))) {
        if (!older.executeImmediate(statement))
            return statement + "\n" + older.error().text;
    }
    // Tables of this release that the older one had without their rows.
    for (const char *table : {"bmgz_tbl", "max_report_tbl", "dwsyntax", "sys_tbl", "fz_tbl", "cp_lb_tbl"}) {
        if (!set_templates::createTable(older, central, table))
            return QString(table) + "\n" + older.error().text;
    }
    // Only a commit known to be stored gives the empty string; an unknown outcome is reported like
    // a failure.
    return older.commit().match([] { return QString(); }, [&] { return older.error().text; },
                                [] { return QString("commit not known"); });
}

} // namespace older_set_fixture
