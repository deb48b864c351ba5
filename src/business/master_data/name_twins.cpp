#include "business/master_data/name_twins.h"

#include "context/context.h"
#include "platform/core/lookalikes.h"
#include "platform/db/sql_text.h"
#include "quillon/sheets/numbering/numbering.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QtEndian>

#include <algorithm>

namespace name_twins {

namespace {

QString mixedScripts(const Kind &kind, const QString &name)
{
    return QString("%1名称“%2”混用了不同文字的字母，看起来像别的名称，请改用同一种文字").arg(kind.noun, name);
}

// The same name, or one that differs only in case, accents or width, is told as the same; any other twin
// as one that looks the same. The texts are the name and the identity values, and both records are named
// with theirs.
QString twinOf(const Kind &kind, const QStringList &texts, const QStringList &storedTexts,
               const QString &storedCode)
{
    const auto plain = [](const QStringList &parts) {
        QStringList folded;
        for (const QString &part : parts)
            folded << lookalikes::plain(part);
        return folded;
    };
    const QString told = plain(texts) == plain(storedTexts) ? "%1%2与已有的%1%3同名，不能重复"
                                                            : "%1%2与已有的%1%3看起来相同，不能重复";
    return told.arg(kind.noun, quoted(texts, {}), quoted(storedTexts, storedCode));
}

QStringList identityColumns(const Kind &kind)
{
    QStringList columns;
    for (const QString &column : kind.identity)
        columns << "ifnull(" + column + ", '')"; // older rows may hold null for an empty text
    return columns;
}

std::optional<QList<ValueList>> allRecords(const Kind &kind)
{
    return sqlca().selectAll(
        QString("select %1 from %2 order by %3")
            .arg((QStringList{kind.codeColumn, kind.nameColumn} + identityColumns(kind)).join(", "),
                 kind.table, kind.codeColumn));
}

// The tables that keep keys of their names.
bool keepsKeys(const Kind &kind)
{
    return kind.table.compare("cp_tbl", Qt::CaseInsensitive) == 0 ||
           kind.table.compare("contacts_tbl", Qt::CaseInsensitive) == 0;
}

// The first 64 bits of the key's SHA-256: two names whose keys differ may share it, which only brings a
// record more to hold the name against.
qint64 keyHash(const QString &key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(digest.constData());
}

// Rows of (id, small, capital, keyed) for records read without keys, which the table then knows.
bool storeKeys(const Kind &kind, const QList<ValueList> &keyed)
{
    // A derived table of the values, joined by the id: many rows to a statement, and no text in it whose
    // collation could meet the table's.
    constexpr qsizetype rowsPerStatement = 500;
    for (qsizetype first = 0; first < keyed.size(); first += rowsPerStatement) {
        const QList<ValueList> part = keyed.mid(first, rowsPerStatement);
        ValueList values;
        for (const ValueList &row : part)
            values << row;
        QStringList rows(part.size(), "select ?, ?, ?, ?");
        rows.first() = "select ? as i, ? as s, ? as c, ? as k";
        if (!sqlca().execute(QString("update %1 t join (%2) v on t.id = v.i set t.name_small = v.s, "
                                     "t.name_capital = v.c, t.name_keyed = v.k")
                                 .arg(kind.table, rows.join(" union all ")),
                             values))
            return false;
    }
    return true;
}

QStringList textsFrom(const ValueList &record, int from)
{
    QStringList texts;
    for (int column = from; column < record.size(); ++column)
        texts << record[column].toText();
    return texts;
}

} // namespace

QString quoted(const QStringList &texts, const QString &code)
{
    QStringList shown;
    for (const QString &text : texts) {
        if (!text.trimmed().isEmpty())
            shown << text;
    }
    const QString name = "“" + shown.join(' ') + "”";
    return code.trimmed().isEmpty() ? name : name + "（" + code + "）";
}

// One key for each way of taking the parts, each in small letters or in capitals, marked with that way.
// Every stored record is held against a typed name, once for each name that a note binds, so the keys of
// the texts seen are kept.
QStringList keys(const QString &name, const QStringList &identityValues)
{
    static QMutex guard;
    static QHash<QString, QStringList> known;
    constexpr qsizetype mostKnown = 200'000;
    const QString texts = (QStringList{name} + identityValues).join(QChar(0x1f));
    const QMutexLocker locked(&guard);
    if (const auto found = known.constFind(texts); found != known.cend())
        return *found;
    QList<lookalikes::Keys> parts{lookalikes::keys(name)};
    for (const QString &value : identityValues)
        parts << lookalikes::keys(value);
    QStringList all;
    for (qsizetype way = 0; way < qsizetype(1) << parts.size(); ++way) {
        QStringList taken{QString::number(way)};
        for (qsizetype part = 0; part < parts.size(); ++part)
            taken << ((way >> part & 1) ? parts[part].capital : parts[part].small);
        all << taken.join(QChar(0x1f));
    }
    if (known.size() >= mostKnown)
        known.clear();
    known.insert(texts, all);
    return all;
}

bool twins(const QStringList &keys, const QStringList &otherKeys)
{
    return std::ranges::any_of(keys, [&](const QString &key) { return otherKeys.contains(key); });
}

bool hold(const Kind &kind)
{
    return numbering::holdNames(kind.table, kind.nameColumn);
}

bool hold(const QList<Kind> &kinds)
{
    QList<std::pair<QString, QString>> names;
    for (const Kind &kind : kinds)
        names.emplace_back(kind.table, kind.nameColumn);
    return numbering::holdNames(names);
}

const QStringList &keyColumns()
{
    static const QStringList columns{"name_small", "name_capital", "name_keyed"};
    return columns;
}

ValueList keyValues(const QString &name)
{
    const lookalikes::Keys looks = lookalikes::keys(name);
    return {keyHash(looks.small), keyHash(looks.capital),
            QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256)};
}

std::optional<QList<ValueList>> likelyTwins(const Kind &kind, const QStringList &names)
{
    if (!keepsKeys(kind))
        return allRecords(kind);
    if (names.isEmpty())
        return QList<ValueList>();
    // Two names are twins where their names have a key in common and their identity values too; the first
    // is asked of the table's keys, the second of the few records found.
    ValueList small, capital;
    for (const QString &name : names) {
        const lookalikes::Keys looks = lookalikes::keys(name);
        small << keyHash(looks.small);
        capital << keyHash(looks.capital);
    }
    const QString columns =
        (QStringList{"id", "name_unkeyed", kind.codeColumn, kind.nameColumn} + identityColumns(kind))
            .join(", ");
    const QString select = "select " + columns + " from " + kind.table + " where %1";
    // The server's estimate of the unkeyed rows may still be that of a time when most were, such as just
    // after an upgrade, which would have it read them all.
    const QStringList selects =
        sql::selectsOfParts(select, "name_small", names.size()) +
        sql::selectsOfParts(select, "name_capital", names.size()) +
        QStringList(QString("select %1 from %2 force index (name_unkeyed) where name_unkeyed = 1")
                        .arg(columns, kind.table));
    const auto found = sqlca().selectAll(selects.join(" union "), small + capital);
    if (!found)
        return std::nullopt;
    QList<ValueList> records, keyed;
    for (const ValueList &row : *found) {
        if (row[3].isNull()) {
            // No name to mistake, and none to key: keys of none are what the table knows of it.
            if (row[1].toInteger() != 0)
                keyed << ValueList{row[0], Value(), Value(), Value()};
            continue;
        }
        if (row[1].toInteger() != 0)
            keyed << (ValueList{row[0]} + keyValues(row[3].toText()));
        records << row.mid(2);
    }
    if (!storeKeys(kind, keyed))
        return std::nullopt;
    return records;
}

std::optional<StoredName> twinAmong(const QList<ValueList> &records, const QString &name,
                                    const QStringList &identityValues, const QString &ownCode)
{
    // Compared here, not by the server: its collation weighs every character beyond the Basic Multilingual
    // Plane alike, so that 🍌 and 🍎 would be one name to it, and takes ＷＡＮＧ and Wang for two.
    const QStringList wanted = keys(name, identityValues);
    for (const ValueList &record : records) {
        if (record[0].toText().compare(ownCode, Qt::CaseInsensitive) != 0 &&
            twins(keys(record[1].toText(), textsFrom(record, 2)), wanted))
            return StoredName{record[0].toText(), textsFrom(record, 1)};
    }
    return std::nullopt;
}

std::optional<std::optional<StoredName>> storedTwin(const Kind &kind, const QString &name,
                                                    const QStringList &identityValues, const QString &ownCode)
{
    if (!hold(kind))
        return std::nullopt;
    const std::optional<QList<ValueList>> records = likelyTwins(kind, {name});
    if (!records)
        return std::nullopt;
    return std::optional(twinAmong(*records, name, identityValues, ownCode));
}

std::optional<QString> refusal(const Kind &kind, const QString &name, const QStringList &identityValues,
                               const QString &ownCode)
{
    const auto twin = storedTwin(kind, name, identityValues, ownCode);
    if (!twin)
        return std::nullopt;
    if (*twin)
        return twinOf(kind, QStringList{name} + identityValues, (*twin)->texts, (*twin)->code);
    return lookalikes::mixesScripts(name) ? mixedScripts(kind, name) : QString();
}

bool Batch::read()
{
    if (!hold(m_kind))
        return false;
    const std::optional<QList<ValueList>> records = allRecords(m_kind);
    if (!records)
        return false;
    take(*records);
    return true;
}

bool Batch::read(const QList<ValueList> &records)
{
    if (!hold(m_kind))
        return false;
    take(records);
    return true;
}

void Batch::take(const QList<ValueList> &records)
{
    for (const ValueList &record : records)
        add(record[1].toText(), textsFrom(record, 2), {record[0].toText(), textsFrom(record, 1)});
}

void Batch::add(const QString &name, const QStringList &identityValues, const StoredName &stored)
{
    for (const QString &each : keys(name, identityValues))
        m_keys.insert(each, stored);
}

QString Batch::refusal(const QString &name, const QStringList &identityValues, const QString &code)
{
    for (const QString &each : keys(name, identityValues)) {
        if (const auto stored = m_keys.constFind(each); stored != m_keys.cend())
            return twinOf(m_kind, QStringList{name} + identityValues, stored->texts, stored->code);
    }
    if (lookalikes::mixesScripts(name))
        return mixedScripts(m_kind, name);
    add(name, identityValues, {code, QStringList{name} + identityValues});
    return {};
}

std::optional<QStringList> storedTwins(const Kind &kind)
{
    const std::optional<QList<ValueList>> records = allRecords(kind);
    if (!records)
        return std::nullopt;
    // A record that shares a key with records of two groups joins them into one.
    QList<QStringList> groups; // of the records' texts, "“Café”（KH0001）"; emptied when joined to another
    QHash<QString, qsizetype> groupOfKey;
    for (const ValueList &record : *records) {
        if (record[1].toText().trimmed().isEmpty())
            continue; // no name to mistake
        const QStringList recordKeys = keys(record[1].toText(), textsFrom(record, 2));
        qsizetype group = -1;
        for (const QString &each : recordKeys) {
            const qsizetype other = groupOfKey.value(each, -1);
            if (other < 0 || other == group)
                continue;
            if (group < 0) {
                group = other;
                continue;
            }
            const auto [kept, joined] = std::minmax(group, other);
            groups[kept] << groups[joined];
            groups[joined].clear();
            for (qsizetype &owner : groupOfKey) {
                if (owner == joined)
                    owner = kept;
            }
            group = kept;
        }
        if (group < 0) {
            group = groups.size();
            groups.emplace_back();
        }
        groups[group] << quoted(textsFrom(record, 1), record[0].toText());
        for (const QString &each : recordKeys)
            groupOfKey.insert(each, group);
    }
    QStringList twinGroups;
    for (const QStringList &group : std::as_const(groups)) {
        if (group.size() > 1)
            twinGroups << kind.noun + group.join("、");
    }
    return twinGroups;
}

} // namespace name_twins
