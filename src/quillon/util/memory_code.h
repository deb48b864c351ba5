#pragma once

#include <QString>

class RowStore;
class Transaction;

// Memory codes: the initials by which a name is found. Whichever road a code takes (made from the name,
// typed, imported), a column called memory_code keeps it folded, so that the picker finds it by what the
// user types.
namespace memory_code {

// At most `limit` characters (0: any number). Capitals can be longer than the name that they stand for.
QString of(const QString &name, int limit);
// The code that fits the store's column memory_code.
QString of(const QString &name, const RowStore &rows);
// A code as it is kept when it is typed or imported: the code that memory_code::of() makes of the same
// text, so that one text gives one code by every road. Only the letters A to Z and the digits that a plain
// keyboard types: a full-width form is its plain one, a small letter its capital, a letter with an accent
// or of another script the Latin letters that spell it, a Chinese character or a syllable its initial. Empty
// for a text that holds nothing of the kind, such as blanks and signs.
QString folded(const QString &code);
// What a text typed into a search finds among the codes: the text folded, where it is written in Latin
// letters, digits and signs; empty where it holds another script, which is searched as a name only.
QString searched(const QString &text);
// A like pattern over codes with each stretch between its wildcards % and _ folded: "ab-%jd" is AB%JD.
QString foldedPattern(const QString &pattern);
// Whether a typed text is a code as it stands, and not a name: plain letters and digits alone, in any width.
bool isCode(const QString &text);
// Folds the codes that a set holds from before every road folded them (typed or imported by an earlier
// release), in every table of the set that has a column memory_code, and commits. False when the database
// refused; db.error() says why, and the codes stay as they were until the next try.
[[nodiscard]] bool foldStored(Transaction &db);

} // namespace memory_code
