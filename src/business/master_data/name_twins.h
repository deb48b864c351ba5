#pragma once

#include "platform/core/value.h"

#include <QHash>
#include <QStringList>

#include <optional>

// The statements and balances match documents to customers and products by name, so two records whose
// names the set's queries take for one (its collation, look-alike letters) would share one history. A second
// such name is refused, naming the record already stored. Records of one kind are told apart by their name
// and the identity columns (a product's size).
namespace name_twins {

struct Kind {
    QString noun; // 客户, 货品
    QString table;
    QString codeColumn;
    QString nameColumn;
    QStringList identity;
};

// What two records of one kind may share when they are twins: their names and identity values as a reader
// sees them, case, accents and width left out, each in small letters or in capitals. Two records are twins
// where any of the keys of one is among those of the other.
QStringList keys(const QString &name, const QStringList &identityValues);
bool twins(const QStringList &keys, const QStringList &otherKeys);

struct StoredName {
    QString code;
    QStringList texts; // the name and the identity values
};
// A record as a message names it: “螺丝 M6”（0000001）, with the identity values that tell it from others of
// its name, and “Acme” where it has no code.
QString quoted(const QStringList &texts, const QString &code);
// Locks the names of the kind's records until the transaction ends: a check below takes this first, so
// that a second clerk's check of the same name waits until the first clerk's record is stored, and then
// finds it. A road that locks records of the kind as well takes this before them. False on a database
// error.
[[nodiscard]] bool hold(const Kind &kind);
// The names of several kinds at once, held in the order given.
[[nodiscard]] bool hold(const QList<Kind> &kinds);

// The stored records that may be twins of any of the names: those whose names have one of their keys, found
// through the keys that the table keeps of its names, and those whose keys the table does not know, which
// are keyed on the way. Every twin of the names is among them, and those of the table's exact names too.
// The rows are the code, the name and the identity values. Nothing on a database error.
std::optional<QList<ValueList>> likelyTwins(const Kind &kind, const QStringList &names);
// The values of the key columns for a record of the name, in their order in keyColumns().
ValueList keyValues(const QString &name);
const QStringList &keyColumns();

// The stored record, other than the one of ownCode, that is the twin of the name: none when there is none,
// and nothing on a database error. Every record that may be its twin is held against it, not those that the
// server's collation takes for the name. The names stay held.
std::optional<std::optional<StoredName>> storedTwin(const Kind &kind, const QString &name,
                                                    const QStringList &identityValues,
                                                    const QString &ownCode = {});
// The same of records already read, such as those of likelyTwins().
std::optional<StoredName> twinAmong(const QList<ValueList> &records, const QString &name,
                                    const QStringList &identityValues, const QString &ownCode = {});

// Why the name may not be stored beside the records of the table, other than the one of ownCode; empty
// when it may be; nothing on a database error.
std::optional<QString> refusal(const Kind &kind, const QString &name, const QStringList &identityValues,
                               const QString &ownCode = {});

// The same for many new names at once, as an import has them: the stored names are held and read once,
// and each name that passes counts as stored for those that follow.
class Batch
{
public:
    explicit Batch(Kind kind) : m_kind(std::move(kind)) {}

    [[nodiscard]] bool read(); // false on a database error
    // Holds the names and takes those of the records given, in place of all stored ones: for names all of
    // whose stored twins are among them.
    [[nodiscard]] bool read(const QList<ValueList> &records);
    QString refusal(const QString &name, const QStringList &identityValues, const QString &code);

private:
    Kind m_kind;
    QHash<QString, StoredName> m_keys;

    void add(const QString &name, const QStringList &identityValues, const StoredName &stored);
    void take(const QList<ValueList> &records);
};

// The groups of stored records whose names are one to the statements, each as
// "客户“Café”（KH0001）、“cafe”（KH0004）"; nothing on a database error.
std::optional<QStringList> storedTwins(const Kind &kind);

} // namespace name_twins
