#pragma once

#include <QString>

// Customers whose names a reader cannot tell from those of others in small letters or in capitals, beside
// a pair that only a key which took every name in capitals would confuse. Each road that stores or binds a
// typed name holds the typed names against the stored ones.
struct LookalikeName {
    QString code;
    QString stored;
    QString typed;
    enum { SameLetters, LooksTheSame, Apart } twin;
};

// Cyrillic capitals, small letters whose к and т look like no Latin small letter, and a capital before small
// ones; Greek small letters; Cyrillic capitals beside small Latin letters; an m once its case is folded; full
// width, which the set's collation tells apart; ALI beside ALL, ali beside all; and forms that a reader tells
// apart although they stand for the same letters: a circled or a raised digit, a kana with its voiced mark.
inline const LookalikeName lookalikeNames[] = {
    {"LA01", "Acme", "АСМЕ", LookalikeName::LooksTheSame},
    {"LA02", "KOT", "кот", LookalikeName::LooksTheSame},
    {"LA03", "TOP", "Тор", LookalikeName::LooksTheSame},
    {"LA04", "TAXI", "ταχι", LookalikeName::LooksTheSame},
    {"LA05", "hot", "НОТ", LookalikeName::LooksTheSame},
    {"LA06", "M6", "rn6", LookalikeName::LooksTheSame},
    {"LA07", "Wang", "ＷＡＮＧ", LookalikeName::SameLetters},
    {"LA08", "ALL", "Ali", LookalikeName::Apart},
    {"LA09", "1号店", "①号店", LookalikeName::Apart},
    {"LA10", "102号店", "10²号店", LookalikeName::Apart},
    {"LA11", "かっこう商店", "がっこう商店", LookalikeName::Apart},
};
