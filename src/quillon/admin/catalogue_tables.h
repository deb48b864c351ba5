#pragma once

#include <QtGlobal>

// What follows from a change of the function catalogue. Each runs in the caller's transaction and stops
// at the first statement that fails.
namespace catalogue {

// The built-in roles get every function; no role keeps one that is gone.
[[nodiscard]] bool rebuildFunctionGrants();
// The same for the methods of one function.
[[nodiscard]] bool rebuildMethodGrants(qint64 funcid);
[[nodiscard]] bool dropStaleMethodGrants(qint64 funcid);

// The methods and grants of a function that is deleted.
[[nodiscard]] bool dropDependents(qint64 funcid);
// Its methods, grants and print settings follow a function to its new id.
[[nodiscard]] bool moveDependents(qint64 oldId, qint64 newId);
[[nodiscard]] bool ensurePrintSettings(qint64 funcid);

} // namespace catalogue
