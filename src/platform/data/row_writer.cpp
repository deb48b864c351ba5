#include "platform/data/row_writer.h"

#include "platform/data/column_values.h"
#include "platform/data/refusal_text.h"
#include "platform/db/sql_text.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <utility>

namespace {

constexpr size_t rowsPerReadBack = 50;
// A statement takes at most 65,535 marks. A document's lines mostly go in one.
constexpr size_t rowsPerInsert = 200;
constexpr size_t mostMarks = 65535;
constexpr size_t keyChangesOrdered = 100;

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
    std::vector<Slot> changed;
    for (const Slot slot : m_rows.live()) {
        if (isChanged(m_rows.state(slot)))
            changed.push_back(slot);
    }
    const qsizetype total = qsizetype(deleted.size() + changed.size());
    qsizetype sent = 0;
    for (const Slot slot : deleted) {
        if (!remove(slot))
            return false;
        tell(WriteStage::Sending, ++sent, total);
    }
    std::vector<Slot> added;
    std::vector<Slot> updated;
    for (const Slot slot : changed)
        (isNew(m_rows.state(slot)) ? added : updated).push_back(slot);
    orderKeyChanges(updated);
    for (const Slot slot : updated) {
        if (!update(slot))
            return false;
        tell(WriteStage::Sending, ++sent, total);
    }
    for (size_t done = 0; done < added.size();) {
        const size_t rows = insertedAtOnce(std::span(added).subspan(done));
        if (!insert(std::span(added).subspan(done, rows)))
            return false;
        done += rows;
        for (size_t row = 0; row < rows; ++row) // as if one by one, as the other rows are told
            tell(WriteStage::Sending, ++sent, total);
    }
    for (size_t done = 0; done < m_written.size(); done += rowsPerReadBack) {
        const size_t rows = std::min(rowsPerReadBack, m_written.size() - done);
        if (!readBack({&m_written[done], rows}))
            return false;
        tell(WriteStage::ReadingBack, qsizetype(done + rows), qsizetype(m_written.size()));
    }
    for (const Written &row : m_written)
        takeOver(row);
    return true;
}

// A row that takes the key that another row gives up is updated after that one, so that a key can pass from
// row to row in one write; rows that only swap keys still meet each other's. Such rows go after the others.
void RowWriter::orderKeyChanges(std::vector<Slot> &updated) const
{
    const auto present = [this](Slot slot) {
        ValueList values;
        for (const Field &field : m_fields)
            values << m_rows.value(slot, field.index);
        return values;
    };
    const auto keyChanges = [this](Slot slot) {
        return std::ranges::any_of(m_fields, [&](const Field &field) {
            return field.column.key && m_rows.differs(slot, field.index);
        });
    };
    std::vector<Slot> moving;
    std::ranges::copy_if(updated, std::back_inserter(moving), keyChanges);
    // The order is found in cubic time: rows that change keys by the hundred, as no window of the program
    // lets them, keep theirs.
    if (moving.size() < 2 || moving.size() > keyChangesOrdered)
        return;
    std::vector<std::pair<ValueList, ValueList>> keys; // as read, as written
    for (const Slot slot : moving)
        keys.emplace_back(originals(slot), present(slot));
    std::erase_if(updated, [&](Slot slot) { return std::ranges::find(moving, slot) != moving.end(); });
    while (!moving.empty()) {
        size_t next = 0;
        for (size_t candidate = 0; candidate < moving.size(); ++candidate) {
            const auto givenUp = [&](size_t other) {
                return other != candidate && haveSameKey(keys[other].first, keys[candidate].second);
            };
            if (std::ranges::none_of(std::views::iota(size_t(0), moving.size()), givenUp)) {
                next = candidate;
                break;
            }
        }
        updated.push_back(moving[next]);
        moving.erase(moving.begin() + std::ptrdiff_t(next));
        keys.erase(keys.begin() + std::ptrdiff_t(next));
    }
}

void RowWriter::tell(WriteStage stage, qsizetype done, qsizetype total) const
{
    if (m_progress)
        m_progress(stage, done, total);
}

bool RowWriter::collectFields()
{
    const DbError readOnly{DbError::general, QString("%1 没有可以更新的数据表").arg(m_definition.name)};
    QStringList names;
    for (int index = 0; index < int(m_definition.columns.size()); ++index) {
        const Column &column = m_definition.columns[size_t(index)];
        if (!column.updatable && !column.key && !column.identity)
            continue;
        const auto name =
            sql::quotedName(column.dbName.isEmpty() ? column.name : column.dbName.section('.', -1));
        if (!name)
            return fail(readOnly);
        m_fields.push_back({column, index, *name});
        names << *name;
    }
    const std::optional<QString> table = quotedPath(m_definition.updateTable);
    if (!table || std::ranges::none_of(m_definition.columns, &Column::key))
        return fail(readOnly);
    m_table = *table;
    m_fieldList = names.join(", ");
    return true;
}

std::optional<QList<Slot>> RowWriter::missing(const QList<Slot> &wanted)
{
    if (!wanted.isEmpty() && m_fields.empty() && !collectFields())
        return std::nullopt;
    QList<Slot> gone;
    for (qsizetype done = 0; done < wanted.size(); done += qsizetype(rowsPerReadBack)) {
        const QList<Slot> some = wanted.mid(done, qsizetype(rowsPerReadBack));
        Condition where;
        std::vector<ValueList> keys;
        for (const Slot slot : some) {
            if (!addKey(keys.emplace_back(originals(slot)), where))
                return std::nullopt;
        }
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
    for (const ValueList &row : *found)
        stored << converted(row);
    // Each row as read stands for one row of the table, and no other is left over.
    for (const Slot slot : rows) {
        const qsizetype at = stored.indexOf(originals(slot));
        if (at < 0)
            return fail(rowChanged());
        stored.removeAt(at);
    }
    return stored.isEmpty() || fail(rowChanged());
}

bool RowWriter::remove(Slot slot)
{
    const std::optional<Condition> row = lockUnchanged(slot);
    return row && execute("delete from " + m_table + row->text + " limit 1", row->values);
}

// How many of these rows, from the first, one statement inserts: as many as its marks allow.
size_t RowWriter::insertedAtOnce(std::span<const Slot> rows) const
{
    const size_t perRow = std::max<size_t>(1, m_fields.size());
    return std::min({rows.size(), rowsPerInsert, mostMarks / perRow});
}

// One statement for the rows, which gives each row back as the table now holds it. A value left null that
// was never set takes the column's default, as it would if the column were left out.
bool RowWriter::insert(std::span<const Slot> rows)
{
    std::vector<const Field *> fields;
    std::vector<std::vector<bool>> given(rows.size());
    for (const Field &field : m_fields) {
        if (field.column.identity)
            continue;
        bool anyGiven = false;
        for (size_t row = 0; row < rows.size(); ++row) {
            const bool leftToDefault =
                m_rows.value(rows[row], field.index).isNull() && !m_rows.differs(rows[row], field.index);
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
    QStringList names, tuples;
    for (const Field *field : fields)
        names << field->name;
    ValueList values;
    for (size_t row = 0; row < rows.size(); ++row) {
        QStringList marks;
        for (size_t i = 0; i < fields.size(); ++i) {
            marks << (given[row][i] ? "?" : "default");
            if (given[row][i] && !bind(*fields[i], m_rows.value(rows[row], fields[i]->index), values))
                return false;
        }
        tuples << "(" + marks.join(", ") + ")";
    }
    const auto found = m_db.selectAll("insert into " + m_table + " (" + names.join(", ") + ") values " +
                                          tuples.join(", ") + " returning " + m_fieldList,
                                      values);
    if (!found)
        return fail({m_db.error().code, refusalText(m_db.error(), m_definition)});
    if (size_t(found->size()) != rows.size())
        return fail(rowChanged());
    for (size_t row = 0; row < rows.size(); ++row) {
        Written &written = m_written.emplace_back(Written{rows[row]});
        written.returned = found->at(qsizetype(row));
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].column.identity)
                written.identity = written.returned->value(qsizetype(i)).toInteger();
        }
    }
    return true;
}

bool RowWriter::update(Slot slot)
{
    QStringList assignments;
    ValueList values;
    for (const Field &field : m_fields) {
        if (!field.column.updatable || field.column.identity || !m_rows.differs(slot, field.index))
            continue;
        assignments << field.name + " = ?";
        if (!bind(field, m_rows.value(slot, field.index), values))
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

bool RowWriter::readBack(std::span<Written> rows)
{
    Condition where;
    std::vector<ValueList> sent;
    for (Written &row : rows) {
        if (row.returned) {
            if (const ValueList stored = converted(*row.returned); !stored.isEmpty())
                row.found << stored;
            sent.emplace_back();
        } else if (!addKey(sent.emplace_back(writtenKey(row)), where)) {
            return false;
        }
    }
    if (where.text.isEmpty())
        return true;
    const std::optional<QList<ValueList>> found = select(where);
    if (!found)
        return false;
    for (const ValueList &raw : *found) {
        const ValueList stored = converted(raw);
        for (size_t i = 0; i < rows.size() && !stored.isEmpty(); ++i) {
            if (!rows[i].returned && haveSameKey(sent[i], stored))
                rows[i].found << stored;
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
        else if (row.found.size() == 1 && row.found[0][qsizetype(i)] != m_rows.value(row.slot, field.index))
            m_rows.noteStored(row.slot, field.index, row.found[0][qsizetype(i)]);
    }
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
    for (const Field &field : m_fields)
        values << m_rows.original(slot, field.index);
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

std::optional<QList<ValueList>> RowWriter::select(const Condition &where, const char *locking)
{
    auto rows =
        m_db.selectAll("select " + m_fieldList + " from " + m_table + where.text + locking, where.values);
    if (!rows)
        fail(m_db.error());
    return rows;
}

bool RowWriter::bind(const Field &field, const Value &value, ValueList &values)
{
    const std::optional<Value> encoded = column_values::toDatabase(field.column, value);
    if (!encoded)
        return fail({DbError::general, QString("%1 列的值无法写入").arg(field.column.name)});
    values << *encoded;
    return true;
}

bool RowWriter::execute(const QString &sql, const ValueList &values)
{
    if (!m_db.execute(sql, values))
        return fail({m_db.error().code, refusalText(m_db.error(), m_definition)});
    return m_db.affectedRows() > 0 || fail(rowChanged());
}

bool RowWriter::fail(DbError error)
{
    m_error = std::move(error);
    return false;
}
