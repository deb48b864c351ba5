#include "platform/data/row_writer.h"

#include "platform/data/column_values.h"
#include "platform/data/refusal_text.h"
#include "platform/db/sql_text.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <ranges>
#include <utility>

namespace {

// A statement takes at most 65,535 marks, and the server a few megabytes at once: a document's rows,
// however many, mostly go in one statement for each thing done to them.
constexpr size_t mostMarks = 65535;
constexpr size_t keyChangesOrdered = 100;
constexpr qsizetype mostBytes = qsizetype(4) << 20;
// While progress is told, rows go in steps of this many, so that there is something to show; reading back
// what an insert gave back takes no statement, and so takes smaller steps.
constexpr size_t rowsPerStep = 200;
constexpr size_t rowsPerReadBackStep = 50;

// Roughly what a cell takes in a statement.
qsizetype bytesOf(const CellColumn &cells, Slot slot)
{
    if (const std::optional<std::string_view> text = cells.utf8(slot))
        return qsizetype(text->size()) + 8;
    if (cells.isNull(slot))
        return 16;
    const Value value = cells.value(slot);
    const auto *bytes = value.getIf<QByteArray>();
    return bytes ? bytes->size() + 8 : 16;
}

DbError rowChanged()
{
    return {DbError::rowChanged, "这条记录已被其他用户修改或删除，请刷新后重新操作"};
}

std::optional<QString> quotedPath(const QString &path)
{
    QStringList parts = path.split('.');
    for (QString &part : parts) {
        const std::optional<QString> quoted = sql::quotedName(part);
        if (!quoted)
            return std::nullopt;
        part = *quoted;
    }
    return parts.join('.');
}

} // namespace

RowWriter::RowWriter(Transaction &db, const Definition &definition, RowSet &rows, WriteProgress progress)
    : m_db(db), m_definition(definition), m_rows(rows), m_progress(std::move(progress))
{}

bool RowWriter::write()
{
    m_rows.forgetStored();
    if (!collectFields())
        return false;
    const SlotList &deleted = m_rows.buffer(Buffer::Deleted);
    std::vector<Slot> stored(deleted.begin(), deleted.end()), added, updated;
    for (const Slot slot : m_rows.live()) {
        if (isChanged(m_rows.state(slot)))
            (isNew(m_rows.state(slot)) ? added : updated).push_back(slot);
    }
    orderKeyChanges(updated);
    stored.insert(stored.end(), updated.begin(), updated.end());
    m_total = qsizetype(stored.size() + added.size());
    const std::optional<std::vector<quint8>> alone = lockAsRead(stored);
    if (!alone)
        return false;
    const std::span<const quint8> aloneUnderKey(*alone);
    if (!removeAll(std::span(stored).first(deleted.size()), aloneUnderKey.first(deleted.size())) ||
        !updateAll(std::span(stored).subspan(deleted.size()), aloneUnderKey.subspan(deleted.size())))
        return false;
    for (size_t done = 0; done < added.size();) {
        const size_t rows = insertedAtOnce(std::span(added).subspan(done));
        if (!insert(std::span(added).subspan(done, rows)))
            return false;
        done += rows;
        sent(rows);
    }
    std::vector<Slot> written;
    for (const Written &row : m_written)
        written.push_back(row.slot);
    for (size_t done = 0; done < m_written.size();) {
        size_t rows = rowsAtOnce(std::span(written).subspan(done), m_keys);
        if (m_progress)
            rows = std::min(rows, rowsPerReadBackStep);
        if (!readBack({&m_written[done], rows}))
            return false;
        done += rows;
        tell(WriteStage::ReadingBack, qsizetype(done), qsizetype(m_written.size()));
    }
    for (const Written &row : m_written)
        takeOver(row);
    return true;
}

bool RowWriter::changesKey(Slot slot) const
{
    return std::ranges::any_of(
        m_fields, [&](const Field &field) { return field.column.key && m_rows.differs(slot, field.index); });
}

// A row that takes the key that another row gives up is updated after that one, so that a key can pass from
// row to row in one write. Where keys go round in a ring (two rows that swap keys, or three that pass them
// on), one row of it first waits under a key of its own below every one the table holds, where a key has a
// whole number; without one, the ring's rows meet each other's keys. Such rows go after the others.
void RowWriter::orderKeyChanges(std::vector<Slot> &updated)
{
    const auto present = [this](Slot slot) {
        ValueList values;
        for (const Field &field : m_fields)
            values << m_rows.value(slot, field.index);
        return values;
    };
    std::vector<Slot> moving;
    std::ranges::copy_if(updated, std::back_inserter(moving), [this](Slot slot) { return changesKey(slot); });
    // The order is found in cubic time: rows that change keys by the hundred, as no window of the program
    // lets them, keep theirs.
    if (moving.size() < 2 || moving.size() > keyChangesOrdered)
        return;
    std::vector<std::pair<ValueList, ValueList>> keys; // as read, as written
    for (const Slot slot : moving)
        keys.emplace_back(originals(slot), present(slot));
    std::erase_if(updated, [&](Slot slot) { return std::ranges::find(moving, slot) != moving.end(); });
    std::vector<bool> parked(moving.size());
    const bool mayPark = parkingField() != nullptr;
    while (!moving.empty()) {
        std::optional<size_t> next;
        for (size_t candidate = 0; candidate < moving.size() && !next; ++candidate) {
            const auto givenUp = [&](size_t other) {
                return other != candidate && !parked[other] &&
                       haveSameKey(keys[other].first, keys[candidate].second);
            };
            if (std::ranges::none_of(std::views::iota(size_t(0), moving.size()), givenUp))
                next = candidate;
        }
        if (!next && mayPark) {
            const auto waiting = std::ranges::find(parked, false);
            if (waiting != parked.end()) {
                *waiting = true;
                m_toPark.push_back(moving[size_t(waiting - parked.begin())]);
                continue;
            }
        }
        updated.push_back(moving[next.value_or(0)]);
        parked.erase(parked.begin() + std::ptrdiff_t(next.value_or(0)));
        moving.erase(moving.begin() + std::ptrdiff_t(next.value_or(0)));
        keys.erase(keys.begin() + std::ptrdiff_t(next.value_or(0)));
    }
}

const RowWriter::Field *RowWriter::parkingField() const
{
    const auto whole = std::ranges::find_if(m_keys, [](const Field *key) {
        return key->column.type == ColumnType::Long && key->column.codec.isEmpty();
    });
    return whole == m_keys.end() ? nullptr : *whole;
}

// The row, still as read, moves under a whole number below the smallest of its key's column.
bool RowWriter::park(Slot slot)
{
    const Field *field = parkingField();
    const SingleRow lowest =
        m_db.selectRow(QString("select coalesce(min(%1), 0) - 1 from %2").arg(field->name, m_table));
    if (!lowest.ok())
        return fail(m_db.error());
    const std::optional<Condition> row = lockUnchanged(slot);
    ValueList values;
    if (!row || !bind(*field, lowest[0], values) ||
        !execute("update " + m_table + " set " + field->name + " = ?" + row->text + " limit 1",
                 values + row->values))
        return false;
    m_parked[slot] = {field, lowest[0]};
    return true;
}

// As if one by one, as the other rows are told.
void RowWriter::sent(size_t rows)
{
    for (size_t row = 0; row < rows; ++row)
        tell(WriteStage::Sending, ++m_sent, m_total);
}

void RowWriter::tell(WriteStage stage, qsizetype done, qsizetype total) const
{
    if (m_progress)
        m_progress(stage, done, total);
}

bool RowWriter::collectFields()
{
    const auto readOnly = [this] {
        return DbError{DbError::general, QString("%1 没有可以更新的数据表").arg(m_definition.name)};
    };
    QStringList names;
    for (int index = 0; index < int(m_definition.columns.size()); ++index) {
        const Column &column = m_definition.columns[size_t(index)];
        if (!column.updatable && !column.key && !column.identity)
            continue;
        const auto name =
            sql::quotedName(column.dbName.isEmpty() ? column.name : column.dbName.section('.', -1));
        if (!name)
            return fail(readOnly());
        m_fields.push_back({column, index, *name});
        names << *name;
    }
    for (const Field &field : m_fields) {
        if (field.column.key)
            m_keys.push_back(&field);
    }
    // A text compared with a text of another statement may meet another collation, which the server refuses.
    m_joinsOnKey =
        std::ranges::none_of(m_keys, [](const Field *key) { return key->column.type == ColumnType::Char; });
    const std::optional<QString> table = quotedPath(m_definition.updateTable);
    if (!table || std::ranges::none_of(m_definition.columns, &Column::key))
        return fail(readOnly());
    m_table = *table;
    m_fieldList = names.join(", ");
    return true;
}

std::optional<QList<Slot>> RowWriter::missing(const QList<Slot> &wanted)
{
    if (!wanted.isEmpty() && m_fields.empty() && !collectFields())
        return std::nullopt;
    QList<Slot> gone;
    const std::vector<Slot> asked(wanted.begin(), wanted.end());
    for (qsizetype done = 0; done < wanted.size();) {
        const qsizetype count = qsizetype(rowsAtOnce(std::span(asked).subspan(size_t(done)), m_keys, true));
        const QList<Slot> some = wanted.mid(done, count);
        done += count;
        std::vector<ValueList> keys;
        for (const Slot slot : some)
            keys.push_back(originals(slot));
        Condition where;
        if (!addKeys(keys, where))
            return std::nullopt;
        const std::optional<QList<ValueList>> found = select(where);
        if (!found)
            return std::nullopt;
        for (qsizetype i = 0; i < some.size(); ++i) {
            const auto isThere = [&](const ValueList &row) {
                const ValueList stored = converted(row);
                return !stored.isEmpty() && haveSameKey(keys[size_t(i)], stored);
            };
            if (std::ranges::none_of(*found, isThere))
                gone << some[i];
        }
    }
    return gone;
}

bool RowWriter::holdsAsRead(const QList<Slot> &rows, const QString &column, const Value &value)
{
    if (m_fields.empty() && !collectFields())
        return false;
    const auto known = std::ranges::find(m_definition.columns, column, &Column::name);
    const std::optional<QString> name =
        known == m_definition.columns.end()
            ? std::nullopt
            : sql::quotedName(known->dbName.isEmpty() ? known->name : known->dbName.section('.', -1));
    if (!name)
        return fail({DbError::general, QString("%1 没有列 %2").arg(m_definition.name, column)});
    const Condition where{" where " + *name + " = ?", {value}};
    const std::optional<QList<ValueList>> found = select(where, " for update");
    if (!found)
        return false;
    QList<ValueList> stored;
    QMultiHash<QString, qsizetype> byKey;
    for (const ValueList &row : *found) {
        stored << converted(row);
        if (!stored.last().isEmpty()) // one that cannot be read is left over
            byKey.insert(keyText(stored.last()), stored.size() - 1);
    }
    // Each row as read stands for one row of the table, and no other is left over.
    std::vector<bool> taken(size_t(stored.size()));
    for (const Slot slot : rows) {
        const ValueList expected = originals(slot);
        const auto same = [&](qsizetype at) { return !taken[size_t(at)] && stored[at] == expected; };
        const QList<qsizetype> candidates = byKey.values(keyText(expected));
        const auto at = std::ranges::find_if(candidates, same);
        if (at == candidates.end())
            return fail(rowChanged());
        taken[size_t(*at)] = true;
    }
    return qsizetype(rows.size()) == stored.size() || fail(rowChanged());
}

bool RowWriter::remove(Slot slot)
{
    const std::optional<Condition> row = lockUnchanged(slot);
    return row && execute("delete from " + m_table + row->text + " limit 1", row->values);
}

// How many of these rows, from the first, one statement inserts.
size_t RowWriter::insertedAtOnce(std::span<const Slot> rows) const
{
    std::vector<const Field *> fields;
    for (const Field &field : m_fields)
        fields.push_back(&field);
    return rowsAtOnce(rows, fields);
}

// How many of these rows, from the first, one statement takes with these fields of each: as many as its
// marks and size allow, at least one.
size_t RowWriter::rowsAtOnce(std::span<const Slot> rows, std::span<const Field *const> fields,
                             bool originalValues) const
{
    const size_t most =
        std::min(m_progress ? rowsPerStep : rows.size(), mostMarks / std::max<size_t>(1, fields.size()));
    qsizetype bytes = 0;
    size_t count = 0;
    for (; count < std::min(rows.size(), most); ++count) {
        const Slot slot = originalValues ? m_rows.originalSlot(rows[count]) : rows[count];
        for (const Field *field : fields)
            bytes += bytesOf(m_rows.cells(field->index), slot);
        if (bytes > mostBytes && count > 0)
            break;
    }
    return std::max<size_t>(count, 1);
}

// One statement for the rows, which gives each row back as the table now holds it. A value left null that
// was never set takes the column's default, as it would if the column were left out.
bool RowWriter::insert(std::span<const Slot> rows)
{
    std::vector<const Field *> fields;
    std::vector<std::vector<bool>> given(rows.size());
    std::vector<Slot> asMade; // where a new row's cells stand as it was made
    for (const Slot slot : rows)
        asMade.push_back(m_rows.originalSlot(slot));
    for (const Field &field : m_fields) {
        if (field.column.identity)
            continue;
        bool anyGiven = false;
        const CellColumn &cells = m_rows.cells(field.index);
        for (size_t row = 0; row < rows.size(); ++row) {
            const bool leftToDefault = cells.isNull(rows[row]) && cells.isNull(asMade[row]);
            given[row].push_back(!leftToDefault);
            anyGiven = anyGiven || !leftToDefault;
        }
        if (!anyGiven) {
            for (std::vector<bool> &row : given)
                row.pop_back();
            continue;
        }
        fields.push_back(&field);
    }
    QString sql = "insert into " + m_table + " (";
    for (size_t i = 0; i < fields.size(); ++i)
        sql += QLatin1StringView(i ? ", " : "") + fields[i]->name;
    sql += ") values ";
    // Rows mostly leave the same fields to their defaults, and so share their marks.
    QString marks;
    const std::vector<bool> *marked = nullptr;
    Parameters values;
    values.reserve(qsizetype(rows.size() * fields.size()));
    for (size_t row = 0; row < rows.size(); ++row) {
        if (!marked || *marked != given[row]) {
            marked = &given[row];
            marks = "(";
            for (size_t i = 0; i < fields.size(); ++i)
                marks +=
                    QLatin1StringView(i ? ", " : "") + QLatin1StringView(given[row][i] ? "?" : "default");
            marks += ')';
            sql.reserve(sql.size() + qsizetype(rows.size() - row) * (marks.size() + 2));
        }
        if (row)
            sql += u", ";
        sql += marks;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (given[row][i] && !bind(*fields[i], rows[row], values))
                return false;
        }
    }
    sql += " returning " + m_fieldList;
    m_written.reserve(m_written.size() + rows.size());
    const std::unique_ptr<Cursor> found = m_db.openCursor(sql, values);
    size_t count = 0;
    while (found && found->next()) {
        if (count < rows.size())
            takeReturned(*found, m_written.emplace_back(Written{rows[count]}));
        ++count;
    }
    if (!found || found->failed())
        return fail({m_db.error().code, refusalText(m_db.error(), m_definition)});
    return count == rows.size() || fail(rowChanged());
}

// What the table gave back for an inserted row, where it is not what the row holds.
void RowWriter::takeReturned(const Cursor &found, Written &row)
{
    row.inserted = true;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const Field &field = m_fields[i];
        const int at = int(i);
        if (field.column.identity)
            row.identity = found.value(at).toInteger();
        if ((field.column.identity && row.identity) || holdsReturned(found, at, field, row.slot))
            continue;
        const std::optional<Value> stored = column_values::fromDatabase(field.column, found.value(at));
        if (!stored) {
            row.unreadable = true;
            row.stored.clear();
        } else if (!row.unreadable && *stored != m_rows.value(row.slot, field.index)) {
            row.stored.emplace_back(i, *stored);
        }
    }
}

// Whether the cell holds the value that the table gave back, where that is seen without converting it: the
// same bytes of a text or decimal, or a number in the column's type that needs no rounding.
bool RowWriter::holdsReturned(const Cursor &found, int at, const Field &field, Slot slot) const
{
    const CellColumn &cells = m_rows.cells(field.index);
    const Value::Type type = found.columns()[at].type;
    if (!field.column.codec.isEmpty() || type != field.column.valueType())
        return false;
    if (found.isNull(at) || cells.isNull(slot))
        return found.isNull(at) && cells.isNull(slot);
    if (type == Value::Type::Text) {
        const std::optional<std::string_view> text = cells.utf8(slot);
        return text && found.raw(at) == *text;
    }
    const Value held = cells.value(slot);
    if (type == Value::Type::Decimal) {
        const auto *number = held.getIf<Decimal>();
        char digits[sql::decimalRoom];
        return number && number->scale() == field.column.size &&
               found.raw(at) == std::string_view(digits, sql::writeDigits(digits, *number));
    }
    return found.value(at) == held;
}

bool RowWriter::update(Slot slot)
{
    QStringList assignments;
    ValueList values;
    std::vector<const Field *> assigned = assignedFields(slot);
    if (const auto parked = m_parked.find(slot);
        parked != m_parked.end() && std::ranges::find(assigned, parked->second.first) == assigned.end())
        assigned.push_back(parked->second.first);
    for (const Field *field : assigned) {
        assignments << field->name + " = ?";
        if (!bind(*field, m_rows.value(slot, field->index), values))
            return false;
    }
    // Such a row may still be gone, as a stored one that another user has deleted since.
    const std::optional<Condition> row = lockUnchanged(slot);
    if (assignments.isEmpty())
        return row.has_value();
    if (!row || !execute("update " + m_table + " set " + assignments.join(", ") + row->text + " limit 1",
                         values + row->values))
        return false;
    m_written.push_back({slot});
    return true;
}

// Locks the stored rows to be deleted or updated, and finds each as it was read; for each, whether its key
// finds it alone, so that the key is enough to write it.
std::optional<std::vector<quint8>> RowWriter::lockAsRead(std::span<const Slot> rows)
{
    std::vector<ValueList> expected;
    QStringList keys;
    QHash<QString, int> rowsWithKey;
    for (const Slot slot : rows) {
        expected.push_back(originals(slot));
        keys << keyText(expected.back());
        ++rowsWithKey[keys.back()];
    }
    std::vector<quint8> alone;
    for (size_t done = 0; done < rows.size();) {
        const size_t count = rowsAtOnce(rows.subspan(done), m_keys, true);
        const std::span<const ValueList> some = std::span(expected).subspan(done, count);
        Condition where;
        const auto found =
            addKeys({some.begin(), some.end()}, where) ? select(where, " for update") : std::nullopt;
        if (!found)
            return std::nullopt;
        QMultiHash<QString, ValueList> byKey;
        for (const ValueList &row : *found) {
            if (ValueList stored = converted(row); !stored.isEmpty())
                byKey.insert(keyText(stored), std::move(stored));
        }
        for (size_t i = done; i < done + count; ++i) {
            const QList<ValueList> sameKey = byKey.values(keys[qsizetype(i)]);
            if (!sameKey.contains(expected[i])) {
                fail(rowChanged());
                return std::nullopt;
            }
            // Where the table does not enforce the key, the other values tell its rows apart.
            alone.push_back(sameKey.size() == 1 && rowsWithKey[keys[qsizetype(i)]] == 1);
        }
        done += count;
    }
    return alone;
}

bool RowWriter::removeAll(std::span<const Slot> rows, std::span<const quint8> alone)
{
    std::vector<Slot> byKey;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (alone[i])
            byKey.push_back(rows[i]);
        else if (!remove(rows[i]))
            return false;
        else
            sent(1);
    }
    for (size_t done = 0; done < byKey.size();) {
        const size_t count = rowsAtOnce(std::span(byKey).subspan(done), m_keys, true);
        std::vector<ValueList> keys;
        for (const Slot slot : std::span(byKey).subspan(done, count))
            keys.push_back(originals(slot));
        Condition where;
        if (!addKeys(keys, where) || !execute("delete from " + m_table + where.text, where.values, count))
            return false;
        done += count;
        sent(count);
    }
    return true;
}

// The rows that change the same columns go together, in one statement that takes each row's new values
// from a table of its own by the row's key.
bool RowWriter::updateAll(std::span<const Slot> rows, std::span<const quint8> alone)
{
    if (!std::ranges::all_of(m_toPark, [this](Slot slot) { return park(slot); }))
        return false;
    std::map<std::vector<const Field *>, std::vector<Slot>> byColumns;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<const Field *> assigned = assignedFields(rows[i]);
        if (assigned.empty()) { // locked as read, with nothing to write
            sent(1);
        } else if (!alone[i] || !m_joinsOnKey || changesKey(rows[i])) {
            if (!update(rows[i]))
                return false;
            sent(1);
        } else {
            byColumns[assigned].push_back(rows[i]);
        }
    }
    for (const auto &[assigned, group] : byColumns) {
        std::vector<const Field *> fields = m_keys;
        fields.insert(fields.end(), assigned.begin(), assigned.end());
        QStringList names, joins, assignments;
        for (size_t i = 0; i < fields.size(); ++i)
            names << QString("? as v%1").arg(i);
        for (size_t i = 0; i < fields.size(); ++i) {
            (i < m_keys.size() ? joins : assignments)
                << QString("t.%1 %2 n.v%3").arg(fields[i]->name, i < m_keys.size() ? "<=>" : "=").arg(i);
        }
        // A table of values would take its columns' types from its first row alone.
        const QString another = " union all select " + QStringList(qsizetype(fields.size()), "?").join(", ");
        for (size_t done = 0; done < group.size();) {
            const size_t count = rowsAtOnce(std::span(group).subspan(done), fields);
            ValueList values;
            for (const Slot slot : std::span(group).subspan(done, count)) {
                for (size_t i = 0; i < fields.size(); ++i) {
                    const Value value = i < m_keys.size() ? m_rows.original(slot, fields[i]->index)
                                                          : m_rows.value(slot, fields[i]->index);
                    if (!bind(*fields[i], value, values))
                        return false;
                }
                m_written.push_back({slot});
            }
            const QString rowsGiven = "select " + names.join(", ") + another.repeated(qsizetype(count - 1));
            if (!execute("update " + m_table + " as t join (" + rowsGiven + ") as n on " +
                             joins.join(" and ") + " set " + assignments.join(", "),
                         values, count))
                return false;
            done += count;
            sent(count);
        }
    }
    return true;
}

std::vector<const RowWriter::Field *> RowWriter::assignedFields(Slot slot) const
{
    std::vector<const Field *> assigned;
    for (const Field &field : m_fields) {
        if (field.column.updatable && !field.column.identity && m_rows.differs(slot, field.index))
            assigned.push_back(&field);
    }
    return assigned;
}

bool RowWriter::readBack(std::span<Written> rows)
{
    std::vector<ValueList> keys;
    std::vector<Written *> asked;
    QMultiHash<QString, size_t> byKey;
    for (Written &row : rows) {
        if (!row.inserted) {
            keys.push_back(writtenKey(row));
            asked.push_back(&row);
            byKey.insert(keyText(keys.back()), keys.size() - 1);
        }
    }
    if (keys.empty())
        return true;
    Condition where;
    const std::optional<QList<ValueList>> found = addKeys(keys, where) ? select(where) : std::nullopt;
    if (!found)
        return false;
    for (const ValueList &raw : *found) {
        const ValueList stored = converted(raw);
        if (stored.isEmpty())
            continue;
        for (const size_t at : byKey.values(keyText(stored))) {
            if (haveSameKey(keys[at], stored))
                asked[at]->found << stored;
        }
    }
    return true;
}

void RowWriter::takeOver(const Written &row)
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const Field &field = m_fields[i];
        if (field.column.identity && row.identity)
            m_rows.edit(row.slot, field.index,
                        column_values::accepted(field.column, row.identity).value_or(Value()));
        else if (!row.inserted && row.found.size() == 1 &&
                 row.found[0][qsizetype(i)] != m_rows.value(row.slot, field.index))
            m_rows.noteStored(row.slot, field.index, row.found[0][qsizetype(i)]);
    }
    for (const auto &[at, value] : row.stored)
        m_rows.noteStored(row.slot, m_fields[at].index, value);
}

// The condition that finds the row, if the table still holds it as it was read.
std::optional<RowWriter::Condition> RowWriter::lockUnchanged(Slot slot)
{
    const ValueList expected = originals(slot);
    Condition where;
    const auto found = addKey(expected, where) ? select(where, " for update") : std::nullopt;
    if (!found)
        return std::nullopt;
    const auto ours =
        std::ranges::find_if(*found, [&](const ValueList &row) { return converted(row) == expected; });
    if (ours == found->end()) {
        fail(rowChanged());
        return std::nullopt;
    }
    // Where the table does not enforce the key, the other values tell its rows apart.
    if (found->size() > 1) {
        for (const Field &field : m_fields)
            where.text += " and " + field.name + " <=> ?";
        where.values += *ours;
    }
    return where;
}

ValueList RowWriter::originals(Slot slot) const
{
    ValueList values;
    values.reserve(qsizetype(m_fields.size()));
    const auto parked = m_parked.find(slot);
    for (const Field &field : m_fields)
        values << (parked != m_parked.end() && parked->second.first == &field
                       ? parked->second.second
                       : m_rows.original(slot, field.index));
    return values;
}

// The key as it was written; the other fields are left null.
ValueList RowWriter::writtenKey(const Written &row) const
{
    ValueList values;
    for (const Field &field : m_fields) {
        if (field.column.identity && row.identity)
            values << row.identity;
        else
            values << (field.column.key ? m_rows.value(row.slot, field.index) : Value());
    }
    return values;
}

// Empty when a value cannot be read.
ValueList RowWriter::converted(const ValueList &stored) const
{
    ValueList values;
    values.reserve(qsizetype(m_fields.size()));
    for (const Field &field : m_fields) {
        const std::optional<Value> value = column_values::fromDatabase(field.column, stored[values.size()]);
        if (!value)
            return {};
        values << *value;
    }
    return values;
}

bool RowWriter::haveSameKey(const ValueList &a, const ValueList &b) const
{
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (m_fields[size_t(i)].column.key && a[i] != b[i])
            return false;
    }
    return true;
}

// Widens the condition to the row with this key.
bool RowWriter::addKey(const ValueList &row, Condition &where)
{
    const char *joint = where.text.isEmpty() ? " where " : " or ";
    for (qsizetype i = 0; i < row.size(); ++i) {
        const Field &field = m_fields[size_t(i)];
        if (!field.column.key)
            continue;
        where.text += std::exchange(joint, " and ") + field.name + " <=> ?";
        if (!bind(field, row[i], where.values))
            return false;
    }
    return true;
}

// The condition that finds the rows with these keys, in their fields' order.
bool RowWriter::addKeys(const std::vector<ValueList> &rows, Condition &where)
{
    const bool anyNull = std::ranges::any_of(rows, [this](const ValueList &row) {
        return std::ranges::any_of(m_keys, [&](const Field *key) { return row[fieldAt(key)].isNull(); });
    });
    if (m_keys.size() != 1 || anyNull) {
        for (const ValueList &row : rows) {
            if (!addKey(row, where))
                return false;
        }
        return true;
    }
    for (const ValueList &row : rows) {
        if (!bind(*m_keys.front(), row[fieldAt(m_keys.front())], where.values))
            return false;
    }
    where.text = " where " + m_keys.front()->name + " in (" +
                 QStringList(qsizetype(rows.size()), "?").join(", ") + ")";
    return true;
}

// The same for rows whose keys are equal, as numbers are whatever their types; for finding them quickly.
QString RowWriter::keyText(const ValueList &row) const
{
    constexpr double exactWhole = 9007199254740992.0; // 2^53
    QString text;
    for (const Field *key : m_keys) {
        const Value &value = row[fieldAt(key)];
        if (const auto *whole = value.getIf<qint64>()) {
            text += QString::number(*whole);
        } else if (value.isNumber()) {
            const double number = value.toDouble();
            text += std::trunc(number) == number && std::abs(number) < exactWhole
                        ? QString::number(qint64(number))
                        : QString::number(number, 'g', 17);
        } else {
            text += value.isNull() ? QString("~") : value.toText();
        }
        text += QChar(0x1f);
    }
    return text;
}

qsizetype RowWriter::fieldAt(const Field *field) const
{
    return qsizetype(field - m_fields.data());
}

std::optional<QList<ValueList>> RowWriter::select(const Condition &where, const char *locking)
{
    auto rows =
        m_db.selectAll("select " + m_fieldList + " from " + m_table + where.text + locking, where.values);
    if (!rows)
        fail(m_db.error());
    return rows;
}

std::optional<Value> RowWriter::encoded(const Field &field, const Value &value)
{
    std::optional<Value> sent = column_values::toDatabase(field.column, value);
    if (!sent)
        fail({DbError::general, QString("%1 列的值无法写入").arg(field.column.name)});
    return sent;
}

bool RowWriter::bind(const Field &field, const Value &value, ValueList &values)
{
    const std::optional<Value> sent = encoded(field, value);
    if (sent)
        values << *sent;
    return sent.has_value();
}

// A text that goes to the table as it is held needs no string made of it.
bool RowWriter::bind(const Field &field, Slot slot, Parameters &values)
{
    const CellColumn &cells = m_rows.cells(field.index);
    if (const std::optional<std::string_view> text = cells.utf8(slot); text && field.column.codec.isEmpty()) {
        values.appendText(*text);
        return true;
    }
    std::optional<Value> sent = encoded(field, cells.value(slot));
    if (sent)
        values.append(std::move(*sent));
    return sent.has_value();
}

// Each of the rows that the statement is for is found, and no other.
bool RowWriter::execute(const QString &sql, const ValueList &values, size_t rows)
{
    if (!m_db.execute(sql, values))
        return fail({m_db.error().code, refusalText(m_db.error(), m_definition)});
    return m_db.affectedRows() == qint64(rows) || fail(rowChanged());
}

bool RowWriter::fail(DbError error)
{
    m_error = std::move(error);
    return false;
}
