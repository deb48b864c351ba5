#include "platform/files/sheet_cell.h"

#include "platform/core/encodings.h"

#include <QRegularExpression>

#include <cmath>

namespace files {
namespace {

using Kind = SheetCell::Kind;

constexpr int secondsPerDay = 86400;
constexpr qint64 sixteenDigits = 1'000'000'000'000'000;
// Spreadsheets count a 29 February 1900, so the days before it start one later.
constexpr int afterFalseLeapDay = 61;
const QDate dayZero(1899, 12, 30);

SheetCell textCell(const Value &value)
{
    const QString text = value.toText().left(SheetCell::maxLength);
    return {text.isEmpty() ? Kind::Blank : Kind::Text, 0, text};
}

double dayFraction(QTime time)
{
    return time.msecsSinceStartOfDay() / 1000.0 / secondsPerDay;
}

SheetCell dateCell(const Value &value, Kind kind, QTime time)
{
    const qint64 days = dayZero.daysTo(value.toDate());
    if (days < 2)
        return textCell(value);
    return {kind, double(days < afterFalseLeapDay ? days - 1 : days) + dayFraction(time)};
}

bool fitsDouble(const Value &number)
{
    const double size = std::abs(number.toDouble());
    return number.type() == Value::Type::Double ? std::isfinite(size) : size < sixteenDigits;
}

} // namespace

SheetCell SheetCell::of(const Value &value)
{
    if (value.isNumber() && fitsDouble(value))
        return {Kind::Number, value.toDouble()};
    switch (value.type()) {
    case Value::Type::Date:
        return dateCell(value, Kind::Date, QTime(0, 0));
    case Value::Type::DateTime:
        return dateCell(value, Kind::DateTime, value.toTime());
    case Value::Type::Time:
        return {Kind::Time, dayFraction(value.toTime())};
    default:
        return textCell(value);
    }
}

QString numberFormat(const Field &field, Kind kind)
{
    // The masks that mean the same to us and to a spreadsheet.
    static const QRegularExpression numberMask(R"(^[#0,]{1,30}(\.[#0]{1,30})?%?$)");
    static const QRegularExpression dateMask(R"(^[ymdhs][-/:. ymdhs]{1,30}$)");
    const QString mask = field.format.toLower();
    switch (kind) {
    case Kind::Blank:
    case Kind::Text:
        return "@";
    case Kind::Number:
        return numberMask.match(mask).hasMatch() ? mask : QString();
    default:
        if (dateMask.match(mask).hasMatch())
            return mask;
        return kind == Kind::Date ? "yyyy-mm-dd" : kind == Kind::Time ? "hh:mm:ss" : "yyyy-mm-dd hh:mm:ss";
    }
}

double columnWidth(const Table &table, int column)
{
    constexpr int sampleRows = 200, narrowest = 8, widest = 60, padding = 2, fullWidth = 255;
    const Field &field = table.fields[column];
    if (field.width > 0)
        return std::min<double>(field.width, fullWidth);
    int width = encodings::byteLength(field.title);
    for (qsizetype row = 0; row < std::min<qsizetype>(table.rows.size(), sampleRows); ++row) {
        const Value &value = table.rows[row][column];
        const int separators = value.isNumber() ? field.format.size() / 2 : 0;
        width = std::max(width, encodings::byteLength(value.toText()) + separators);
    }
    return std::clamp(width, narrowest, widest) + padding;
}

Value fromSheetNumber(double number)
{
    if (!std::isfinite(number))
        return {};
    if (std::abs(number) < sixteenDigits && number == std::trunc(number))
        return qint64(number);
    const auto decimal = Decimal::parse(QString::number(number, 'g', 15));
    return decimal ? Value(*decimal) : Value(number);
}

Value fromDayNumber(double days)
{
    constexpr int year10000 = 2958466;
    if (!(days >= 0 && days < year10000))
        return {};
    const qint64 seconds = std::llround(days * secondsPerDay);
    const qint64 whole = seconds / secondsPerDay;
    const QTime time = QTime(0, 0).addSecs(int(seconds % secondsPerDay));
    if (whole == 0)
        return time;
    const QDate date = dayZero.addDays(whole < afterFalseLeapDay ? whole + 1 : whole);
    return time == QTime(0, 0) ? Value(date) : Value(QDateTime(date, time));
}

DayParts dayPartsOf(int builtInFormat)
{
    const auto within = [&](int first, int last) { return builtInFormat >= first && builtInFormat <= last; };
    // 32 to 35, 55 and 56 are the times of Chinese workbooks, such as h"时"mm"分".
    if (within(18, 21) || within(32, 35) || within(45, 47) || within(55, 56))
        return DayParts::Time;
    if (within(14, 17) || builtInFormat == 22 || within(27, 31) || builtInFormat == 36 || within(50, 58))
        return DayParts::Date;
    return DayParts::None;
}

DayParts dayPartsOf(QString formatCode)
{
    static const QRegularExpression literals(R"("[^"]*"|[\\_*].)");
    static const QRegularExpression elapsed(R"(\[[hms]+\])", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression brackets(R"(\[[^\]]*\])");
    formatCode = formatCode.remove(literals).replace(elapsed, "h").remove(brackets).toLower();
    const bool time = formatCode.contains('h') || formatCode.contains('s');
    if (formatCode.contains('y') || formatCode.contains('d') || (formatCode.contains('m') && !time))
        return DayParts::Date;
    return time ? DayParts::Time : DayParts::None;
}

Value fromCellNumber(double number, DayParts parts, bool from1904)
{
    constexpr int daysTo1904 = 1462;
    Value moment;
    if (parts == DayParts::Date && from1904)
        moment = fromDayNumber(number + daysTo1904);
    else if (parts != DayParts::None)
        moment = fromDayNumber(from1904 && number >= 1 ? number + daysTo1904 : number);
    return moment.isNull() ? fromSheetNumber(number) : moment;
}

} // namespace files
