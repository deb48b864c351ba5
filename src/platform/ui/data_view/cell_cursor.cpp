/*
 * Keeps the editor on one cell of the current row and moves it on request. settle() compares the
 * cell that should be current with the one the editor has open, and so also picks up changes made
 * by the program. A move runs from moveTo() through mayLeave(), which has typed text accepted, to
 * goTo(), which changes the row, settles and announces the cell. Cells are compared by row id, so
 * a row that merely changes its number keeps its editor.
 */
#include "platform/ui/data_view/cell_cursor.h"

#include "platform/report/row_look.h"
#include "platform/report/shapes.h"
#include "platform/ui/data_view/choices.h"

#include <QGuiApplication>
#include <QInputMethod>

#include <algorithm>

namespace dataview {
namespace {

// Judges without a row: an element that is hidden or protected by value still passes if an
// expression could decide otherwise. tabColumns() then asks RowLook about the actual row.
bool isTabStop(const Element &element)
{
    return element.kind == Element::Kind::Column && element.band == Band::Detail && element.tabOrder > 0 &&
           element.width > 0 && (element.visible.value || !element.visible.expression.isEmpty()) &&
           (!element.protect.value || !element.protect.expression.isEmpty());
}

// Rounds the edges rather than the size, as the painting of a band does.
QRect onPixels(const QRectF &box)
{
    // QRect includes its bottom right point, hence the 1 taken off. A box from 10.4 to 30.8 covers
    // pixels 10 to 30, and a neighbour starting at 30.8 begins at 31, without gap or overlap.
    return {box.topLeft().toPoint(), box.bottomRight().toPoint() - QPoint(1, 1)};
}

} // namespace

CellCursor::CellCursor(DataView &view, Viewport &viewport, CellEditor &editor)
    : m_view(view), m_viewport(viewport), m_editor(editor)
{}

bool CellCursor::hasTabColumns() const
{
    return !m_view.definition().readOnly && std::ranges::any_of(m_view.definition().elements, isTabStop);
}

QStringList CellCursor::tabColumns(int row) const
{
    const Definition &definition = m_view.definition();
    if (definition.readOnly)
        return {};
    const bool exists = row >= 1 && row <= m_view.rowCount();
    // With 3 rows to a line, row 5 has place (5 - 1) % 3 = 1 and owns the elements of row offset
    // 1. A row that does not exist, such as 0, gets those of place 0, with no expressions applied.
    const int place = exists ? (row - 1) % rowsPerLine(definition) : 0;
    const RowLook look(m_view, row);
    std::vector<const Element *> stops;
    for (const Element &element : definition.elements) {
        if (isTabStop(element) && element.rowOffset == place &&
            (!exists || (look.isVisible(element) && !look.isProtected(element))))
            stops.push_back(&element);
    }
    std::ranges::stable_sort(stops, {}, [](const Element *e) { return std::tuple(e->tabOrder, e->y, e->x); });
    QStringList names;
    for (const Element *stop : stops)
        names.append(stop->name);
    return names;
}

Cell CellCursor::cellAt(int row, const QString &column) const
{
    if (row < 1 || row > m_view.rowCount())
        return {};
    const QStringList columns = tabColumns(row);
    // A column that the row does not offer gives way to its first one. If it offers none, the cell
    // keeps the row id with an empty column.
    return {m_view.rowId(row), columns.contains(column) ? column : columns.value(0)};
}

QString CellCursor::column() const
{
    if (m_editor.cell().rowId != 0)
        return m_editor.cell().column;
    const QStringList columns = tabColumns(0);
    return columns.contains(m_wantedColumn) ? m_wantedColumn : columns.value(0);
}

void CellCursor::settle()
{
    // Typed text stays with its cell until it is accepted, whatever has happened to the rows meanwhile.
    const bool holdsText = m_editor.isPending() && m_editor.element() && m_editor.row() > 0;
    const Cell current = cellAt(m_view.currentRow(), m_wantedColumn);
    // After a sort the same id at another row number only refreshes the editor. After a deletion
    // another id at the same number opens a new cell.
    const bool moved = !holdsText && current != m_editor.cell();
    if (moved)
        m_editor.open(current, m_view.currentRow());
    else
        m_editor.refresh();
    // Must come before the widget is placed, because cellBox() takes its position from the
    // viewport.
    m_viewport.refresh();
    placeEditorWidget();
    if (moved) {
        m_view.update();
        onCellLeft();
    }
}

QRect CellCursor::cellBox() const
{
    const Element *element = m_editor.element();
    return element ? onPixels(m_viewport.cellBox(m_editor.row(), *element)) : QRect();
}

void CellCursor::placeEditorWidget()
{
    const Element *element = m_editor.element();
    const bool isDrawn = element && (element->edit.kind == EditStyle::Kind::CheckBox ||
                                     element->edit.kind == EditStyle::Kind::RadioButtons);
    const bool focused = m_view.hasFocus();
    EditorWidget &box = m_editor.box();
    box.setFocused(focused);
    // Without focus or pending text the widget is hidden and the painted cell shows instead.
    if (element && !isDrawn && (focused || m_editor.isPending())) {
        const int arrow = hasList(element->edit) ? int(shapes::arrowWidth) : 1;
        box.showAt(cellBox().adjusted(1, 1, -arrow, -1), m_viewport.body());
    } else {
        box.hide();
    }

    // A list that takes no text is still searched by it.
    const bool composes = m_editor.isChangeable() && !isDrawn && !element->edit.password;
    m_view.setAttribute(Qt::WA_InputMethodEnabled, composes);
    if (focused)
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void CellCursor::announce()
{
    const Cell cell = m_editor.cell();
    // Remembered before the handler runs, so that a handler leading back here does not raise the
    // event twice for one cell.
    if (std::exchange(m_announced, cell) != cell && !cell.column.isEmpty())
        m_view.onItemFocusChanged(m_editor.row(), cell.column);
}

void CellCursor::forget()
{
    m_editor.open({}, 0);
    m_wantedColumn.clear();
    m_announced = {};
    onCellLeft();
}

bool CellCursor::mayLeave()
{
    m_editor.endComposition();
    settle();
    if (!m_editor.isPending())
        return true;
    const Cell cell = m_editor.cell();
    const QString wanted = m_wantedColumn;
    const quint64 currentId = m_view.rowId(m_view.currentRow());
    const CellEditor::Verdict verdict = m_editor.accept();
    // A handler run by accept() may have moved the cursor itself, say to row 7 while the user was
    // leaving row 2; its move then stands. A cell that changed with the same row id and wanted
    // column, as when its column became protected, is not such a move.
    const bool movedByHandler = m_editor.cell() != cell &&
                                (m_wantedColumn != wanted || m_view.rowId(m_view.currentRow()) != currentId);
    settle();
    return verdict != CellEditor::Verdict::Refused && !movedByHandler;
}

bool CellCursor::goTo(int row, const QString &column)
{
    if (!column.isEmpty())
        m_wantedColumn = column;
    const Cell target = cellAt(row, m_wantedColumn);
    // Text still pending here would make settle() hold the editor on the old cell.
    if (target != m_editor.cell())
        m_editor.discard();
    m_viewport.refresh();
    // Moving up and down a wide list must not undo the user's scrolling to the side.
    const bool showsColumn = !column.isEmpty() && !target.column.isEmpty();
    m_viewport.reveal(row, showsColumn ? m_view.object(target.column) : nullptr);
    // The base version is named because DataView::setCurrentRow() calls moveTo() and would
    // recurse.
    const bool moved = m_view.RowStore::setCurrentRow(row);
    settle();
    announce();
    return moved;
}

bool CellCursor::moveTo(int row, const QString &column)
{
    settle();
    const Cell target = cellAt(row, column.isEmpty() ? m_wantedColumn : column);
    if (target.rowId == 0) {
        // With no row to go to, the column is kept for when rows arrive.
        if (row == 0 && !column.isEmpty())
            m_wantedColumn = column;
        return false;
    }
    // Moving to the cell already open leaves its typed text alone.
    if (target != m_editor.cell() && !mayLeave())
        return false;
    // Accepting the text can shift rows: if a handler inserts one above row 4, the target is now
    // row 5.
    if (m_view.rowId(row) != target.rowId)
        row = m_view.rowOfId(target.rowId);
    return row > 0 && goTo(row, column);
}

} // namespace dataview
