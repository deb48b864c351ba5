#pragma once

#include <QString>

#include <optional>

// The one table of characters that a name or any other single-line text may not hold: those that show
// nothing or move the text around them, so that a text would look empty, or look like another one. Every
// typed, pasted or imported text and every file name asks it.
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

// The first character that is a control (C0, DEL, C1), a format character (a zero width blank, a soft
// hyphen, a byte order mark, one that turns the direction of what follows it), a line or paragraph
// separator, one of the other characters that Unicode shows as nothing (the Hangul fillers among them),
// a half of a pair of UTF-16 units without the other, or a code point that has no character yet. A
// joiner or a variation selector that is part of an emoji stays, as the emoji shows as one picture.
std::optional<Stray> stray(const QString &text, Allowance allowed = {});
// What the character is, in the user's words: "看不见的字符（第 2 个字符，U+200B）".
QString describe(const Stray &stray);
// Empty, or blanks alone (the plain one, the ideographic one, a no-break one, ...): nothing that a user can
// see. A tab is none here, as a single-line text has made it a blank already.
bool isBlank(const QString &text);

} // namespace characters
