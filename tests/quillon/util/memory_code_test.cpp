#include "quillon/util/memory_code.h"

#include "platform/data/column_values.h"
#include "support/printers.h"

#include <gtest/gtest.h>

TEST(MemoryCode, FitsItsColumnInWholeCharacters)
{
    EXPECT_EQ(memory_code::of(" 螺丝m4 ", 0), "LSM4");
    EXPECT_EQ(memory_code::of("大ß", 2), "DS");
    EXPECT_EQ(memory_code::of("好😀😀😀ab", 2), "HA");
}

// Initials are typed as plain letters and digits, whatever forms, blanks and signs the name has.
TEST(MemoryCode, HoldsOnlyPlainLettersAndDigits)
{
    const std::pair<QString, QString> cases[] = {
        {"Ｔ恤衫", "TXS"},
        {"鲁花 花生油", "LHHSY"},
        {"鲁花\u3000花生油", "LHHSY"},
        {"ＡＢ\u00a0１２号", "AB12H"},
        {"\t螺丝 m4\n", "LSM4"},
        {"钢板m²", "GBM2"},
        {"emoji😀客户", "EMOJIKH"},
        {"Café №5", "CAFENO5"},
        {"客户-A/1（甲）", "KHA1J"},
        {"梨\u200b\u3164", "L"},
        // Letters of other scripts give the Latin letters that spell them; a script of syllables gives
        // one letter for each, as Chinese does.
        {"Øresund Łódź", "ORESUNDLODZ"},
        {"Đặng Straße", "DANGSTRASSE"},
        {"Αθήνα", "ATHENA"},
        {"Москва", "MOSKVA"},
        {"さくら", "SKR"},
        {"きゃく", "KK"},
        {"カタカナ", "KTKN"},
        {"김철수", "GCS"},
        {"ｶﾀｶﾅ", "KTKN"},
        {"李ß", "LSS"},
    };
    for (const auto &[name, code] : cases)
        EXPECT_EQ(memory_code::of(name, 0), code) << qPrintable(name);
    EXPECT_EQ(memory_code::of("鲁花 花生油", 3), "LHH");
}

// A code typed or imported is the code that the same text gives as a name, whatever its script. A search
// takes what is typed for a code only where it is written in Latin letters, and a typed name is bound by
// its code only where it is nothing but one.
TEST(MemoryCode, OneTextGivesOneCodeWhicheverRoadItTakes)
{
    const std::pair<QString, QString> cases[] = {
        {"li-1 é", "LI1E"}, {"ab c", "ABC"},   {"ＡＢ", "AB"}, {"Ø", "O"},   {"ß", "SS"},    {"李四", "LS"},
        {"さくら", "SKR"},  {"김철수", "GCS"}, {"𠀀", "H"},    {"-_ %", ""}, {"\u200b", ""},
    };
    for (const auto &[typed, code] : cases) {
        EXPECT_EQ(memory_code::folded(typed), code) << qPrintable(typed);
        EXPECT_EQ(memory_code::folded(typed), memory_code::of(typed, 0)) << qPrintable(typed);
        EXPECT_EQ(memory_code::folded(code), code) << qPrintable(typed);
    }
    const std::tuple<QString, QString, bool> typed[] = {
        {"zs", "ZS", true},    {"ＬＩ１Ｅ", "LI1E", true}, {"Li-1-É", "LI1E", false}, {"ab c", "ABC", false},
        {"ZS五金", "", false}, {"さくら", "", false},      {"Москва", "", false},     {"%_", "", false},
    };
    for (const auto &[text, searched, isCode] : typed) {
        EXPECT_EQ(memory_code::searched(text), searched) << qPrintable(text);
        EXPECT_EQ(memory_code::isCode(text), isCode) << qPrintable(text);
    }
}

// Every column of that name holds its codes folded, whoever sets them. One that folds to nothing is refused
// where it is typed or read from a file; a row that an older release stored still copies, without it.
TEST(MemoryCode, EveryColumnOfThatNameKeepsItFolded)
{
    for (const Column &column : {Column{.name = "memory_code", .size = 30}, Column{.name = "MEMORY_CODE"}}) {
        EXPECT_EQ(column_values::accepted(column, Value("li-1 é")), Value("LI1E"));
        EXPECT_EQ(column_values::accepted(column, Value("李")), Value("L"));
        EXPECT_EQ(column_values::accepted(column, Value("-_-")), Value(""));
        EXPECT_TRUE(column_values::ruleRefusal(column, "-_-"));
        EXPECT_FALSE(column_values::ruleRefusal(column, " "));
    }
    EXPECT_EQ(column_values::accepted(Column{.name = "kh_mc"}, Value("li-1 é")), Value("li-1 é"));
    EXPECT_FALSE(column_values::ruleRefusal(Column{.name = "kh_mc"}, "李-"));
}
