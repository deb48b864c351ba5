#pragma once

#include "platform/core/value.h"

#include <ostream>

// Readable failure messages for the types that tests compare.
void PrintTo(const QString &text, std::ostream *out);
inline void PrintTo(const Decimal &number, std::ostream *out)
{
    PrintTo(number.toString(), out);
}
inline void PrintTo(const Value &value, std::ostream *out)
{
    PrintTo(value.isNull() ? QString("null") : value.toText(), out);
}
