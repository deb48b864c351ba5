// Finding, filtering, sorting and evaluating in a store.

#include "platform/data/row_store.h"
#include "platform/data/store_state.h"

#include <QScopeGuard>

#include <algorithm>

int RowStore::find(const QString &condition, const Bindings &bindings, int first, int last) const
{
    const auto expression = Expression::compile(condition, d->shown, bindings, &d->expressionError);
    // -1 means that the condition does not compile, with the reason in expressionError, and 0
    // means that no row matches. Callers must tell the two apart.
    if (!expression)
        return -1;
    // A search that goes on behind the last match must end there, not turn round.
    if (first > rowCount() || rowCount() == 0)
        return 0;
    first = std::max(first, 1);
    // A last below 1 stands for the last row, and one beyond the end is cut back: with 10 rows,
    // both 0 and 20 become 10.
    last = last < 1 ? rowCount() : std::min(last, rowCount());
    // A last before first searches backwards: from 5 to 2 the rows tested are 5, 4, 3 and 2. The
    // loop stops one step beyond last, so that last itself is tested.
    const int step = last < first ? -1 : 1;
    for (int row = first; row != last + step; row += step) {
        if (expression->matches(d->shown, row))
            return row;
    }
    return 0;
}

int RowStore::findValue(const ColumnRef &column, const Value &value, int first) const
{
    const Column *declared = this->column(column);
    // The value is brought to the column's type once, before the loop. One that cannot be
    // converted matches no row, and neither does a name that is not a column.
    const std::optional<Value> wanted = declared ? value.convertedTo(declared->valueType()) : std::nullopt;
    if (!wanted)
        return 0;
    const CellColumn &cells = *d->shown.cells(d->columnNumber(column));
    const SlotList &rows = d->shown.rows();
    const std::string text = wanted->toText().toStdString();
    // The lower bound of 1 matters: a first of 0 would otherwise turn into a huge unsigned index
    // and end the search at once.
    for (auto i = size_t(std::max(first, 1) - 1); i < rows.size(); ++i) {
        // Texts are compared as the bytes they are held in, which saves making a value of each
        // cell.
        if (wanted->isText() ? cells.utf8(rows[i]) == text : cells.value(rows[i]) == *wanted)
            return int(i) + 1;
    }
    return 0;
}

bool RowStore::setFilter(const QString &condition, const Bindings &bindings)
{
    const bool none = condition.trimmed().isEmpty();
    // The condition is compiled before anything is stored, so a refused one leaves the former
    // filter in force. A blank one skips compiling and removes the filter.
    if (!d->defined || (!none && !Expression::compile(condition, d->live, bindings, &d->expressionError)))
        return false;
    d->shared->filter = none ? QString() : condition;
    d->shared->filterBindings = bindings;
    applyFilter();
    return true;
}

bool RowStore::setSort(const QString &keys)
{
    const bool none = keys.trimmed().isEmpty();
    // As with the filter, keys that do not compile leave the former order in place.
    if (!d->defined || (!none && !compileSort(keys, d->live, &d->expressionError)))
        return false;
    d->shared->sort = none ? QString() : keys;
    applySort();
    return true;
}

void RowStore::applyFilter()
{
    // Text being typed into a row that is about to be hidden would be lost. A refused one stops nothing.
    const std::shared_ptr<StoreState> state = d;
    state->acceptAllInput();
    state->filterRows();
    state->broadcast({Change::Kind::Reordered});
}

void RowStore::applySort()
{
    d->sortRows();
    d->broadcast({Change::Kind::Reordered});
}

QString RowStore::filter() const
{
    return d->shared->filter;
}

QString RowStore::sort() const
{
    return d->shared->sort;
}

Value RowStore::evaluate(const QString &expression, int row, const Bindings &bindings) const
{
    const int page = previewedPage();
    const auto compiled = Expression::compile(expression, d->shown, bindings, &d->expressionError);
    if (!compiled)
        return {};
    // The previewed page matters only to an evaluation for row 0, so any other row is evaluated
    // without setting it.
    if (row != 0 || page == 0)
        return compiled->evaluate(d->shown, row);
    d->shown.setCurrentPage(page);
    // The page is set on the source that all evaluations share, so it must be taken back on every
    // way out, or later ones would still see it.
    const auto reset = qScopeGuard([this] { d->shown.setCurrentPage(0); });
    return compiled->evaluate(d->shown, row);
}

const Expression::Error &RowStore::expressionError() const
{
    return d->expressionError;
}

const Expression *RowStore::compiled(const QString &expression) const
{
    return d->shown.compiled(expression);
}

const ExpressionSource &RowStore::source() const
{
    return d->shown;
}

int RowStore::expressionColumn(const QString &name) const
{
    const std::optional<int> handle = d->shown.findField(name.toLower());
    // A field without cells of its own, such as a computed one, gives 0 just as an unknown name
    // does.
    return handle && d->shown.cells(*handle) ? *handle : 0;
}

ExpressionSource::RowSpan RowStore::groupSpan(int group, int row) const
{
    return d->shown.span(ExpressionSource::Range::Group, group, row);
}

void RowStore::setPageStarts(std::vector<int> firstRows, int across)
{
    d->shown.setPageStarts(std::move(firstRows), across);
}

void RowStore::setCurrentPage(int page)
{
    d->shown.setCurrentPage(page);
}
