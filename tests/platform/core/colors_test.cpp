/*
 * Checks the conversion between numeric colour codes and QColor, including codes that stand for
 * palette entries and the transparent one.
 */
#include "platform/core/colors.h"

#include <gtest/gtest.h>

namespace {

using namespace colors;

TEST(Colors, SystemCodesUseThePaletteAndOthersTheirLowBytes)
{
    // Red is in the lowest byte: 01 is 1, 80 is 128 and ff is 255.
    EXPECT_EQ(toColor(0x00ff8001), QColor(1, 128, 255));
    EXPECT_EQ(fromColor(QColor(1, 128, 255)), 0x00ff8001u);
    EXPECT_EQ(toColor(0x04c0c0c0), toColor(buttonFace));
    EXPECT_EQ(toColor(0x0800000f), toColor(buttonFace));
    EXPECT_EQ(toColor(0x08000012), toColor(windowText));
    EXPECT_EQ(toColor(0x08000005), toColor(0x40ffffff));
    EXPECT_EQ(fromColor(toColor(0x20ffffff)), transparent);
}

} // namespace
