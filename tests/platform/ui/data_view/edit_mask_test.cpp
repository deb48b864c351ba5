/*
 * Runs tables of inputs through EditMask in its two roles: read() turns a finished text into a
 * typed value or refuses it, and type() decides character by character what enters the field. An
 * empty mask leaves the reading to the value type alone.
 */
#include "platform/core/clock.h"
#include "platform/ui/data_view/edit_mask.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using dataview::EditMask;
using Type = Value::Type;

namespace {

// Shared by both tables. For read(), expected is the text of the value or "refused"; for type(),
// it is what stands in the field after the last character.
struct Case {
    const char *mask;
    Type type;
    const char *input;
    const char *expected;
};

TEST(EditMasks, readLooselyTypedValuesAndRefuseWhatIsNone)
{
    // Some rows sit on a border. 1,234.5 has a full group of three after the comma, 1,5 has not,
    // and 0,500 is refused for its leading zero. Full-width digits count as digits, but ² and ① do
    // not. 1.005 must become 1.01, which rounding a binary double would miss, as it holds slightly
    // less than 1.005.
    const Case cases[] = {
        {"yyyy-mm-dd", Type::Date, "2024-3-5", "2024-03-05"},
        {"", Type::Date, "20240305", "2024-03-05"},
        {"", Type::Date, "２０２４年3月5日", "2024-03-05"},
        {"", Type::Date, "24/3/5", "2024-03-05"},
        {"dd/mm/yyyy", Type::Date, "5/3/2024", "2024-03-05"},
        {"yyyy.mm.dd", Type::Text, "2024-3-5", "2024.03.05"},
        {"yyyy-mm", Type::Date, "2024-3", "2024-03-01"},
        {"yyyy-mm-dd", Type::DateTime, "2024-03-05 8:30", "2024-03-05 08:30:00"},
        {"hh:mm", Type::Time, "0830", "08:30:00"},
        {"", Type::Date, "2024-02-30", "refused"},
        {"", Type::Date, "2024-02", "refused"},
        {"", Type::Date, "2024-2-3x", "refused"},
        {"", Type::Date, " ", ""},
        {"", Type::Decimal, "1,234.5", "1234.5"},
        {"", Type::Decimal, "１２。５", "12.5"},
        {"", Type::Decimal, "1,5", "refused"},
        {"", Type::Decimal, "0,500", "refused"},
        {"", Type::Decimal, "10²", "refused"},
        {"", Type::Decimal, "①", "refused"},
        {"", Type::Decimal, "１\u3000", "1"},
        {"#,##0.00", Type::Decimal, "1.005", "1.01"},
        {"###", Type::Integer, "1.5", "refused"},
        {"!!-###", Type::Text, "ab123", "AB-123"},
        {"###", Type::Text, "1234", "refused"},
    };
    for (const Case &c : cases) {
        const std::optional<Value> value = EditMask(c.mask, c.type).read(c.input);
        // A blank date gives a value with empty text, which is not the same as a refusal.
        EXPECT_EQ(value ? value->toText() : "refused", c.expected) << c.input;
    }
    // Without a year the current one is taken, so the expected date is computed from today's.
    EXPECT_EQ(EditMask("", Type::Date).read("3.5"), Value(QDate(wallclock::today().year(), 3, 5)));
}

TEST(EditMasks, supplySeparatorsAndDropForeignCharacters)
{
    const Case cases[] = {
        {"yyyy-mm-dd", Type::Date, "2024.3/5", "2024-3-5"},
        {"yyyy年mm月dd日", Type::Date, "20240305", "2024年03月05"},
        {"yyyy-mm-dd hh:mm", Type::DateTime, "2024030508309", "2024-03-05 08:30"},
        {"yyyymmdd", Type::Text, "20240305", "20240305"},
        {"#,##0.00", Type::Decimal, "-1a2-。5", "-12.5"},
        {"#,##0.00", Type::Decimal, "1²①２", "12"},
        {"###-####", Type::Text, "12a3-45678", "123-4567"},
    };
    for (const Case &c : cases) {
        QString text;
        // A refused character adds nothing. In 2024030508309 the final 9 finds the mask full and
        // is dropped, while the separators come from the mask.
        for (const QChar character : QString(c.input))
            text += EditMask(c.mask, c.type).type(text, character, {}).value_or(EditMask::Insertion()).text;
        EXPECT_EQ(text, c.expected);
    }
}

} // namespace
