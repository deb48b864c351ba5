/*
 * Resolves names to integer handles and answers for them row by row, and also tells which page,
 * page span or group span a row belongs to. findField() gives the handle, and field() sees from
 * its range whether to read an argument, a column's cells or a computed field, which is evaluated
 * against this same source. Compiled expressions and group starts are kept between calls and
 * dropped once the store's revision has moved on. Page starts come from the caller through
 * setPageStarts().
 */
#include "platform/data/row_source.h"

#include "platform/data/store_state.h"

#include <algorithm>

namespace {

// A column's handle is its number, an argument's the negative of its number, and a computed field's this
// plus its index among the elements.
constexpr int firstComputed = 1 << 20;

using Property = Value (*)(const Element &);
const QHash<QString, Property> properties = {
    {"name", [](const Element &e) -> Value { return e.name; }},
    {"tag", [](const Element &e) -> Value { return e.tag; }},
    {"text", [](const Element &e) -> Value { return e.text; }},
    {"x", [](const Element &e) -> Value { return e.x; }},
    {"y", [](const Element &e) -> Value { return e.y; }},
    {"width", [](const Element &e) -> Value { return e.width; }},
    {"height", [](const Element &e) -> Value { return e.height; }},
    {"visible", [](const Element &e) -> Value { return e.visible.value; }},
    {"protect", [](const Element &e) -> Value { return e.protect.value; }},
    {"color", [](const Element &e) -> Value { return e.color.value; }},
    {"background", [](const Element &e) -> Value { return e.background.value; }},
    {"format", [](const Element &e) -> Value { return e.format; }},
};

// How many of the ascending first rows lie at or before a row, and at least 1.
int numberAt(const std::vector<int> &starts, int row)
{
    // For starts {1, 5, 9}, row 6 gives 2. Row 0 or an empty list would give 0, which max() lifts
    // to 1.
    return std::max(1, int(std::ranges::upper_bound(starts, row) - starts.begin()));
}

} // namespace

const SlotList &RowSource::rows() const
{
    return m_scope == Scope::Live ? m_store.rows().live() : m_store.rows().buffer(Buffer::Primary);
}

const CellColumn *RowSource::cells(int handle) const
{
    return m_store.isColumn(handle) ? &m_store.rows().cells(handle - 1) : nullptr;
}

bool RowSource::isTextColumn(int handle) const
{
    return m_store.isColumn(handle) &&
           m_store.definition.columns[size_t(handle - 1)].type == ColumnType::Char;
}

const Expression *RowSource::compiled(const QString &text) const
{
    // exchange() notes the new revision while the old one is compared. Clearing destroys the
    // expressions handed out before, so a pointer from here must not be kept across a layout
    // change.
    if (std::exchange(m_compiledRevision, m_store.layoutRevision) != m_store.layoutRevision)
        m_compiled.clear();
    auto entry = m_compiled.find(text);
    // A text that fails to compile is kept as an empty optional, so it is not tried again until
    // the layout changes.
    if (entry == m_compiled.end())
        entry = m_compiled.emplace(text, Expression::compile(text, *this)).first;
    return entry->second ? &*entry->second : nullptr;
}

void RowSource::setPageStarts(std::vector<int> firstRows, int across)
{
    m_pagesAcross = across;
    m_pageStarts = std::move(firstRows);
    m_pageRevision = nextSerial();
}

std::optional<int> RowSource::findField(const QString &name) const
{
    const Definition &definition = m_store.definition;
    const int column = name.startsWith('#') ? name.mid(1).toInt() : definition.columnNumber(name);
    if (m_store.isColumn(column))
        return column;
    if (const Element *element = definition.element(name)) {
        if (element->kind == Element::Kind::Computed)
            return firstComputed + int(element - definition.elements.data());
        if (const int shown = definition.columnNumber(element->column))
            return shown;
    }
    // The argument at index 0 gets -1 and the one at index 2 gets -3; field() turns them back with
    // the same subtraction.
    if (const qsizetype argument = definition.arguments.indexOf(name); argument >= 0)
        return -1 - int(argument);
    return std::nullopt;
}

Value RowSource::field(int handle, int row) const
{
    if (handle < 0)
        return m_store.arguments.value(-1 - handle);
    if (handle >= firstComputed)
        return computed(handle, row);
    const CellColumn *column = cells(handle);
    // A column gives null for a row out of range, while arguments ignore the row and computed
    // fields are evaluated for whatever row is passed.
    return column && hasRow(row) ? column->value(rows()[size_t(row - 1)]) : Value();
}

std::optional<QStringView> RowSource::textField(int handle, int row) const
{
    const CellColumn *column = cells(handle);
    const auto utf8 = column && hasRow(row) ? column->utf8(rows()[size_t(row - 1)]) : std::nullopt;
    if (!utf8)
        return std::nullopt;
    // UTF-8 never decodes to more UTF-16 units than it has bytes, so this size is enough. The next
    // call overwrites the buffer, so a view must be used up before then.
    if (m_text.size() <= utf8->size())
        m_text.resize(utf8->size() + 1);
    return QStringView(m_text.data(), m_decoder.appendToBuffer(m_text.data(), *utf8));
}

Value RowSource::computed(int handle, int row) const
{
    const std::vector<Element> &elements = m_store.definition.elements;
    const auto index = size_t(handle - firstComputed);
    const Expression *expression = index < elements.size() ? compiled(elements[index].expression) : nullptr;
    return expression ? expression->evaluate(*this, row) : Value();
}

Value RowSource::displayValue(int handle, int row) const
{
    const Value value = field(handle, row);
    if (!m_store.isColumn(handle))
        return value;
    // Looked up by the column's own name, so an element that shows the column under another name
    // has no say here.
    const Element *element = m_store.definition.element(m_store.definition.columns[size_t(handle - 1)].name);
    return element ? m_store.lists.display(*element, value).value_or(value) : value;
}

Value RowSource::objectProperty(const QString &object, const QString &property) const
{
    const Element *element = m_store.settled().element(object);
    const Property read = properties.value(property);
    return element && read ? read(*element) : Value();
}

int RowSource::currentRow() const
{
    return m_store.currentRow;
}

int RowSource::page(int row) const
{
    // With starts {1, 5, 9} and 2 pages across, row 6 gives (2 - 1) * 2 + 1 = 3. A page set by
    // setCurrentPage() goes before the row's own.
    return m_currentPage > 0 ? m_currentPage : (numberAt(m_pageStarts, row) - 1) * m_pagesAcross + 1;
}

int RowSource::pageCount() const
{
    return std::max(1, int(m_pageStarts.size())) * m_pagesAcross;
}

ExpressionSource::RowSpan RowSource::span(Range range, int group, int row) const
{
    // Pages side by side share their rows: with 2 across, pages 3 and 4 both lead to start number
    // 2.
    if (range == Range::Page)
        return spanAt(m_pageStarts, (page(row) - 1) / m_pagesAcross + 1);
    if (range == Range::All || group < 1 || size_t(group) > m_store.definition.groups.size())
        return {1, rowCount()};
    const std::vector<int> &starts = groupStarts(group);
    return spanAt(starts, numberAt(starts, row));
}

ExpressionSource::RowSpan RowSource::spanAt(const std::vector<int> &starts, int number) const
{
    const auto next = size_t(number);
    // With starts {1, 5, 9} and 10 rows, number 2 gives 5 to 8 and number 3 gives 9 to 10. Where
    // the next start is the same, the span is empty, such as 5 to 4. min() keeps the end within
    // the rows if the starts reach past them.
    return {next <= starts.size() ? starts[next - 1] : 1,
            next < starts.size() ? std::min(starts[next] - 1, rowCount()) : rowCount()};
}

// A group also ends where one around it does.
const std::vector<int> &RowSource::groupStarts(int group) const
{
    if (std::exchange(m_groupRevision, m_store.revision()) != m_store.revision())
        m_groupStarts.clear();
    // The entry exists before any key is evaluated, so a key that asks for a span of this same
    // group finds the starts so far instead of recursing without end. The entry stays in place
    // while others are added, but not through a clear(), so evaluating must not change the store's
    // revision.
    const auto [entry, isFresh] = m_groupStarts.try_emplace(group);
    if (!isFresh)
        return entry->second;

    std::vector<const Expression *> keys;
    // Group 2 compares the keys of groups 1 and 2: outer values A, A, B with one inner value
    // throughout give the starts {1, 3}. Keys that do not compile are left out.
    for (size_t level = 0; level < size_t(group); ++level) {
        for (const QString &by : m_store.definition.groups[level].by) {
            if (const Expression *key = compiled(by))
                keys.push_back(key);
        }
    }
    std::vector<Value> previous(keys.size());
    for (int row = 1; row <= rowCount(); ++row) {
        bool starts = row == 1;
        // There is no early exit, since each key's value must reach previous, or the next row
        // would be compared with an older one.
        for (size_t i = 0; i < keys.size(); ++i) {
            Value value = keys[i]->evaluate(*this, row);
            starts = starts || value != previous[i];
            previous[i] = std::move(value);
        }
        if (starts)
            entry->second.push_back(row);
    }
    return entry->second;
}

quint64 RowSource::revision() const
{
    return std::max(m_store.revision(), m_pageRevision);
}
