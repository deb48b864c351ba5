#pragma once

#include <QString>

class RowStore;

// Printing as the user meets it.
namespace printing {

// The printer set-up dialog, opened on the given printer or else on the run's. True when it was
// confirmed; its printer and paper are then those of the run.
bool setUp(const QString &printer = {});

enum class Outcome { Printed, Cancelled, Failed };
// Prints by the store's Definition::print. PDF output asks for a file first. A failure has been shown to
// the user by the time it is returned.
Outcome print(const RowStore &store);

} // namespace printing
