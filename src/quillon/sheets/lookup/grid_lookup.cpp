#include "quillon/sheets/lookup/grid_lookup.h"

#include "context/context.h"
#include "platform/ui/events.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/lookup/auxiliary_values.h"
#include "quillon/sheets/lookup/column_tags.h"
#include "quillon/sheets/lookup/name_columns.h"

#include <QTimer>

GridLookup::Source::Source(const s_src_dddw &described)
    : lookup(described), rows(described.dataobject_dw1, &sqlca())
{}

GridLookup::GridLookup(DataView *grid) : LookupList(grid)
{
    // The focus back from a box or another program into the cell that it left finds the cell as it was, its
    // list open: a box that tells an unread list gives the focus back only once the list has opened.
    grid->onFocusIn.extend([this] {
        if (!isShown() || m_grid.currentColumn() != is_cur_col)
            onCellEntered();
    });
    grid->onItemFocusChanged.extend([this](int, const QString &) { onCellEntered(); });
    grid->onFocusOut.extend([this] { focusLeft(); });
    grid->onClicked.extend([this](const Hit &hit) {
        if (m_showsNames && hit.object.endsWith("_mc") && sourceOf(hit.object.chopped(3)))
            goTo(hit.object.chopped(3));
    });
}

RowStore &GridLookup::add(const s_src_dddw &lookup)
{
    return m_configured.emplace_back(lookup).rows;
}

void GridLookup::setAuxiliaryColumns(const QStringList &columns)
{
    m_auxiliary.clear();
    for (const QString &column : columns)
        m_auxiliary.emplace_back(s_src_dddw{column, "fz_value", auxiliaryDefinition, "fz_value", {}});
    if (m_grid.hasFocus())
        onCellEntered();
}

void GridLookup::refresh()
{
    for (auto *sources : {&m_configured, &m_auxiliary}) {
        for (Source &source : *sources) {
            source.lookup.lb_found = false;
            source.failureTold = false;
        }
    }
}

GridLookup::Source *GridLookup::sourceOf(const QString &column)
{
    const bool isAuxiliary = column_tags::hasAuxiliaryValues(m_grid, column);
    if (!isAuxiliary && !column_tags::hasConfiguredList(m_grid, column))
        return nullptr;
    std::list<Source> &sources = isAuxiliary ? m_auxiliary : m_configured;
    const auto found = std::ranges::find(sources, column, [](const Source &each) { return each.lookup.col; });
    return found == sources.end() ? nullptr : &*found;
}

void GridLookup::prepare(Shape shape)
{
    m_shape = shape;
    m_showsNames = shape == Shape::Form || namesInRows;
    const QString column = m_grid.currentRow() > 0 ? m_grid.currentColumn() : QString();
    const bool isAuxiliary = column_tags::hasAuxiliaryValues(m_grid, column);
    const bool isConfigured = column_tags::hasConfiguredList(m_grid, column);
    enterCell(shape, isAuxiliary, isConfigured);
    if (m_grid.currentRow() < 1)
        return;
    is_cur_col = column;
    if (isAuxiliary || isConfigured)
        is_col = column;
    if (Source *source = sourceOf(column)) {
        bind(source->lookup.dataobject_dw1, source->lookup.col_name_dw1, source->lookup.last_cx_col);
        list().shareFrom(source->rows);
    } else if (isAuxiliary || isConfigured) {
        bindAuxiliaryValues(); // no rows, rather than those of the column before
    }
    showNames(column);
}

int GridLookup::retrieve()
{
    Source *source = sourceOf(is_col);
    int count = 0;
    if (source && !source->lookup.lb_found) {
        const bool isAuxiliary = source->lookup.dataobject_dw1 == auxiliaryDefinition;
        const Retrieved read =
            source->rows.retrieve(isAuxiliary ? ValueList{bill_xh, is_col} : ValueList{is_data});
        source->lookup.lb_found = !read.failed();
        count = isAuxiliary ? 0 : read.countOrFailure();
        // Told once, in the list's words; until a read goes through, the list shows that it is unread.
        if (read.failed() && !std::exchange(source->failureTold, true))
            list().onDatabaseError(source->rows.lastError());
        else if (!read.failed())
            source->failureTold = false;
    }
    filter(is_data, source ? source->lookup.sfilter : QString(),
           source ? source->lookup.fromStart : QString());
    return count;
}

void GridLookup::offerAll()
{
    if (!sourceOf(m_grid.currentColumn()))
        return;
    is_col = m_grid.currentColumn();
    is_data.clear();
    onTyped();
    offer();
}

void GridLookup::typed(const QString &column, const QString &text)
{
    if (!column_tags::hasAuxiliaryValues(m_grid, column) && !column_tags::hasConfiguredList(m_grid, column))
        return hide();
    is_col = column;
    if (text.isEmpty())
        return hide();
    is_data = text;
    onTyped();
    if (ib_found)
        hide();
    else
        offer();
}

bool GridLookup::key(const KeyPress &press)
{
    if (press.key == Qt::Key_Tab && m_showsNames) {
        for (const Source &source : m_configured)
            name_columns::showCode(m_grid, source.lookup.col);
        // For when the key moves the cursor nowhere.
        events::post(this, [this] { showNames(m_grid.hasFocus() ? m_grid.currentColumn() : QString()); });
    }
    return LookupList::key(press);
}

void GridLookup::goTo(const QString &column)
{
    name_columns::showCode(m_grid, column);
    if (!m_grid.setCurrentColumn(column))
        showNames(m_grid.currentColumn());
}

bool GridLookup::pickAuxiliaryValue()
{
    const int row = m_grid.currentRow();
    const QString column = is_col;
    if (row < 1)
        return false;
    const std::optional<QString> value = auxiliary_values::pick({bill_xh, column});
    if (Source *source = sourceOf(column))
        source->lookup.lb_found = false; // the user may have added or deleted values
    if (!value)
        return false;
    hide();
    m_grid.setFocus();
    return m_grid.offerItem(row, column, *value);
}

// A dialog or another program takes the focus only for a while; the cell then stays as it is. So it does
// where the focus comes back at once: a click on the list's button, which takes no focus, gives it for a
// moment to the frame of a sheet in the classic frame, and the button must stay for the click to reach it.
void GridLookup::focusLeft()
{
    QTimer::singleShot(0, this, [this] {
        if (m_grid.hasFocus() || m_grid.window()->focusWidget() == &m_grid)
            return;
        enterCell(m_shape, false, false);
        showNames(m_grid.hasPendingText() ? m_grid.currentColumn() : QString());
    });
}

void GridLookup::showNames(const QString &except)
{
    if (!m_showsNames)
        return;
    for (const Source &source : m_configured) {
        if (source.lookup.col == except)
            name_columns::showCode(m_grid, except);
        else
            name_columns::showName(m_grid, source.lookup.col, nameInset);
    }
}
