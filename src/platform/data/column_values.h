#pragma once

#include "platform/core/characters.h"
#include "platform/data/definition.h"

// How values get into a column: from the program, from the database, and back to the database. Each
// gives nothing when the value cannot be converted.
namespace column_values {

// In the column's type, a decimal rounded to its places, a text as settledText() and the column's TextRule
// have it. A text that is too long or holds a stray character is refused, and so is a number that the
// column's table cannot hold.
std::optional<Value> accepted(const Column &column, const Value &value);
// Whether the table can hold the number that the value is, or that a text reads as: a decimal(15,4) has
// 11 digits before its point, and a long that is written to a table is the 32 bits of an int. Anything
// that is no number, "NaN" and "inf" among them, fits here.
bool fits(const Column &column, const Value &value);
// The limit that fits() applies, in the user's words; empty for a column without one.
QString range(const Column &column);
// The places of a decimal column, in the user's words ("小数最多 4 位"); empty for any other column.
QString places(const Column &column);
// Whether a number that is not zero would be kept as zero, having fewer significant places than the column.
// Typing refuses such a figure rather than store nothing for it.
bool vanishes(const Column &column, const Value &value);
// The length of a text column, in the user's words ("最多 20 个字符"); empty for a column without one.
QString length(const Column &column);
// What a value that is none of the column's type is, as it follows the quoted value: "不是有效的数字".
QString invalid(const Column &column);
// A character that a text of the column cannot hold, where it stands, counted in characters from 1.
using StrayCharacter = characters::Stray;
// A text holds none of the characters that the table of characters refuses. A tab is no stray, as
// settledText() has it, and a multi-line text keeps its line breaks.
std::optional<StrayCharacter> strayCharacter(const Column &column, const QString &text);
// What the character is, in the user's words: "控制字符（第 2 个字符，U+0001）".
QString describe(const StrayCharacter &stray);
// The text as a text column keeps it: in the form of the table of characters (NFC), and in a single-line
// one a tab is a blank.
QString settledText(const Column &column, const QString &text);

// A rule that every text of the columns of one name is held to, whatever road it comes by (typed, imported,
// set or copied by the program): `fold` gives the text as such a column keeps it. Typing and the readers of
// files refuse a text that is not blank but folds to nothing, with `refusal`, which follows the quoted text;
// a copy of a row that an older release stored keeps what folds, so that it can still be printed or copied.
struct TextRule {
    std::function<QString(const QString &)> fold;
    QString refusal;
};
// For the program's start, before any column is filled.
void addTextRule(const QString &columnName, TextRule rule);
// Why the column's rule refuses the text; nothing when it has no rule or keeps some of the text.
std::optional<QString> ruleRefusal(const Column &column, const QString &text);
// Why accepted() refuses the value, as it follows the quoted heading of the column, with the column's limit
// in the user's words: "的内容太长，最多 20 个字符", "超出范围，整数部分最多 11 位", "含有" with
// describe() or invalid(). Nothing when the value is accepted.
std::optional<QString> refusal(const Column &column, const Value &value);
// Decoded and in the column's type. A text keeps its length, and a long drops a fraction.
std::optional<Value> fromDatabase(const Column &column, const Value &value);
std::optional<Value> toDatabase(const Column &column, const Value &value);

Value initial(const Column &column);

} // namespace column_values
