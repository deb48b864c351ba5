#pragma once

#include "platform/core/decimal.h"

// Numbers as people write them. A typed cell and a cell of an imported file are read by the same rule,
// so that what a clerk could type is never refused by an import, nor taken by one when typing refuses it.
namespace written {

// A Chinese input method gives full-width letters, digits and signs, the ideographic blank, and 。 for the
// point: each is its plain one. Nothing else changes, so that a superscript or a circled digit stays what it
// is, and is no digit.
QString halfWidth(const QString &text);
// Blanks around the number, full-width forms, an exponent and commas that group thousands ("1,200.50")
// are allowed. A comma that groups nothing ("1,5") is a slip for the point, and no number; nor are
// "NaN", "inf", "abc", "10²" or "①".
std::optional<Decimal> number(const QString &text);

} // namespace written
