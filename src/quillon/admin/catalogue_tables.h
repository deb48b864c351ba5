#pragma once

#include <QList>
#include <QString>

// What follows from a change of the function catalogue. Each runs in the caller's transaction and stops
// at the first statement that fails.
namespace catalogue {

// The built-in roles get the functions that a save has added, and no role keeps one that is gone. Every
// other grant stays as the administrator left it: a save never gives back what a role was refused.
[[nodiscard]] bool grantAddedFunctions(const QList<qint64> &added);
// A method that a save added (no letter before) or whose letter it changed.
struct MethodChange {
    qint64 funcid;
    QString before;
    QString after;
};
// The built-in roles get the added methods, the grants of a method follow its new letter, and no role keeps
// a method that is gone from one of `functions`.
[[nodiscard]] bool grantMethodChanges(const QList<MethodChange> &changes, const QList<qint64> &functions);

// The methods and grants of a function that is deleted.
[[nodiscard]] bool dropDependents(qint64 funcid);
// Its methods, grants and print settings follow a function to its new id.
[[nodiscard]] bool moveDependents(qint64 oldId, qint64 newId);
// A new function's print settings hold what its print takes without any: A4, the orientation of its
// layout and margins of 25. A function that has settings keeps them.
[[nodiscard]] bool addPrintSettings(const QList<qint64> &added);

} // namespace catalogue
