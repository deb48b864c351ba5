/*
 * Writes amounts and dates in Chinese capital numerals and registers both functions for use in
 * expressions. An amount becomes a whole number of fen and is read from its lowest digit upward,
 * each digit and its unit being put in front of the text so far, while a run of zeros shrinks to
 * one 零 or to nothing.
 */
#include "quillon/util/capital_numerals.h"

#include "platform/expr/expression.h"

namespace {

constexpr QStringView digits = u"零壹贰叁肆伍陆柒捌玖";
// By place, from the fen upward.
constexpr QStringView placeUnits = u"分角元拾佰仟万拾佰仟亿拾佰仟";
constexpr int yuanPlace = 2;
constexpr int tenThousandsPlace = 6;
constexpr int hundredMillionsPlace = 10;
// 999999999999.99 has just this length; a minus sign uses up one character, hence one digit fewer.
constexpr int longestAmount = 15; // characters, with the point and the sign

// Whether a zero at this place still writes its unit; `higher` is the number that the places above make.
bool zeroKeepsUnit(int place, qint64 higher)
{
    // 10 yuan keep 元 and give 壹拾元整. At the 万 place, 100,000 yuan leave 1 above it and give 壹拾万元整,
    // but 100,000,000 leave 1000, so 万 is dropped: 壹亿元整.
    return place == yuanPlace || place == hundredMillionsPlace ||
           (place == tenThousandsPlace && higher % 1000 != 0);
}

QString monthOrDay(int number)
{
    const QChar tens = digits[number / 10];
    const QChar ones = digits[number % 10];
    if (number < 10)
        return QString("零") + ones;
    // Round tens get a leading 零: 20 gives 零贰拾, while 22 gives 贰拾贰.
    return number % 10 == 0 ? QString("零%1拾").arg(tens) : tens + QString("拾") + ones;
}

// The initializer runs for its effect at program start; the value itself is not read.
[[maybe_unused]] const bool registered = [] {
    Expression::registerFunction("uf_money2string", 1,
                                 [](const ValueList &given) { return uf_money2string(given[0]); });
    Expression::registerFunction("uf_datetostring", 1,
                                 [](const ValueList &given) { return uf_datetostring(given[0].toDate()); });
    return true;
}();

} // namespace

QString uf_money2string(const Value &ad_number)
{
    const Decimal exact = ad_number.toDecimal();
    if (exact.abs() > Decimal(qint64(1'000'000'000'000)))
        return {};
    const Decimal amount = exact.rounded(2);
    if (amount.isZero() || amount.toString().size() > longestAmount)
        return {};

    qint64 rest = (amount.abs() * 100).toInteger();
    // 整 closes an amount without fen: 105.30 gives 壹佰零伍元叁角整.
    QString text = rest % 10 == 0 ? "整" : "";
    bool aboveDigit = false;
    for (int place = 0; rest != 0; ++place) {
        const int digit = int(rest % 10);
        rest /= 10;
        if (digit != 0) {
            text.prepend(placeUnits[place]).prepend(digits[digit]);
        } else {
            // 零 is written for the lowest zero of a run, and if a digit stands below it: 1005
            // gives 壹仟零伍元整. It goes in before the unit, so that 10.50 reads 壹拾元零伍角整.
            if (aboveDigit)
                text.prepend(digits[0]);
            if (zeroKeepsUnit(place, rest))
                text.prepend(placeUnits[place]);
        }
        aboveDigit = digit != 0;
    }
    return amount.isNegative() ? "负" + text : text;
}

std::optional<QString> uf_datetostring(QDate adt_date)
{
    if (!adt_date.isValid())
        return std::nullopt;
    QString year;
    // Four digits are written, with zeros in front: 987 gives 零玖捌柒.
    for (int weight = 1000; weight > 0; weight /= 10)
        year += digits[std::abs(adt_date.year()) / weight % 10];
    return year + monthOrDay(adt_date.month()) + '-' + monthOrDay(adt_date.day());
}
