#include "business/master_data/name_twins.h"

#include "context/context.h"
#include "platform/core/lookalikes.h"

namespace name_twins {

namespace {

QString mixedScripts(const Kind &kind, const QString &name)
{
    return QString("%1名称“%2”混用了不同文字的字母，看起来像别的名称，请改用同一种文字").arg(kind.noun, name);
}

QString twinText(const Kind &kind, const QString &name, const QString &storedName, const QString &storedCode)
{
    return QString("%1“%2”与已有的%1“%3”（%4）同名，不能重复").arg(kind.noun, name, storedName, storedCode);
}

QString lookalikeText(const Kind &kind, const QString &name, const QString &storedName,
                      const QString &storedCode)
{
    return QString("%1“%2”与已有的%1“%3”（%4）看起来相同，不能重复")
        .arg(kind.noun, name, storedName, storedCode);
}

// The same name, or one that differs only in case, accents or width, is told as the same; any other twin
// as one that looks the same. The texts are the name and the identity values.
QString twinOf(const Kind &kind, const QStringList &texts, const QStringList &storedTexts,
               const QString &storedCode)
{
    const auto plain = [](const QStringList &parts) {
        QStringList folded;
        for (const QString &part : parts)
            folded << lookalikes::plain(part);
        return folded;
    };
    return plain(texts) == plain(storedTexts)
               ? twinText(kind, texts.first(), storedTexts.first(), storedCode)
               : lookalikeText(kind, texts.first(), storedTexts.first(), storedCode);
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

QStringList textsFrom(const ValueList &record, int from)
{
    QStringList texts;
    for (int column = from; column < record.size(); ++column)
        texts << record[column].toText();
    return texts;
}

} // namespace

QString key(const QString &name, const QStringList &identityValues)
{
    QStringList parts{lookalikes::key(name)};
    for (const QString &value : identityValues)
        parts << lookalikes::key(value);
    return parts.join(QChar(0x1f));
}

std::optional<QString> refusal(const Kind &kind, const QString &name, const QStringList &identityValues,
                               const QString &ownCode)
{
    // Compared here, not by the server: its collation weighs every character beyond the Basic Multilingual
    // Plane alike, so that 🍌 and 🍎 would be one name to it.
    const std::optional<QList<ValueList>> records = allRecords(kind);
    if (!records)
        return std::nullopt;
    const QString wanted = key(name, identityValues);
    for (const ValueList &record : *records) {
        if (record[0].toText().compare(ownCode, Qt::CaseInsensitive) != 0 &&
            key(record[1].toText(), textsFrom(record, 2)) == wanted)
            return twinOf(kind, QStringList{name} + identityValues, textsFrom(record, 1), record[0].toText());
    }
    return lookalikes::mixesScripts(name) ? mixedScripts(kind, name) : QString();
}

bool Batch::read()
{
    const std::optional<QList<ValueList>> records = allRecords(m_kind);
    if (!records)
        return false;
    for (const ValueList &record : *records)
        m_keys.insert(key(record[1].toText(), textsFrom(record, 2)),
                      {record[0].toText(), textsFrom(record, 1)});
    return true;
}

QString Batch::refusal(const QString &name, const QStringList &identityValues, const QString &code)
{
    const QString wanted = key(name, identityValues);
    if (const auto stored = m_keys.constFind(wanted); stored != m_keys.cend())
        return twinOf(m_kind, QStringList{name} + identityValues, stored->texts, stored->code);
    if (lookalikes::mixesScripts(name))
        return mixedScripts(m_kind, name);
    m_keys.insert(wanted, {code, QStringList{name} + identityValues});
    return {};
}

std::optional<QStringList> storedTwins(const Kind &kind)
{
    const std::optional<QList<ValueList>> records = allRecords(kind);
    if (!records)
        return std::nullopt;
    QHash<QString, QStringList> groups;
    QStringList order;
    for (const ValueList &record : *records) {
        if (record[1].toText().trimmed().isEmpty())
            continue; // no name to mistake
        const QString group = key(record[1].toText(), textsFrom(record, 2));
        if (!groups.contains(group))
            order << group;
        groups[group] << QString("“%1”（%2）").arg(record[1].toText(), record[0].toText());
    }
    QStringList twins;
    for (const QString &group : std::as_const(order)) {
        if (groups[group].size() > 1)
            twins << kind.noun + groups[group].join("、");
    }
    return twins;
}

} // namespace name_twins
