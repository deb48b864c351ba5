#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// What follows from a change of the function catalogue. Each runs in the caller's transaction and stops
// at the first statement that fails.
//
// A function's id carries what hangs on it, and one list of tables names all of it: its methods, every
// role's grants of the function and of its methods, its print settings, column layout and import matches,
// and the roles' favourites and last use. A deletion takes all of it along, a renumbering moves all of it,
// and a function added on an id takes nothing over from an earlier function of that id.
namespace catalogue {

// A table that holds rows of a function under its id in the column `id` (as text where `asText`), those
// that `only` selects.
struct Dependent {
    const char *table;
    const char *id;
    const char *only = nullptr;
    bool asText = false;
};
std::span<const Dependent> dependentTables();

// Where the function is opened by its id: the buttons and cards that the program holds, and the query
// conditions whose picker it grants. Empty when nowhere; nothing when the set cannot be read.
[[nodiscard]] std::optional<QStringList> placesOpening(qint64 funcid);
// Locks the function's row and tells whether it is there; nothing when it cannot be read.
[[nodiscard]] std::optional<bool> stands(qint64 funcid);

// The built-in roles get the functions that a save has added, and no role keeps one that is gone. Every
// other grant stays as the administrator left it: a save never gives back what a role was refused.
// An added function starts from nothing of an earlier one of its id, and its print settings row says
// nothing of the paper, so that the paper of its layout holds.
[[nodiscard]] bool startAddedFunctions(const QList<qint64> &added);

// A method that a save added (no letter before), gave another letter (both), or deleted (no letter after).
struct MethodChange {
    qint64 funcid;
    QString before;
    QString after;
};
// The grants of a deleted method go, those of a method follow its new letter, the built-in roles get the
// added methods, and no role keeps a method that is gone from one of `functions`. Run after the methods
// are written, in that order, so that a letter may pass from one method to another in one save.
[[nodiscard]] bool grantMethodChanges(const QList<MethodChange> &changes, const QList<qint64> &functions);

// All that hangs on a function that is deleted.
[[nodiscard]] bool dropDependents(qint64 funcid);
// All that hangs on a function follows it to its new id, where nothing of an earlier function stays.
[[nodiscard]] bool moveDependents(qint64 oldId, qint64 newId);

} // namespace catalogue
