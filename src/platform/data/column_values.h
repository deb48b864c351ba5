#pragma once

#include "platform/data/definition.h"

// How values get into a column: from the program, from the database, and back to the database. Each
// gives nothing when the value cannot be converted.
namespace column_values {

// In the column's type, a decimal rounded to its places. A text that is too long is refused, and so is a
// number that the column's table cannot hold.
std::optional<Value> accepted(const Column &column, const Value &value);
// Whether the table can hold the number that the value is, or that a text reads as: a decimal(15,4) has
// 11 digits before its point, and a long that is written to a table is the 32 bits of an int. Anything
// that is no number fits here.
bool fits(const Column &column, const Value &value);
// Whether the column's places would keep a number that is not 0 as 0, as a decimal(15,4) would 0.00004.
bool vanishes(const Column &column, const Value &value);
// The limit that fits() applies, in the user's words; empty for a column without one.
QString range(const Column &column);
// Decoded and in the column's type. A text keeps its length, and a long drops a fraction.
std::optional<Value> fromDatabase(const Column &column, const Value &value);
std::optional<Value> toDatabase(const Column &column, const Value &value);

Value initial(const Column &column);

} // namespace column_values
