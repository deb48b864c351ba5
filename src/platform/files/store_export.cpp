/*
 * Turns a row store into a Table in two shapes: storedTable() takes the columns of the result set
 * with their stored values, shownTable() a given list of elements with what they display. Both
 * fill table.fields first and then hand addRows() a callback that writes one row, so the walk over
 * the rows and the placing of totals are shared. The list of elements passed along decides under
 * which field a total lands, so it has to run parallel to table.fields. Rows, groups and the
 * store's columns count from 1, the lists here from 0.
 */
#include "platform/files/store_export.h"

#include "platform/core/waiting.h"
#include "platform/data/row_store.h"
#include "platform/expr/format.h"

#include <functional>

namespace files {
namespace {

QString columnOf(const Element &element)
{
    return element.column.isEmpty() ? element.name : element.column;
}

// For other kinds of edit the stored value may be a code whose text the user sees instead, and a
// password must not leave as it is stored; both take the way through displayText().
bool showsItsOwnValue(const Element &element)
{
    const EditStyle &edit = element.edit;
    return !edit.password && (edit.kind == EditStyle::Kind::Edit || edit.kind == EditStyle::Kind::Mask);
}

Value shownValue(const RowStore &store, int row, const Element &element, Cells cells)
{
    if (cells == Cells::Typed && showsItsOwnValue(element)) {
        // A stored text still goes on to displayText(), so that a mask is applied to it. Only
        // values that are not text leave here, and the field's format then tells how they look.
        if (const Value value = store.item(row, columnOf(element)); !value.isText())
            return value;
    }
    return store.displayText(row, element.name);
}

Field shownField(const RowStore &store, const Element &element)
{
    const Element *heading = headingOf(store, element);
    // A mask serves as the format only where the element has none of its own.
    const bool masked = element.edit.kind == EditStyle::Kind::Mask && element.format.isEmpty();
    return {.name = element.name,
            .title = heading ? heading->text : QString(),
            .format = masked ? element.edit.mask : element.format};
}

// What a total band shows under each exported column: the text or computed field of the band that lies
// most over the column, as the screen shows it beneath. Empty where the band shows nothing there, and
// where no column is shown.
class TotalRows
{
public:
    TotalRows(const RowStore &store, const QList<const Element *> &columns, Cells cells)
        : m_store(store), m_columns(columns), m_cells(cells)
    {}

    // The row of that band for `row`, or nothing when the band shows nothing under the columns.
    std::optional<ValueList> of(Band band, int group, int row) const
    {
        // Gets one value for each column, null ones included, so that the totals stay aligned with
        // the fields. A single value that is not null is enough to keep the row.
        ValueList values;
        bool shown = false;
        for (const Element *column : m_columns) {
            const Element *total = column ? beneath(*column, band, group) : nullptr;
            values << (total ? valueOf(*total, row) : Value());
            shown = shown || !values.last().isNull();
        }
        return shown ? std::optional(values) : std::nullopt;
    }

private:
    // Takes the element with the widest horizontal overlap. For a column from 100 to 180, an
    // element from 90 to 120 overlaps by 20 and one from 150 to 210 by 30, so the second wins. One
    // that starts at 180 gives 0 and is passed over, since the overlap must exceed the best so
    // far; on a tie the earlier in the definition stays.
    const Element *beneath(const Element &column, Band band, int group) const
    {
        const Element *best = nullptr;
        int bestOverlap = 0;
        for (const Element &element : m_store.definition().elements) {
            const bool holdsText =
                element.kind == Element::Kind::Text || element.kind == Element::Kind::Computed;
            // The group matters only for trailers. The summary and the footer are asked for with
            // group 0.
            if (!holdsText || element.band != band ||
                (band == Band::GroupTrailer && element.group != group) || !element.visible.value)
                continue;
            const int overlap =
                std::min(column.x + column.width, element.x + element.width) - std::max(column.x, element.x);
            if (overlap > bestOverlap) {
                best = &element;
                bestOverlap = overlap;
            }
        }
        return best;
    }

    Value valueOf(const Element &total, int row) const
    {
        // An empty text becomes null, or it would make of() keep a row that shows nothing.
        if (total.kind == Element::Kind::Text)
            return total.text.isEmpty() ? Value() : Value(total.text);
        const Expression *compiled = m_store.compiled(total.expression);
        const Value value = compiled ? compiled->evaluate(m_store.source(), row) : Value();
        // In typed cells a number stays a number, and a null stays null so that of() can see the
        // place as empty. Other results, dates among them, become formatted text.
        if (m_cells == Cells::Typed && (value.isNumber() || value.isNull()))
            return value;
        return formatValue(value, total.format);
    }

    // The store and the list are held by reference, so both must outlive this object.
    const RowStore &m_store;
    const QList<const Element *> &m_columns;
    Cells m_cells;
};

// The rows of the store, each followed by the totals that the screen shows beneath it: the trailers of
// the groups that it ends, and after the last the summary and the footer.
void addRows(Table &table, const RowStore &store, const QList<const Element *> &columns, Cells cells,
             Totals totals, const std::function<void(ValueList &, int row)> &rowValues)
{
    const TotalRows totalRows(store, columns, cells);
    // With totals left out the count is 0, and the loop over the groups below never runs.
    const int groups = totals == Totals::Shown ? int(store.definition().groups.size()) : 0;
    const auto addTotal = [&](Band band, int group, int row) {
        if (std::optional<ValueList> values = totalRows.of(band, group, row))
            table.rows.push_back(std::move(*values));
    };
    for (int row = 1; row <= store.rowCount(); ++row) {
        waiting::meanwhile();
        // The row is appended empty and filled in place. The callback must not keep the reference,
        // because a total appended later can move the rows.
        rowValues(table.rows.emplace_back(), row);
        // Where a row ends several groups, the highest number comes first: with two groups, the
        // trailer of group 2 stands above that of group 1.
        for (int group = groups; group > 0; --group) {
            if (store.groupSpan(group, row).last == row &&
                store.definition().groups[group - 1].trailerHeight > 0)
                addTotal(Band::GroupTrailer, group, row);
        }
    }
    // The summary is evaluated at the last row, which an empty store does not have.
    if (totals == Totals::Shown && store.rowCount() > 0 && store.definition().summaryHeight > 0)
        addTotal(Band::Summary, 0, store.rowCount());
    // A grid's footer, which stays beneath it on the screen, holds totals of all rows as a summary does.
    if (totals == Totals::Shown && store.rowCount() > 0 && store.definition().footerHeight > 0)
        addTotal(Band::Footer, 0, store.rowCount());
}

} // namespace

Table storedTable(const RowStore &store, Totals totals)
{
    Table table;
    QList<bool> secret;
    QList<const Element *> elements;
    for (const Column &column : store.definition().columns) {
        const Element *element = store.object(column.name);
        table.fields << Field{column.name, column.name};
        // A password column keeps its field but gets null in each row, so the columns after it do
        // not move.
        secret << (element && element->edit.password);
        const bool shown = element && element->kind == Element::Kind::Column && element->visible.value;
        // The null entry holds the place of a column that is hidden or has no column element;
        // TotalRows puts no total under it.
        elements << (shown ? element : nullptr);
    }
    addRows(table, store, elements, Cells::Typed, totals, [&](ValueList &values, int row) {
        for (int column = 1; column <= secret.size(); ++column)
            values << (secret[column - 1] ? Value() : store.item(row, column));
    });
    return table;
}

// Without a definition it fails before the file is touched. A store that has a definition but no
// rows is still written.
bool saveStore(const RowStore &store, const QString &path, Format format, const WriteOptions &options,
               QString *error, Totals totals)
{
    if (store.hasDefinition())
        return writeTable(path, storedTable(store, totals), format, options, error);
    if (error)
        *error = "没有可导出的数据";
    return false;
}

// The pointers lead into the definition's own list, so they are good only while the store keeps
// that definition unchanged.
QList<const Element *> detailElements(const RowStore &store)
{
    QList<const Element *> elements;
    for (const Element &element : store.definition().elements) {
        const bool holdsData =
            element.kind == Element::Kind::Column || element.kind == Element::Kind::Computed;
        if (holdsData && element.band == Band::Detail && element.rowOffset == 0)
            elements << &element;
    }
    return elements;
}

QList<const Element *> shownElements(const RowStore &store)
{
    QList<const Element *> elements = detailElements(store);
    elements.removeIf([](const Element *element) { return !element->visible.value; });
    const bool isForm = store.definition().style == Definition::Style::FreeForm;
    // Outside a form the first key is 0 for all, so only x counts. An element at x 200, y 20
    // precedes one at x 10, y 50 in a form and follows it elsewhere. Equal positions keep the
    // definition's order.
    std::ranges::stable_sort(
        elements, {}, [&](const Element *element) { return std::pair(isForm ? element->y : 0, element->x); });
    return elements;
}

const Element *headingOf(const RowStore &store, const Element &element)
{
    return store.object(element.name + "_t");
}

// The list must hold no null, unlike the one that storedTable() builds for addRows(), since each
// element is dereferenced.
Table shownTable(const RowStore &store, const QList<const Element *> &elements, Cells cells)
{
    Table table;
    for (const Element *element : elements)
        table.fields << shownField(store, *element);
    addRows(table, store, elements, cells, Totals::Shown, [&](ValueList &values, int row) {
        for (const Element *element : elements)
            values << shownValue(store, row, *element, cells);
    });
    return table;
}

} // namespace files
