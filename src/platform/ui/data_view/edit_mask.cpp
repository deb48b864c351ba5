/*
 * Applies an edit mask at three points: type() judges a single key, show() formats a value and
 * read() turns the finished text into a value. The constructor settles one kind of mask, which
 * chooses the path. Moment masks are split into fields of digits and separators; text masks are
 * walked slot by slot. An Insertion holds the text to put in and how many characters after the
 * cursor it replaces; an empty result refuses the key or text.
 */
#include "platform/ui/data_view/edit_mask.h"

#include "platform/core/clock.h"
#include "platform/core/written_number.h"
#include "platform/expr/format.h"

#include <QRegularExpression>

#include <array>

namespace dataview {
namespace {

using Type = Value::Type;

// The order matters: the values index the numbers in assemble(), match the letter positions in
// fieldsOf(), and put the date units up to Day.
enum Unit { Year, Month, Day, Hour, Minute, Second };

struct Field {
    Unit unit;
    int width;
    QString separator; // what follows it
};

bool isMomentType(Type type)
{
    return type == Type::Date || type == Type::Time || type == Type::DateTime;
}

bool isNumberType(Type type)
{
    return type == Type::Integer || type == Type::Decimal || type == Type::Double;
}

QList<Field> fieldsOf(const QString &mask)
{
    static const QRegularExpression part("(y+|m+|d+|h+|s+)([^ymdhs]*)");
    QList<Field> fields;
    for (const QRegularExpressionMatch &match : part.globalMatch(mask.toLower())) {
        const QChar letter = match.captured(1).front();
        const bool afterHour = !fields.isEmpty() && fields.last().unit == Hour;
        // An "m" right after an hour means minutes, otherwise months. The blank in the letter
        // string holds the place of Minute, so that "s" falls on Second.
        const Unit unit = letter == u'm' && afterHour ? Minute : Unit(QStringView(u"ymdh s").indexOf(letter));
        // "yyyy-mm-dd" gives a year of 4 digits and "-", a month of 2 and "-", and a day of 2 with
        // no separator.
        fields.append({unit, unit == Year && match.capturedLength(1) > 2 ? 4 : 2, match.captured(2)});
    }
    return fields;
}

bool isDigit(QChar character)
{
    // QChar::isDigit() would also let in the digits of other scripts.
    return character >= u'0' && character <= u'9';
}

QStringList digitGroups(const QString &text)
{
    static const QRegularExpression other("[^0-9]+");
    return text.split(other, Qt::SkipEmptyParts);
}

// "20240305" becomes 2024, 03 and 05.
QStringList splitRuns(const QStringList &groups, const QList<Field> &fields)
{
    QStringList parts;
    for (QString group : groups) {
        // A year of four digits stays whole even where the mask has two. The last field keeps
        // whatever is left, and assemble() turns it down if it is too long.
        while (parts.size() + 1 < fields.size() && group.size() > fields[parts.size()].width &&
               !(fields[parts.size()].unit == Year && group.size() == 4)) {
            parts.append(group.left(fields[parts.size()].width));
            group.remove(0, parts.last().size());
        }
        parts.append(group);
    }
    return parts;
}

QString fullMask(Type type)
{
    return type == Type::Time ? "hh:mm:ss" : type == Type::Date ? "yyyy-mm-dd" : "yyyy-mm-dd hh:mm:ss";
}

std::optional<QDateTime> assemble(QStringList parts, const QList<Field> &fields)
{
    const QDate today = wallclock::today();
    const bool hasDay = std::ranges::any_of(fields, [](const Field &field) { return field.unit == Day; });
    // "3-5" means 5 March of this year. "2024-3" is not completed and fails below for want of a
    // day.
    if (hasDay && parts.size() == 2 && fields.first().unit == Year && parts.first().size() <= 2)
        parts.prepend(QString::number(today.year()));
    if (parts.isEmpty() || parts.size() > fields.size())
        return {};
    // Units that the mask lacks keep these values: this year, 1 January, midnight.
    std::array<int, 6> numbers{today.year(), 1, 1, 0, 0, 0};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Unit unit = fields[i].unit;
        // A missing date part fails, but missing time parts count as 0: "9" under "hh:mm:ss" is
        // 09:00:00.
        if (i >= parts.size() && unit <= Day)
            return {};
        const QString digits = parts.value(i, "0");
        if (unit == Year ? digits.size() != 2 && digits.size() != 4 : digits.size() > 2)
            return {};
        numbers[unit] = digits.toInt();
        // 49 becomes 2049 and 50 becomes 1950.
        if (unit == Year && digits.size() == 2)
            numbers[unit] += numbers[unit] < 50 ? 2000 : 1900;
    }
    const QDate date(numbers[Year], numbers[Month], numbers[Day]);
    const QTime time(numbers[Hour], numbers[Minute], numbers[Second]);
    // Digits that fit the fields can still be no date, such as 30 February.
    return date.isValid() && time.isValid() ? std::optional(QDateTime(date, time)) : std::nullopt;
}

} // namespace

EditMask::EditMask(const QString &mask, Value::Type type) : m_mask(mask), m_type(type)
{
    // Numbers are settled before this is tried. A text column with such a mask is edited as a
    // moment too, while a date column whose mask has none of these is edited without one.
    static const QRegularExpression moment("yy|dd|hh", QRegularExpression::CaseInsensitiveOption);
    if (mask.isEmpty())
        m_kind = Kind::None;
    else if (isNumberType(type))
        m_kind = Kind::Number;
    else if (mask.contains(moment))
        m_kind = Kind::Moment;
    else
        m_kind = isMomentType(type) ? Kind::None : Kind::Text;
}

std::optional<EditMask::Insertion> EditMask::type(const QString &before, QChar character,
                                                  const QString &after) const
{
    // Full-width digits and signs count as plain ones for numbers and moments; other kinds get the
    // character as typed.
    const QChar plain = written::halfWidth(character).front();
    switch (m_kind) {
    case Kind::Number:
        // A minus goes first or nowhere. Whether the whole makes a number is left to read().
        if (isDigit(plain) || plain == u',' || (plain == u'-' && before.isEmpty()) || plain == u'.')
            return Insertion{plain};
        return {};
    case Kind::Moment:
        return typeMoment(before, plain, after);
    // The text's length serves as the position in the mask, since literals are part of the text.
    case Kind::Text:
        return typeText(before.size(), character);
    case Kind::None:
        break;
    }
    return Insertion{character};
}

std::optional<EditMask::Insertion> EditMask::typeMoment(const QString &before, QChar character,
                                                        const QString &after) const
{
    const QList<Field> fields = fieldsOf(m_mask);
    const QStringList groups = splitRuns(digitGroups(before), fields);
    const bool inGroup = !before.isEmpty() && isDigit(before.back());
    // After "2024-0" the cursor is still in the month, index 1; after "2024-" it is about to begin
    // it, also 1.
    const qsizetype index = groups.size() - (inGroup ? 1 : 0);
    if (index >= fields.size())
        return {};
    const Field &field = fields[index];
    const bool separatorFollows = !field.separator.isEmpty() && after.startsWith(field.separator);
    // A separator already behind the cursor is replaced, not doubled.
    const int skipped = separatorFollows ? int(field.separator.size()) : 0;
    if (!isDigit(character)) {
        // Any sign that is not a letter ends the field, so "." under "yyyy-mm-dd" puts in "-". A
        // letter must occur in the separator itself.
        const bool isSeparator = !character.isLetter() || field.separator.contains(character);
        if (!inGroup || !isSeparator || field.separator.isEmpty())
            return {};
        return Insertion{field.separator, skipped};
    }

    // Typing into a complete field overwrites it, and goes on in the next.
    const qsizetype typed = inGroup ? groups.last().size() : 0;
    const qsizetype following = std::ranges::find_if_not(after, isDigit) - after.begin();
    // With "1" before the cursor and "2" after it, a typed 0 replaces the 2 and gives "10".
    if (typed < field.width)
        return Insertion{character, typed + following >= field.width ? 1 : 0};
    if (index + 1 == fields.size())
        return {};
    const bool overwrites = skipped < after.size() && isDigit(after[skipped]);
    // A 3 typed after "2024" becomes "-3"; if "-05" follows, it replaces "-0".
    return Insertion{field.separator + character, skipped + (overwrites ? 1 : 0)};
}

std::optional<EditMask::Insertion> EditMask::typeText(qsizetype position, QChar character) const
{
    QString literals;
    // Literals passed on the way go in with the character: under "##-##", a 3 after "12" gives
    // "-3". Typing the literal itself is accepted as well.
    for (const QChar slot : QStringView(m_mask).mid(position)) {
        switch (slot.toLower().unicode()) {
        case u'#':
            return isDigit(character) ? std::optional(Insertion{literals + character}) : std::nullopt;
        case u'a':
            return character.isLetterOrNumber() ? std::optional(Insertion{literals + character})
                                                : std::nullopt;
        case u'!':
            return Insertion{literals + character.toUpper()};
        case u'^':
            return Insertion{literals + character.toLower()};
        case u'x':
            return Insertion{literals + character};
        default:
            literals += slot;
            if (slot == character)
                return Insertion{literals};
        }
    }
    // The mask has no slot left for the character.
    return {};
}

QString EditMask::show(const Value &value) const
{
    if (m_kind == Kind::Moment && !value.isText())
        return formatValue(value, m_mask);
    // Without a moment mask, a date and time at midnight is shown as the date alone.
    const QDateTime *moment = value.getIf<QDateTime>();
    return moment && moment->time() == QTime(0, 0) ? Value(moment->date()).toText() : value.toText();
}

std::optional<Value> EditMask::read(const QString &text) const
{
    // Plain text is kept as typed, with its blanks and full-width characters.
    if (m_type == Type::Text && m_kind != Kind::Moment)
        return m_kind == Kind::Text ? readText(text) : std::optional(Value(text));
    const QString plain = written::halfWidth(text).trimmed();
    // Emptied text is a valid entry: it gives an empty value, unlike the missing result for text
    // that cannot be read.
    if (plain.isEmpty())
        return m_type == Type::Text ? Value(plain) : Value();
    return isNumberType(m_type) ? readNumber(plain) : readMoment(plain);
}

std::optional<Value> EditMask::readNumber(const QString &text) const
{
    std::optional<Decimal> number = written::number(text);
    if (!number)
        return {};
    if (m_kind == Kind::Number && m_type != Type::Integer) {
        // Decimals beyond what the mask shows are rounded off. A percent sign adds two places, as
        // 12.5% is 0.125: "0.0%" allows three.
        const QString fraction = m_mask.section(u';', 0, 0).section(u'.', 1);
        const int places = int(fraction.count(u'0') + fraction.count(u'#') + 2 * m_mask.count(u'%'));
        if (number->scale() > places)
            number = number->rounded(places);
    }
    return Value(*number).convertedTo(m_type);
}

std::optional<Value> EditMask::readMoment(const QString &text) const
{
    static const QRegularExpression foreign(R"([^0-9\s\-/.:年月日时分秒])");
    // Without this check the split into digit groups would drop other characters, and "12abc"
    // would read as 12.
    if (text.contains(foreign))
        return {};
    const QStringList groups = digitGroups(text);
    std::optional<QDateTime> moment;
    // The mask's own order is tried first, then the full form: under "dd/mm/yyyy", "2024-03-05"
    // splits into too many parts and is read by the second.
    for (const QString &mask : {m_kind == Kind::Moment ? m_mask : QString(), fullMask(m_type)}) {
        const QList<Field> fields = fieldsOf(mask);
        if (!moment && !fields.isEmpty())
            moment = assemble(splitRuns(groups, fields), fields);
    }
    if (!moment)
        return {};
    switch (m_type) {
    case Type::Date:
        return Value(moment->date());
    case Type::Time:
        return Value(moment->time());
    case Type::DateTime:
        return Value(*moment);
    default:
        // A text column stores the moment as its mask writes it, however it was typed.
        return Value(formatValue(*moment, m_mask));
    }
}

// Pasted text has not been through type() yet.
std::optional<Value> EditMask::readText(const QString &text) const
{
    QString masked;
    for (const QChar character : text) {
        const std::optional<Insertion> insertion = typeText(masked.size(), character);
        // One character that fits no slot refuses the whole text. "1234" under "##-##" becomes
        // "12-34", and a text shorter than the mask is accepted.
        if (!insertion)
            return {};
        masked += insertion->text;
    }
    return Value(masked);
}

} // namespace dataview
