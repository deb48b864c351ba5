#include "quillon/util/memory_code.h"

#include "support/printers.h"

#include <gtest/gtest.h>

TEST(MemoryCode, FitsItsColumnInWholeCharacters)
{
    EXPECT_EQ(memory_code::of(" 螺丝m4 ", 0), "LSM4");
    EXPECT_EQ(memory_code::of("大ß", 2), "DS");
    EXPECT_EQ(memory_code::of("好😀😀😀", 3), "H😀😀");
}
