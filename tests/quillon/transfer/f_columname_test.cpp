/*
 * Checks the turning points of spreadsheet column letters, where a letter rolls over or another is
 * added.
 */
#include "quillon/transfer/f_columname.h"

#include "support/printers.h"

#include <gtest/gtest.h>

// Two letters end at 26 + 26 * 26 = 702, so 703 needs a third.
TEST(ColumnLetters, runFromAThroughZZToThreeLetters)
{
    for (const auto &[number, letters] : {std::pair{0, ""},
                                          {1, "A"},
                                          {26, "Z"},
                                          {27, "AA"},
                                          {52, "AZ"},
                                          {53, "BA"},
                                          {702, "ZZ"},
                                          {703, "AAA"}})
        EXPECT_EQ(f_columname(number), letters);
}
