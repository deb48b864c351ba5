/*
 * Builds a Definition from JSON or from a SELECT and answers look-ups by name in it. A compiled-in
 * definition or a file goes from load() through loadFile() to fromJson(), while fromSelect() turns
 * the described result columns into JSON entries, so that both roads end in
 * definition_json::read() and its checks. That reader throws JsonFields::Mistake, which fromJson()
 * and fromSelect() turn into an empty result and a message. The codecs and the compiled-in
 * definitions already read are shared and kept for the life of the process.
 */
#include "platform/data/definition.h"

#include "platform/core/encodings.h"
#include "platform/core/paths.h"
#include "platform/data/definition_json.h"
#include "platform/data/json_fields.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>

namespace {

// Stands in the order of ColumnType: the enum is cast to an index here and an index back to the
// enum, so a new type needs the same place in both.
constexpr struct {
    const char *name;
    Value::Type valueType;
} columnTypes[] = {{"char", Value::Type::Text},        {"long", Value::Type::Integer},
                   {"number", Value::Type::Double},    {"decimal", Value::Type::Decimal},
                   {"date", Value::Type::Date},        {"time", Value::Type::Time},
                   {"datetime", Value::Type::DateTime}};

// Built on the first call, so a codec can be added before main() runs. A map leaves its entries in
// place as others come in, which keeps the pointers given out by find() valid.
std::map<QString, ColumnCodec> &codecs()
{
    static std::map<QString, ColumnCodec> table;
    return table;
}

char16_t unitAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

// By way of uchar, as a signed char would turn 0xE9 into 0xFFE9.
char16_t unitAt(QLatin1StringView text, qsizetype i)
{
    return char16_t(uchar(text[i].toLatin1()));
}

// One byte counts as one character here, which holds because sameName() has already sent a text
// with a byte from 0x80 up to byCase().
char16_t unitAt(QUtf8StringView text, qsizetype i)
{
    return char16_t(uchar(text[i]));
}

// Names are asked for by the thousand as a document is worked out, mostly as literals; most are ASCII, which
// compares without making a string or asking the tables of Unicode.
bool sameName(const QString &a, QAnyStringView b)
{
    const auto byCase = [&] { return a.compare(b.toString(), Qt::CaseInsensitive) == 0; };
    const auto folded = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    return b.visit([&](auto view) {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>) {
            if (std::ranges::any_of(view, [](char c) { return uchar(c) >= 0x80; }))
                return byCase();
        }
        // Lengths compare like with like by now: a UTF-8 text that is left is ASCII, with as many
        // bytes as it would have UTF-16 units.
        if (a.size() != view.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            const char16_t x = a[i].unicode(), y = unitAt(view, i);
            if (x == y)
                continue;
            // One side beyond ASCII is enough to need the tables, since the Kelvin sign, for one,
            // folds to a plain k. The whole names are then compared anew.
            if (x >= 0x80 || y >= 0x80)
                return byCase();
            if (folded(x) != folded(y))
                return false;
        }
        return true;
    });
}

// The first of several items with the same name wins; without a match the result is the end of the
// list.
template <class Items>
auto findNamed(Items &items, QAnyStringView name)
{
    return std::ranges::find_if(items, [&](const auto &item) { return sameName(item.name, name); });
}

// Returns nullopt so that a caller can report and give up in one statement, whatever its optional
// holds. The error may be null.
std::nullopt_t report(const QString &text, QString *error)
{
    if (error)
        *error = text;
    return std::nullopt;
}

std::optional<Definition> loadFile(const QString &path, const QString &name, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return report(path + ": " + file.errorString(), error);
    auto definition = Definition::fromJson(file.readAll(), path, error);
    // fromJson() has put the path here, which it needs for its messages; the caller's name
    // replaces it.
    if (definition)
        definition->name = name;
    return definition;
}

// A type that the table above lacks stays a char of size 0, which has no limit, and so does a text
// longer than JsonFields::largest.
Column columnFor(const ResultColumn &result)
{
    constexpr int mostFractionDigits = 30;
    constexpr int mostDigits = 65;
    Column column;
    const auto type = std::ranges::find(columnTypes, result.type, [](const auto &t) { return t.valueType; });
    if (type != std::end(columnTypes))
        column.type = ColumnType(type - columnTypes);
    if (column.type == ColumnType::Decimal) {
        // For a length of 17 and a scale of 4, the precision is 17 - 1 - 1 = 15, giving
        // decimal(15,4). The bounds are those of readType(), which would refuse more places, or
        // fewer digits than places.
        column.size = std::min(result.scale, mostFractionDigits);
        // The server gives a decimal's width as shown: its digits, a sign and a point.
        column.precision =
            std::clamp(result.length - 1 - (result.scale > 0 ? 1 : 0), column.size, mostDigits);
    } else if (result.type == Value::Type::Text && result.length <= JsonFields::largest)
        column.size = result.length;
    return column;
}

// A name that expressions can use, and that neither an earlier column nor its title has.
QString freeName(const QString &wanted, QSet<QString> &taken)
{
    static const QRegularExpression usable(R"(^[\p{L}_][\p{L}\d_]*$)");
    const QString stem = usable.match(wanted).hasMatch() ? wanted.toLower() : "compute";
    QString name = stem;
    // Both the name and its "_t" form must be free. Two columns headed "count(*)" become compute
    // and compute_1, and a column "a" that follows one named "a_t" becomes a_1.
    for (int number = 1; taken.contains(name) || taken.contains(name + "_t"); ++number)
        name = stem + '_' + QString::number(number);
    taken << name << name + "_t";
    return name;
}

QJsonObject entryFor(const ResultColumn &result, const QString &name)
{
    constexpr int unitsPerCharacter = 32;
    const Column column = columnFor(result);
    // The wider of heading and data sets the width, within bounds: a length of 1 under a short
    // heading gives (8 + 2) * 32 = 320, and one of 255 gives (30 + 2) * 32 = 1024.
    const int characters = std::max(encodings::byteLength(result.name), result.length);
    QJsonObject entry{{"name", name},
                      {"type", column.typeName()},
                      {"title", result.name},
                      {"width", (std::clamp(characters, 8, 30) + 2) * unitsPerCharacter}};
    // A computed result column comes from no table; readColumn() then takes the column's own name
    // as its dbName.
    if (!result.table.isEmpty())
        entry.insert("dbName", result.table + '.' + result.original);
    if (column.type == ColumnType::DateTime)
        entry.insert("format", "yyyy-mm-dd hh:mm:ss");
    return entry;
}

} // namespace

Value::Type Column::valueType() const
{
    return columnTypes[int(type)].valueType;
}

// The text must stay readable for readType(), as fromSelect() passes it on in JSON. A char without
// a limit becomes "char(0)", which reads back as size 0.
QString Column::typeName() const
{
    const QString base = columnTypes[int(type)].name;
    if (type == ColumnType::Decimal && precision > 0)
        return QString("%1(%2,%3)").arg(base).arg(precision).arg(size);
    const bool sized = type == ColumnType::Char || type == ColumnType::Decimal;
    return sized ? QString("%1(%2)").arg(base).arg(size) : base;
}

// A second codec of the same name, in whatever case, replaces the first.
void ColumnCodec::add(const QString &name, ColumnCodec codec)
{
    codecs()[name.toLower()] = std::move(codec);
}

const ColumnCodec *ColumnCodec::find(const QString &name)
{
    const auto found = codecs().find(name.toLower());
    return found == codecs().end() ? nullptr : &found->second;
}

bool Column::isNamed(QAnyStringView text) const
{
    return sameName(name, text);
}

int Definition::columnNumber(QAnyStringView name) const
{
    const auto found = findNamed(columns, name);
    return found == columns.end() ? 0 : int(found - columns.begin()) + 1;
}

const Element *Definition::element(const QString &name) const
{
    const auto found = findNamed(elements, name);
    return found == elements.end() ? nullptr : &*found;
}

Element *Definition::element(const QString &name)
{
    // as_const picks the other overload; without it this one would call itself without end.
    // Casting const away is allowed because the object itself is not const here.
    return const_cast<Element *>(std::as_const(*this).element(name));
}

void Definition::markMultiLineColumns()
{
    // Every mark is set afresh before the elements are looked at, as the second loop can only add
    // marks: a column whose multi-line edit is gone loses its mark here.
    for (Column &column : columns)
        column.multiLine = column.keepsLines;
    for (const Element &shown : elements) {
        const int number = columnNumber(shown.column.isEmpty() ? shown.name : shown.column);
        if (shown.kind == Element::Kind::Column && number > 0 && shown.edit.multiLine && !shown.edit.password)
            columns[size_t(number - 1)].multiLine = true;
    }
}

std::optional<Definition> Definition::load(const QString &nameOrPath, QString *error)
{
    static QHash<QString, Definition> compiledIn;
    if (error)
        error->clear();
    // Lower case serves for the look-up among the compiled-in names only. The path below is
    // resolved from the text as given, since a file system may tell cases apart.
    const QString name = nameOrPath.toLower();
    if (const auto known = compiledIn.constFind(name); known != compiledIn.cend())
        return *known;
    if (const QString resource = definition_json::resourcePath(name); !resource.isEmpty()) {
        // Only a definition that was read well is kept, so a malformed one is read and reported
        // again at the next call. Files on disk are not kept either, and a change to one shows at
        // the next load.
        const auto definition = loadFile(resource, name, error);
        if (definition)
            compiledIn.insert(name, *definition);
        return definition;
    }
    const QString path = paths::resolve(nameOrPath);
    return QFileInfo(path).isFile() ? loadFile(path, nameOrPath, error) : std::nullopt;
}

std::optional<Definition> Definition::fromJson(const QByteArray &json, const QString &origin, QString *error)
try {
    Definition definition = definition_json::read(definition_json::parse(json));
    definition.name = origin;
    return definition;
} catch (const JsonFields::Mistake &mistake) {
    return report(origin + ": " + mistake.field + ": " + mistake.problem, error);
}

std::optional<Definition> Definition::fromSelect(Transaction &db, const QString &select, QString *error)
try {
    const auto results = db.describe(sql::toPositional(select).text);
    if (!results)
        return report(db.error().text, error);
    if (results->isEmpty())
        return report("语句没有结果列", error);
    QJsonArray entries;
    QSet<QString> taken;
    // The set is shared by all the columns, which keeps their names apart within the one
    // definition.
    for (const ResultColumn &result : *results)
        entries.append(entryFor(result, freeName(result.name, taken)));
    return definition_json::read({{"select", select}, {"columns", entries}});
} catch (const JsonFields::Mistake &mistake) {
    return report(mistake.field + ": " + mistake.problem, error);
}
