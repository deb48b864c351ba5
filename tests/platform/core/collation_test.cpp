/*
 * Walks a list written in the expected order and checks every neighbouring pair by direct
 * comparison and by sort key, so that both give one order.
 */
#include "platform/core/collation.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(Collation, DigitsThenLettersThenChineseByPinyin)
{
    // "10" stands before "9": digits are compared one by one, not as numbers.
    const QStringList ordered{{},     "10",   "9",    "a",    "B",    "z",
                              "阿里", "北京", "李四", "王五", "张三", "张三" + QString(9, u'㍿')};
    for (int i = 1; i < ordered.size(); ++i) {
        EXPECT_LT(collation::compare(ordered[i - 1], ordered[i]), 0) << i;
        EXPECT_LT(collation::sortKey(ordered[i - 1]), collation::sortKey(ordered[i])) << i;
    }
}

} // namespace
