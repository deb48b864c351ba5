#pragma once

#include <QString>

// Readings of Chinese characters. The common characters of GB 2312 are ordered by reading, so their code
// gives the initial; all else comes from ICU and is remembered.
namespace pinyin {

// In lower case and without its tone; empty for a character that has none.
QString reading(char32_t character);
// In upper case; a null QChar for a character that has none.
QChar initial(char32_t character);
// One upper-case initial for each character of the text, in the reading of the words that it makes up;
// a character that is part of no known word takes its own initial. What has no reading stays.
QString wordInitials(const QString &text);

} // namespace pinyin

struct PinyinFunctions {
    // Lower-case initials of the characters of GB 2312, "[" for its bare radicals. ASCII stays, all else
    // goes.
    static QString wf_getpy(const QString &as_chinesestr);
};

// Upper-case initials of every character that has a reading. ASCII stays, all else goes.
QString f_getfirstletter(const QString &as_inputstring);
