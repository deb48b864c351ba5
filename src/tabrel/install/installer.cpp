#include "tabrel/install/installer.h"

#include "platform/core/secrets.h"
#include "platform/db/sql_text.h"
#include "quillon/frame/set_restore.h"
#include "tabrel/account_sets/catalogue_files.h"
#include "tabrel/account_sets/f_generate_user.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"
#include "tabrel/upgrade/upgrade_run.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <iostream>

namespace {

// The name goes into statements, grant patterns and the names of the account sets.
QString checkedSchemaName(const QString &name)
{
    static const QRegularExpression plainName(R"(\A[a-z][a-z0-9_]{0,49}\z)");
    if (!plainName.match(name).hasMatch())
        throw InstallError("the central schema's name must be at most 50 lower-case letters, digits and "
                           "underscores, starting with a letter");
    return name;
}

// Other machines are let in only where the program itself comes over the network.
QStringList clientHosts(const QString &server)
{
    if (server.startsWith('/') || server == "localhost")
        return {"localhost"};
    return {"localhost", "%"};
}

} // namespace

Installer::Installer(const ConnectOptions &administrator)
    : m_central(checkedSchemaName(installation::centralSchema.value()))
{
    require(m_db.connect(administrator), "connect to " + administrator.host + " as " + administrator.user);
}

void Installer::installSchema(const QString &folder)
{
    // The tables take their character set from the schema, which someone else may have created.
    for (const QString &statement : QStringList{
             "create database if not exists `" + m_central + "`",
             "alter database `" + m_central + "` " + set_templates::characterSet,
             "use `" + m_central + "`",
             "set default_storage_engine = InnoDB",
             "create table if not exists installed_file_tbl (file_name varchar(100) primary key)",
         })
        require(m_db.executeImmediate(statement), "create the central schema");

    const auto installed = m_db.selectAll("select file_name from installed_file_tbl");
    require(installed.has_value(), "list the installed files");
    QFileInfoList files = QDir(folder).entryInfoList({"*.sql"}, QDir::Files, QDir::Name);
    files.removeIf([&](const QFileInfo &file) { return installed->contains(ValueList{file.fileName()}); });
    if (!files.isEmpty()) {
        const QString hash = secrets::hashPassword(installation::initialOperatorPassword.value());
        require(m_db.execute("set @initial_password_hash = ?", {hash}), "prepare the first operator");
        for (const QFileInfo &file : files)
            installFile(file.filePath());
    }
    // Also where a file that made one has been installed before, and the table has gone since.
    require(installation::addLaterCentralTables(m_db), "complete the central schema");
}

// A file's rows and the note that it is installed are committed together, so that an interrupted
// installation can be repeated.
void Installer::installFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InstallError("cannot read " + name);

    Transaction::Scope work(m_db);
    for (const QString &statement : sql::statements(QString::fromUtf8(file.readAll())))
        require(m_db.executeImmediate(statement), "install " + name);
    require(m_db.execute("insert into installed_file_tbl values (?)", {name}), "install " + name);
    requireStored(work.commit(), "install " + name);
}

void Installer::completeAccountSets()
{
    const auto sets = m_db.selectAll("select database_name from `" + m_central +
                                     "`.user_database_tbl where database_name in"
                                     " (select schema_name from information_schema.schemata)");
    require(sets.has_value(), "list the account sets");
    for (const ValueList &row : *sets) {
        const QString set = row[0].toText();
        const QString what = "complete the account set " + set;
        // Half of it may be set aside, the rest still to come: whatever it lacks now is no sign of age.
        const std::optional<bool> restoring = set_restore::restoring(m_db, set);
        require(restoring.has_value(), what);
        if (*restoring) {
            std::cout
                << "the account set " << set.toStdString()
                << " is being restored from a backup, or its restore did not end; it is left as it is\n";
            continue;
        }
        require(m_db.executeImmediate("use " + sql::quotedName(set).value_or(QString())), what);
        // What the sign-in completes in a set of this release, made here as the administrator, who may where
        // the program's user may not. One that the upgrade has still to change gets only what every set gets.
        const std::optional<bool> unfinished = UpgradeRun::unfinished(m_db);
        const std::optional<bool> older = unfinished == false ? UpgradeRun::olderRelease(m_db) : false;
        require(unfinished && older, what);
        require(*unfinished || *older ? set_templates::addLaterTables(m_db, m_central, set)
                                      : set_templates::addMissingTablesAndColumns(m_db, m_central),
                what);
    }
    require(m_db.executeImmediate("use `" + m_central + "`"), "complete the account sets");
}

void Installer::writeUpgradeFiles(const QString &folder)
{
    QStringList kept;
    if (const QString problem = catalogue_files::writeUpgradeFiles(m_db, m_central, folder, &kept);
        !problem.isEmpty())
        throw InstallError("cannot write the files for upgrades, " + problem);
    for (const QString &file : kept)
        std::cout << file.toStdString() << " was exported since the last install and is kept; delete it to "
                  << "have this release's again\n";
}

void Installer::installDatabaseUser()
{
    const ConnectOptions program = installation::connectOptions(m_central);
    const QString centralPattern = QString(m_central).replace("_", "\\_");
    for (const QString &host : clientHosts(program.host)) {
        const QString user = sql::literal(program.user) + '@' + sql::literal(host);
        for (const QString &statement : QStringList{
                 "create user if not exists " + user + " identified by " + sql::literal(program.password),
                 "grant select, insert, update, delete on `" + centralPattern + "`.* to " + user,
                 "grant all privileges on `" + accountSetPattern() + "`.* to " + user,
                 "grant all privileges on `" + accountSetPattern("XN") + "`.* to " + user,
             })
            require(m_db.executeImmediate(statement), "set up the database user " + program.user);
    }

    // A user that was there before may have another password than the settings. A private server is tried
    // where this installs, which for a restore is a data folder apart with a socket of its own.
    ConnectOptions trying = program;
    if (const std::optional<ConnectOptions> here = m_db.connectOptions();
        here && installation::server.value().isEmpty())
        trying.host = here->host;
    Transaction trial;
    if (!trial.connect(trying))
        throw InstallError("cannot connect with the configured database user and password: " +
                           trial.error().text);
}

bool Installer::addAccount(const QString &account, const QString &password)
{
    if (account.trimmed().isEmpty() || password.trimmed().isEmpty())
        throw InstallError("an account needs a name and a password");
    const auto stored = installation::storedAccountPassword(password);
    if (!stored)
        throw InstallError("cannot encipher the password");

    Transaction::Scope work(m_db);
    const bool added = m_db.execute("insert into `" + m_central + "`.user_tbl (user_no, pwd) values (?, ?)",
                                    {account, *stored});
    if (m_db.error().code == DbError::duplicateKey)
        return false;
    require(added, "add the account " + account);
    requireStored(work.commit(), "add the account " + account);
    return true;
}

void Installer::require(bool succeeded, const QString &action) const
{
    if (!succeeded)
        throw InstallError("cannot " + action + ": " + m_db.error().text);
}

void Installer::requireStored(const CommitOutcome &outcome, const QString &action) const
{
    outcome.match([] {}, [&] { require(false, action); },
                  [&] {
                      throw InstallError("cannot tell whether the server has stored what it took to " +
                                         action + ", as the connection broke; run the installation again");
                  });
}
