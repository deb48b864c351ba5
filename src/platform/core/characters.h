#pragma once

#include <QString>

#include <optional>

// The one table of characters that a name or any other single-line text may hold: letters, marks on a
// letter, digits, punctuation, symbols and blanks. Everything else shows nothing, shows as a box, or moves
// the text around it, so that a text would look empty, or look like another one. Every typed, pasted or
// imported text and every file name asks it.
namespace characters {

// A character that a text cannot hold, where it stands, counted in characters from 1.
struct Stray {
    qsizetype position = 0;
    char32_t code = 0;
};

// What a text may hold beyond the table: a tab, which a single-line field turns into a blank, and the
// line breaks of a text that keeps its lines.
struct Allowance {
    bool tab = false;
    bool lineBreaks = false;
};

// The first character that is none of those the table lists: a control (C0, DEL, C1), a format character
// (a zero width blank, a soft hyphen, a byte order mark, one that turns the direction of what follows it),
// a line or paragraph separator, a character that shows as nothing although it counts as a letter or a
// sign (the Hangul fillers, the blank Braille pattern, the other default-ignorable code points), a
// private-use character, a noncharacter, a half of a pair of UTF-16 units without the other, a code point
// that has no character yet, or a mark with no letter, digit or sign under it. A joiner, a variation
// selector or a tag that is part of an emoji stays, as the emoji shows as one picture.
std::optional<Stray> stray(const QString &text, Allowance allowed = {});
// What the character is, in the user's words: "看不见的字符（第 2 个字符，U+200B）".
QString describe(const Stray &stray);

// The text in the form that it is kept, NFC: an accent typed after its letter and the letter typed with
// its accent make one text, so that two names that look alike are one name.
QString normalized(const QString &text);
// A text that the table passes, in the form that it is kept; or the first character that it cannot hold,
// where it stands in the text as given.
struct Checked {
    QString text;
    std::optional<Stray> stray;
};
Checked checked(const QString &text, Allowance allowed = {});
// Empty, or blanks alone (the plain one, the ideographic one, a no-break one, ...): nothing that a user can
// see. A tab is none here, as a single-line text has made it a blank already.
bool isBlank(const QString &text);

} // namespace characters
