#pragma once

#include "platform/data/definition.h"
#include "platform/data/row_set.h"
#include "platform/db/transaction.h"

#include <map>
#include <span>

// Sends the changes of a row set to the definition's update table.
//
// Before a row is updated or deleted it is locked, read as a retrieve would read it, and compared with
// its originals. That is exact for every type, which a WHERE clause over floats, fractions of seconds,
// rounded decimals and case-blind texts is not. Each written row is read back, so that a default or a
// rounding of the database's own is not taken for somebody else's change the next time. The rows go many
// to a statement: the locks, the deletions, the updates of the rows that change the same columns, the
// inserts (which give the rows back as the table holds them) and the reads back each take a few statements
// however many rows there are.
class RowWriter
{
public:
    RowWriter(Transaction &db, const Definition &definition, RowSet &rows, WriteProgress progress = {});

    // Only a complete success leaves a trace in the rows: the identities, and what was stored.
    [[nodiscard]] bool write();
    const DbError &error() const { return m_error; }
    // Of these rows, those whose original key the table no longer holds; nothing when it cannot be read.
    [[nodiscard]] std::optional<QList<Slot>> missing(const QList<Slot> &rows);
    // Whether the table's rows whose column holds the value, locked, are these rows as they were read.
    [[nodiscard]] bool holdsAsRead(const QList<Slot> &rows, const QString &column, const Value &value);

private:
    struct Field {
        const Column &column;
        int index;
        QString name; // quoted
    };
    struct Condition {
        QString text;
        ValueList values;
    };
    struct Written {
        Slot slot;
        qint64 identity = 0;    // of an inserted row
        QList<ValueList> found; // what the table now holds under its key, by field
        // An inserted row was given back by its insert: what the table holds otherwise than the row, by
        // field, unless one of its values could not be read.
        bool inserted = false;
        bool unreadable = false;
        std::vector<std::pair<size_t, Value>> stored;
    };

    bool collectFields();
    void orderKeyChanges(std::vector<Slot> &updated);
    const Field *parkingField() const;
    bool park(Slot slot);
    bool changesKey(Slot slot) const;
    std::optional<std::vector<quint8>> lockAsRead(std::span<const Slot> rows);
    bool removeAll(std::span<const Slot> rows, std::span<const quint8> alone);
    bool remove(Slot slot);
    size_t insertedAtOnce(std::span<const Slot> rows) const;
    size_t rowsAtOnce(std::span<const Slot> rows, std::span<const Field *const> fields,
                      bool originalValues = false) const;
    bool insert(std::span<const Slot> rows);
    void takeReturned(const Cursor &found, Written &row);
    bool holdsReturned(const Cursor &found, int at, const Field &field, Slot slot) const;
    bool updateAll(std::span<const Slot> rows, std::span<const quint8> alone);
    bool update(Slot slot);
    std::vector<const Field *> assignedFields(Slot slot) const;
    bool readBack(std::span<Written> rows);
    void takeOver(const Written &row);
    void sent(size_t rows);

    std::optional<Condition> lockUnchanged(Slot slot);
    ValueList originals(Slot slot) const;
    ValueList writtenKey(const Written &row) const;
    ValueList converted(const ValueList &stored) const;
    bool haveSameKey(const ValueList &a, const ValueList &b) const;
    bool addKey(const ValueList &row, Condition &where);
    bool addKeys(const std::vector<ValueList> &rows, Condition &where);
    QString keyText(const ValueList &row) const;
    qsizetype fieldAt(const Field *field) const;
    std::optional<QList<ValueList>> select(const Condition &where, const char *locking = "");
    std::optional<Value> encoded(const Field &field, const Value &value);
    bool bind(const Field &field, const Value &value, ValueList &values);
    bool bind(const Field &field, Slot slot, Parameters &values);
    bool execute(const QString &sql, const ValueList &values, size_t rows = 1);
    bool fail(DbError error);
    void tell(WriteStage stage, qsizetype done, qsizetype total) const;

    Transaction &m_db;
    const Definition &m_definition;
    RowSet &m_rows;
    const WriteProgress m_progress;
    QString m_table;
    std::vector<Field> m_fields; // the keys, the identity and the updatable columns
    std::vector<const Field *> m_keys;
    bool m_joinsOnKey = false;
    QString m_fieldList;
    std::vector<Written> m_written;
    // Rows whose keys go round in a ring: each waits under a key that no row holds, until the key that it
    // takes has been given up.
    std::vector<Slot> m_toPark;
    std::map<Slot, std::pair<const Field *, Value>> m_parked;
    DbError m_error;
    qsizetype m_sent = 0;
    qsizetype m_total = 0;
};
