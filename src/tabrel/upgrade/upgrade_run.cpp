#include "tabrel/upgrade/upgrade_run.h"

#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"
#include "tabrel/account_sets/catalogue_files.h"

#include <QFile>

namespace {

// Relative to the program folder; with the name of the picture it must fit the 40 characters of uppict.
constexpr Setting pictureFolder{"upgrade", "picture_folder", "pict"};

} // namespace

void UpgradeRun::schema(const QString &ddl)
{
    std::ignore = m_db.executeImmediate(ddl);
}

qint64 UpgradeRun::count(const QString &select)
{
    if (const SingleRow row = m_db.selectRow(select); row.ok())
        m_count = row[0].toInteger();
    return m_count;
}

QString UpgradeRun::lowestId(const QString &table)
{
    const SingleRow row = m_db.selectRow("select id from " + table + " order by id limit 1");
    return row.ok() ? row[0].toText() : "0";
}

bool UpgradeRun::statement(const QString &sql, const ValueList &values)
{
    return m_db.execute(sql, values);
}

void UpgradeRun::thenCommit(const QString &sql, const ValueList &values)
{
    std::ignore = m_db.execute(sql, values);
    commit();
}

void UpgradeRun::commitOrRollback(const QString &sql, const ValueList &values)
{
    if (!m_db.execute(sql, values) || !m_db.commit())
        m_db.rollback();
}

bool UpgradeRun::commitOrStop(const QString &sql, const ValueList &values, const QString &title,
                              const QString &text)
{
    if (m_db.execute(sql, values) && m_db.commit())
        return true;
    fail(title, text);
    return false;
}

void UpgradeRun::commit()
{
    if (!m_db.commit())
        m_db.rollback();
}

bool UpgradeRun::importFile(const catalogue_files::TextTable &table, const QString &message,
                            bool rowsRequired)
{
    const QString path = paths::programFolder() + '/' + table.file;
    if (!rowsRequired && !QFile::exists(path))
        return true;
    const std::optional<int> rows = catalogue_files::insertRows(m_db, table, path);
    if (rows && (*rows > 0 || !rowsRequired))
        return true;
    fail("提示", message);
    return false;
}

QString UpgradeRun::picture(const QString &file)
{
    return pictureFolder.value() + '/' + file;
}

void UpgradeRun::fail(const QString &title, const QString &text)
{
    m_db.rollback();
    m_outcome = Outcome::Failed;
    dialogs::message(title, text);
}
