#pragma once

#include "platform/ui/data_view/cell_editor.h"
#include "platform/ui/data_view/viewport.h"

namespace dataview {

// Which cell of a data view is current, and how that changes. The store holds the current row; the cursor
// adds the column and keeps the editor on that cell.
class CellCursor
{
public:
    CellCursor(DataView &view, Viewport &viewport, CellEditor &editor);

    std::function<void()> onCellLeft;

    // Brings viewport and editor in step with the store. Changes of the store are only noted as they come,
    // since a layout is changed piecemeal and rows are filled by the thousand.
    void settle();
    // Raises itemFocusChanged unless the cell is the one reported last.
    void announce();
    void forget(); // the definition has been replaced

    QString column() const;
    QStringList tabColumns(int row) const;
    bool hasTabColumns() const; // in any row, as far as the layout alone tells
    // The editor's cell in pixels; null without one.
    QRect cellBox() const;

    // Accepts the typed text. False when it was refused, or when a handler has moved the cursor itself.
    bool mayLeave();
    // Drops what text is left. An empty column means the one the cursor was last sent to.
    bool goTo(int row, const QString &column = {});
    bool moveTo(int row, const QString &column = {}); // both of the above

private:
    Cell cellAt(int row, const QString &column) const;
    void placeEditorWidget();

    DataView &m_view;
    Viewport &m_viewport;
    CellEditor &m_editor;
    QString m_wantedColumn; // returned to after rows in which it is protected
    Cell m_announced;
};

} // namespace dataview
