#pragma once

#include <QString>

// Names that a reader cannot tell apart on a screen or a print: a Latin a beside a Cyrillic а, a zero beside
// a capital O, and, as the set's queries compare names, another case, accent or width of the same letters.
namespace lookalikes {

// Whether the text mixes scripts as no real name does, such as Latin with Cyrillic, or Cyrillic with Han.
// Chinese, Japanese or Korean with Latin letters and digits is a real name, and so is any single script.
bool mixesScripts(const QString &text);
// What texts that differ only in case, accents or width have in common: Café, CAFE and ｃａｆｅ are one.
// Every other character counts as a reader sees it, in every plane of Unicode: ①号店 is no 1号店, and
// がっこう no かっこう.
QString plain(const QString &text);
// What all texts that look alike, or that differ only in case, accents or width, have in common: once as
// they look in small letters, where m6 and rn6 are one, and once in capitals, where the Cyrillic КОТ and the
// Latin KOT are one. Two texts are one where either of the two is the same.
struct Keys {
    QString small;
    QString capital;
};
Keys keys(const QString &text);

} // namespace lookalikes
