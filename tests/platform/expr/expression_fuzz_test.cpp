/*
 * Feeds generated text to the expression compiler, the sort compiler and the formatter, and checks
 * properties that need no listed answers. The fixture builds an expression by recursion;
 * exercise() compiles it, evaluates it over the rows of its table and compares evaluate() with
 * matches(). The generator has a fixed seed and gtest makes a new fixture for each test, so a
 * failing text comes up again in the same round.
 */
#include "platform/expr/expression.h"
#include "platform/expr/format.h"
#include "support/printers.h"
#include "table_source.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class ExpressionFuzz : public testing::Test
{
protected:
    const QString &pick(const QStringList &choices) { return choices[random.bounded(choices.size())]; }

    // The length runs from 0 to longest inclusive, as bounded() leaves out its limit. A character
    // repeated in the alphabet is drawn more often.
    QString randomText(const QString &alphabet, int longest)
    {
        QString text;
        for (int left = random.bounded(longest + 1); left > 0; --left)
            text += alphabet[random.bounded(alphabet.size())];
        return text;
    }

    // Well-formed, but with no regard for types or ranges.
    QString randomExpression(int depth)
    {
        static const QStringList leaves =
            QString("name|qty|price|made|比率|null|0|-1|2147483647|-2147483648|9223372036854775807|"
                    "(-9223372036854775807-1)|0.000000000000000000000000000000001|''|'%_\\'|'#,##0.00%'|"
                    "999999999999999999999999999999999999|'1e99'|'yyyymm'|now()|getrow()")
                .split('|');
        static const QStringList forms =
            QString(
                "@ + @|@ - @|@ * @|@ / @|-@|@ < @|@ = @|@ like @|@ in (@, @)|@ between @ and @|@ and @|"
                "@ or not @|if(@, @, @)|case(@ when @ to @ then @)|left(@, @)|right(@, @)|mid(@, @, @)|"
                "mid(@, @)|pos(@, @)|lena(@)|string(@, @)|long(@)|number(@)|int(@)|round(@, @)|abs(@)|"
                "mod(@, @)|rgb(@, @, @)|year(@)|hour(@)|date(@)|describe(@)|sum(@)|avg(@ for page)|max(@)")
                .split('|');
        if (depth == 0)
            return pick(leaves);
        // Splitting "left(@, @)" at @ gives "left(", ", " and ")", and an operand goes in before
        // each part but the first. bounded(depth) stays below depth, so the recursion ends at the
        // leaves. The outer parentheses keep a form whole inside whatever surrounds it.
        const QStringList parts = pick(forms).split('@');
        QString text = parts.first();
        for (const QString &part : parts.mid(1))
            text += randomExpression(random.bounded(depth)) + part;
        return '(' + text + ')';
    }

    // Gives whether the text compiled.
    bool exercise(const QString &text)
    {
        Expression::Error error;
        const auto expression = Expression::compile(text, source, {}, &error);
        if (!expression) {
            // Positions count from 1, and size + 1 is a fault at the very end, as in an unfinished
            // "qty +".
            EXPECT_TRUE(!error.message.isEmpty() && error.position >= 1 && error.position <= text.size() + 1)
                << qPrintable(text);
            return false;
        }
        // Row 0 lies before the first row; the table gives null for its fields.
        for (int row = 0; row <= source.rowCount(); ++row) {
            const Value value = expression->evaluate(source, row);
            EXPECT_EQ(expression->matches(source, row), value.isNumber() && value != Value(0))
                << qPrintable(text);
        }
        return true;
    }

    QRandomGenerator random{20240229};
    TableSource source;
};

TEST_F(ExpressionFuzz, WellFormedExpressionsAlwaysEvaluate)
{
    for (int round = 0; round < 8000; ++round) {
        const QString text = randomExpression(4);
        ASSERT_TRUE(exercise(text)) << qPrintable(text);
    }
}

TEST_F(ExpressionFuzz, DamagedExpressionsAreRefusedOrEvaluate)
{
    for (int round = 0; round < 150; ++round) {
        const QString text = randomExpression(3);
        for (int cut = 0; cut < text.size(); ++cut) {
            exercise(text.left(cut));
            // Puts up to two random characters in place of one. QChar(0) is added separately
            // because a NUL inside the literal would end the string there.
            exercise(text.left(cut) + randomText(QString("()'\",#:.-<= 9a中") + QChar(0), 2) +
                     text.mid(cut + 1));
            compileSort(text.mid(cut), source);
        }
    }
}

TEST_F(ExpressionFuzz, LikeAgreesWithARegularExpression)
{
    // The alphabets hold nothing else that is special in a regular expression, so other characters
    // stand for themselves: "a%_" becomes ^a.*.$, anchored because like has to cover the whole
    // text.
    const QHash<QChar, QString> meanings{{u'%', ".*"}, {u'_', "."}};
    for (int round = 0; round < 4000; ++round) {
        const QString pattern = randomText("ab%%_", 6);
        const QString text = randomText("aab", 6);
        QString regular;
        for (const QChar c : pattern)
            regular += meanings.value(c, c);
        const auto like =
            Expression::compile(":text like :pattern", source, {{"text", text}, {"pattern", pattern}});
        ASSERT_EQ(like->matches(source, 1), QRegularExpression('^' + regular + '$').match(text).hasMatch())
            << qPrintable(text + " like " + pattern);
    }
}

TEST_F(ExpressionFuzz, AnyFormatCanBeApplied)
{
    const ValueList values{
        0, -1234567, 0.5, 1e300, *Decimal::parse(QString(36, '9')), QDate(1, 1, 1), QTime(23, 59)};
    for (int round = 0; round < 3000; ++round) {
        // Such formats can leave a quote or bracket open or end in a backslash. The result is not
        // compared; only an exception fails.
        const QString format = randomText("00##,.%;'\"\\[]ymdhsf年", 12);
        for (const Value &value : values)
            ASSERT_NO_THROW(formatValue(value, format)) << qPrintable(format);
    }
}

} // namespace
