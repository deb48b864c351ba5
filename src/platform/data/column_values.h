#pragma once

#include "platform/data/definition.h"

// How values get into a column: from the program, from the database, and back to the database. Each
// gives nothing when the value cannot be converted.
namespace column_values {

// In the column's type, a decimal rounded to its places. A text that is too long is refused.
std::optional<Value> accepted(const Column &column, const Value &value);
// Decoded and in the column's type. A text keeps its length, and a long drops a fraction.
std::optional<Value> fromDatabase(const Column &column, const Value &value);
std::optional<Value> toDatabase(const Column &column, const Value &value);

Value initial(const Column &column);

} // namespace column_values
