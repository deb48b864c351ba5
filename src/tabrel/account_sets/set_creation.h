#pragma once

#include "platform/core/value.h"
#include "platform/db/transaction.h"
#include "platform/ui/unanswered_commit.h"

#include <QStringList>

#include <optional>

class DataView;

class ConnectionReturn;

// One run that makes an account set, showing its progress. The set is listed only once it is whole: a
// failed run leaves nothing behind; one that is cut off leaves a database marked unfinished, which
// removeAbandonedSets() drops later. Whatever the outcome, sqlca ends where it started.
class SetCreation
{
public:
    struct Failure {
        QString text;
        QString title;
        // Whether a step's commit, the registration's or an earlier one's, went through is not known yet:
        // the database stays, for the next action to find out. Not registered, it is dropped then.
        bool notKnown = false;
    };
    using Outcome = std::optional<Failure>;

    // Why a set could not be listed by the name: one that shows as empty, or that holds a character which
    // shows nothing, would be a set that the user cannot tell from another. The name is taken without the
    // blanks at its ends, as a customer's is.
    static std::optional<QString> refusedName(const QString &name);
    // The name typed into the form's zt_mc, trimmed there too; nothing where it is refused, which the user
    // has been told, with the cursor put back on the name.
    static std::optional<QString> takeName(DataView &form);

    // What the window does once the registration's outcome is known: at once where it is answered, or
    // later, while `owner` lives, where the next action finds out.
    struct Settling {
        const QObject &owner;
        unanswered_commit::Settling settle;
    };
    // A set of the signed-in online account.
    [[nodiscard]] Outcome run(const QString &name, const Value &remark, Settling settling);
    // A new online account with this password, and its first set with this name.
    [[nodiscard]] Outcome runForNewAccount(const QString &name, const QString &password, Settling settling);
    // Drops this installation's set databases that a run was cut off from: marked as unfinished, named by
    // no row of the central schema, and not being made by a run elsewhere. A database without the mark is
    // never touched. removedSets() tells which went, also after a failure.
    [[nodiscard]] Outcome removeAbandonedSets();

    const QStringList &removedSets() const { return m_removed; }

    const QString &account() const { return m_account; }
    const QString &database() const { return m_database; }

private:
    Outcome chooseDatabase(bool newAccount);
    Outcome build();
    Outcome committed(bool stepSucceeded, const QString &step);
    Outcome createTables();
    Outcome createRoutines(const QStringList &statements);
    Outcome copyRows();
    Outcome registerSet(const QString &name, const Value &remark, const Settling &settling);
    Outcome registerAccount(const QString &name, const QString &storedPassword, const Settling &settling);
    Outcome registered(bool written, const Settling &settling);
    QString central(const QString &table) const;
    Outcome undone(Failure failure, ConnectionReturn &back);

    QString m_central;
    QString m_account;
    QString m_database;
    bool m_databaseCreated = false;
    // Holds a lock named as the database while the run makes it: a connection of its own, as sqlca moves.
    Transaction m_claim;
    QStringList m_removed;
};
