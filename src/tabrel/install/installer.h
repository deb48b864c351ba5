#pragma once

#include "platform/db/transaction.h"

#include <stdexcept>

// Says what could not be done and why; it never holds a password.
struct InstallError : std::runtime_error {
    explicit InstallError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// Sets a database server up as the installation settings say. Every step can be repeated without
// changing what is there, and throws InstallError when it fails.
class Installer
{
public:
    explicit Installer(const ConnectOptions &administrator);

    // Creates the central schema and runs, in name order, the .sql files that it has not seen yet; then makes
    // the tables that later releases added to it where they are missing.
    void installSchema(const QString &folder = ":/db");
    // The tables that this release has added since the listed account sets were made.
    void completeAccountSets();
    // The text files that an upgrade of an older account set reads, made from the templates.
    void writeUpgradeFiles(const QString &folder);
    // The database user, with rights on the central schema and on its account sets only.
    void installDatabaseUser();
    // False when the online account exists already; it then keeps its password.
    bool addAccount(const QString &account, const QString &password);

private:
    void installFile(const QString &path);
    void require(bool succeeded, const QString &action) const;
    // Repeating the installation goes on from a commit that is not known.
    void requireStored(const CommitOutcome &outcome, const QString &action) const;

    Transaction m_db;
    QString m_central;
};
