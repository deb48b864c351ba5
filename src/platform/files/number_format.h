#pragma once

#include <QString>

#include <optional>

// The text that a spreadsheet's number format shows for a number that is no date or time, as a csv of the
// sheet has it: "000123" for 123 under "000000", "50%" for 0.5 under "0%", "1.20E+20" under "0.00E+00".
namespace files {

// Nothing where the format holds what we cannot show, such as a fraction, a condition or numerals of
// another script.
std::optional<QString> formattedNumber(double number, const QString &formatCode);
// The code of a built-in format that is no date or time, as a Chinese spreadsheet has it; empty for one
// that we do not know.
QString builtInNumberFormat(int id);

} // namespace files
