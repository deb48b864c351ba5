/*
 * Reads, converts and compares cell values of differing types. Private readers turn a value into a
 * day with a time, a Decimal or a double, and give an empty optional where that cannot be done.
 * The lenient methods replace that nothing by a default, while convertedTo() passes it on, so both
 * kinds of conversion share one set of parsing rules. Comparison first settles nulls, then
 * numbers, then days, and last two values of one type.
 */
#include "platform/core/value.h"

#include "platform/core/encodings.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using Type = Value::Type;

QTime parseTime(const QString &text)
{
    // Ranges are not checked here: "25:00" matches, and QTime then makes an invalid time of it.
    static const QRegularExpression pattern(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,9}))?)?$)");
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    const auto part = [&](int group) { return match.capturedView(group).toInt(); };
    // An absent group reads as 0. The fraction is padded or cut to three digits to give
    // milliseconds: "5" becomes 500 and "123456" becomes 123.
    return QTime(part(1), part(2), part(3), match.captured(4).leftJustified(3, u'0', true).toInt());
}

// A day and a time of day without a time zone, which is far cheaper to make than a QDateTime.
using Moment = std::pair<QDate, QTime>;

// "2024-03-05", "2024/3/5", "2024.3.5", "2024年3月5日" or "20240305", then an optional time.
std::optional<Moment> parseMoment(const QString &text)
{
    // The (?| group numbers its alternatives alike, so month and day are groups 2 and 3 in both
    // the separated and the compact form, and the time stays group 4.
    static const QRegularExpression pattern(
        R"(^(\d{4})(?|[-/.年](\d{1,2})[-/.月](\d{1,2})日?|(\d\d)(\d\d))(?:[ T](.+))?$)");
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const auto part = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate date(part(1), part(2), part(3));
    const QTime time = match.hasCaptured(4) ? parseTime(match.captured(4)) : QTime(0, 0);
    // A bad time spoils the whole text, and QDate refuses a day that matches the pattern but does
    // not exist, such as 2024-02-30.
    return date.isValid() && time.isValid() ? std::optional(Moment(date, time)) : std::nullopt;
}

// Numbers, bytes, null and a bare time have no day and give nothing.
std::optional<Moment> momentOf(const Value &value)
{
    if (const auto *date = value.getIf<QDate>())
        return Moment(*date, QTime(0, 0));
    if (const auto *moment = value.getIf<QDateTime>())
        return Moment(moment->date(), moment->time());
    if (const auto *text = value.getIf<QString>())
        return parseMoment(*text);
    return std::nullopt;
}

std::optional<Decimal> decimalOf(const Value &value)
{
    if (const auto *decimal = value.getIf<Decimal>())
        return *decimal;
    if (const auto *whole = value.getIf<qint64>())
        return Decimal(*whole);
    if (const auto *real = value.getIf<double>())
        return Decimal::fromDouble(*real);
    if (const auto *text = value.getIf<QString>())
        return Decimal::parse(*text);
    return std::nullopt;
}

std::optional<double> doubleOf(const Value &value)
{
    if (const auto *real = value.getIf<double>())
        return *real;
    if (const auto *text = value.getIf<QString>()) {
        bool ok = false;
        const double real = text->toDouble(&ok);
        return ok && std::isfinite(real) ? std::optional(real) : std::nullopt;
    }
    const auto decimal = decimalOf(value);
    return decimal ? std::optional(decimal->toDouble()) : std::nullopt;
}

std::optional<qint64> exactIntegerOf(const Value &value)
{
    const auto decimal = decimalOf(value);
    // 1.5 is cut to 1 and differs, so it gives nothing; 2.0 equals 2 and passes. A figure beyond
    // 64 bits cannot equal any qint64 and fails too.
    if (!decimal || *decimal != decimal->toInteger())
        return std::nullopt;
    return decimal->toInteger();
}

QString textOfDouble(double number)
{
    // Plain digits for every number that a person would write so.
    const double size = std::abs(number);
    const bool plain = size >= 1e-10 && size < 1e21;
    // The test for zero also catches negative zero, which would print with its sign. Infinity and
    // NaN fail the range test above and are written with 'g'.
    return number == 0 ? QString("0")
                       : QString::number(number, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

bool hasDay(Type type)
{
    return type == Type::Date || type == Type::DateTime;
}

// Milliseconds on one scale for dates and date-times.
qint64 timelinePosition(const Value &value)
{
    constexpr qint64 dayLength = 24 * 60 * 60 * 1000;
    // value() throws where there is no day, so callers check hasDay() first. A date-time counts by
    // its own date and time, without regard to its zone.
    const auto [date, time] = momentOf(value).value();
    return date.toJulianDay() * dayLength + time.msecsSinceStartOfDay();
}

std::partial_ordering orderNumbers(const Value &a, const Value &b)
{
    // Two integers are compared directly. A double on either side makes both doubles, since a
    // Decimal cannot hold every double; a NaN is then unordered, even with itself.
    if (a.type() == Type::Integer && b.type() == Type::Integer)
        return *a.getIf<qint64>() <=> *b.getIf<qint64>();
    if (a.type() == Type::Double || b.type() == Type::Double)
        return a.toDouble() <=> b.toDouble();
    return a.toDecimal() <=> b.toDecimal();
}

} // namespace

Value::Value(QDate date)
{
    if (date.isValid())
        m_data = date;
}

Value::Value(QTime time)
{
    if (time.isValid())
        m_data = time;
}

Value::Value(const QDateTime &moment)
{
    if (moment.isValid())
        m_data = moment;
}

QString Value::toText() const
{
    switch (type()) {
    case Type::Null:
        break;
    case Type::Integer:
        return QString::number(*getIf<qint64>());
    case Type::Decimal:
        return getIf<Decimal>()->toString();
    case Type::Double:
        return textOfDouble(*getIf<double>());
    case Type::Text:
        return *getIf<QString>();
    case Type::Date:
        return toDate().toString(Qt::ISODate);
    case Type::Time:
        return toTime().toString(Qt::ISODate);
    case Type::DateTime:
        // Qt::ISODate writes whole seconds, so milliseconds are missing from the text.
        return toDate().toString(Qt::ISODate) + u' ' + toTime().toString(Qt::ISODate);
    case Type::Bytes:
        return encodings::decodeForShowing(*getIf<QByteArray>());
    }
    return {};
}

qint64 Value::toInteger() const
{
    using Limits = std::numeric_limits<qint64>;
    if (const auto *whole = getIf<qint64>())
        return *whole;
    // From 2^63 on, a double no longer fits the result and is clamped before a Decimal is tried:
    // 1e19 gives the largest qint64, -1e19 the smallest.
    if (const auto *real = getIf<double>(); real && std::abs(*real) >= 0x1p63)
        return *real < 0 ? Limits::min() : Limits::max();
    return toDecimal().toInteger();
}

int Value::toInt() const
{
    using Limits = std::numeric_limits<int>;
    // Clamped while still 64 bits wide, since a plain cast would wrap: 3000000000 gives
    // 2147483647.
    return int(std::clamp<qint64>(toInteger(), Limits::min(), Limits::max()));
}

Decimal Value::toDecimal() const
{
    return decimalOf(*this).value_or(Decimal());
}

double Value::toDouble() const
{
    return doubleOf(*this).value_or(0);
}

QDate Value::toDate() const
{
    return momentOf(*this).value_or(Moment()).first;
}

QTime Value::toTime() const
{
    if (const auto *time = getIf<QTime>())
        return *time;
    if (const auto moment = momentOf(*this))
        return moment->second;
    // A text such as "08:30" has no day, so momentOf() finds nothing in it and it is read as a
    // bare time here. A text with a day but no time has already given midnight.
    return isText() ? parseTime(toText()) : QTime();
}

QDateTime Value::toDateTime() const
{
    if (const auto *moment = getIf<QDateTime>())
        return *moment;
    const auto moment = momentOf(*this);
    if (!moment)
        return {};
    // Summer time began at midnight on some days.
    const auto [date, time] = *moment;
    // Where the clock skips midnight, startOfDay() gives the first moment that the day does have,
    // such as 01:00.
    return time == QTime(0, 0) ? date.startOfDay() : QDateTime(date, time);
}

QByteArray Value::toBytes() const
{
    const auto *bytes = getIf<QByteArray>();
    return bytes ? *bytes : toText().toUtf8();
}

std::optional<QString> Value::maybeText() const
{
    return isNull() ? std::nullopt : std::optional(toText());
}

std::optional<qint64> Value::maybeInteger() const
{
    return isNull() ? std::nullopt : std::optional(toInteger());
}

std::optional<Value> Value::convertedTo(Type wanted) const
{
    if (type() == wanted || isNull())
        return *this;
    // Must come before the parsers, which would take a blank for a failure. A text wanted as text
    // has returned above, so its blanks are kept.
    if (isText() && QStringView(*getIf<QString>()).trimmed().isEmpty())
        return Value();

    // An empty optional or an invalid date becomes a null Value on the way in. It is turned into
    // nothing here, so that a caller can tell a failed conversion from a true null.
    const auto unlessNull = [](Value result) {
        return result.isNull() ? std::nullopt : std::optional<Value>(std::move(result));
    };
    switch (wanted) {
    case Type::Null:
        break;
    case Type::Integer:
        return unlessNull(exactIntegerOf(*this));
    case Type::Decimal:
        return unlessNull(decimalOf(*this));
    case Type::Double:
        return unlessNull(doubleOf(*this));
    case Type::Text:
        if (const auto *bytes = getIf<QByteArray>()) {
            // Nothing where the bytes are no text: a replaced character would be kept as if read.
            const encodings::Decoded decoded = encodings::decodeStrictly(*bytes);
            if (!decoded.text)
                return std::nullopt;
            return Value(*decoded.text);
        }
        return Value(toText());
    case Type::Date:
        return unlessNull(toDate());
    case Type::Time:
        return unlessNull(toTime());
    case Type::DateTime:
        return unlessNull(toDateTime());
    case Type::Bytes:
        return Value(toBytes());
    }
    return std::nullopt;
}

bool operator==(const Value &a, const Value &b)
{
    // A shortcut for the common pair, as equality needs no ordering of the two strings.
    if (a.isText() && b.isText())
        return *a.getIf<QString>() == *b.getIf<QString>();
    // Unordered counts as unequal: the text "1" is not equal to the number 1.
    return std::is_eq(a <=> b);
}

std::partial_ordering operator<=>(const Value &a, const Value &b)
{
    // The operands are swapped on purpose: false sorts before true, so a null on the left compares
    // as less. Two nulls are equal.
    if (a.isNull() || b.isNull())
        return b.isNull() <=> a.isNull();
    if (a.isNumber() && b.isNumber())
        return orderNumbers(a, b);
    // A date and a date-time may be compared: 2024-03-05 equals 2024-03-05 00:00.
    if (hasDay(a.type()) && hasDay(b.type()))
        return timelinePosition(a) <=> timelinePosition(b);
    if (a.type() != b.type())
        return std::partial_ordering::unordered;
    if (a.isText())
        return a.getIf<QString>()->compare(*b.getIf<QString>()) <=> 0;
    if (a.type() == Type::Time)
        return a.toTime().msecsSinceStartOfDay() <=> b.toTime().msecsSinceStartOfDay();
    // Only bytes are left at this point, so toBytes() converts nothing.
    return a.toBytes().compare(b.toBytes()) <=> 0;
}
