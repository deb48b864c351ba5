#pragma once

#include "platform/ui/data_view/cell_cursor.h"

#include <QPointer>

namespace dataview {

// The list under the current cell. It is a window of its own, so that no small control clips it, but one
// that takes neither focus nor grab: keys and the input method stay with the cell.
class DropDown : public QObject
{
public:
    DropDown(DataView &view, CellCursor &cursor, CellEditor &editor);
    ~DropDown() override;

    bool isAvailable() const; // for the current cell
    bool isOpen() const { return m_open; }
    void open();
    void close();
    void toggle(); // as the user does: an opened list starts on the cell's value

    void clearHighlight();
    void moveHighlight(int rows);
    int pageRows() const;
    // Closes the list and offers the highlighted row, if any, to the editor.
    void takeHighlighted();
    // For a list that takes no text: goes to the next entry that starts so, or by some entries.
    void search(const QString &prefix);
    void step(int entries);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DataView *shownList() const;
    DataView *listOfCell();
    DataView *codeList(const Element &element);
    int entryOfText() const;
    void highlight(int row);
    void offer(int entry);
    void choose(int entry);
    void place();
    bool filterListEvent(QEvent &event);

    DataView &m_view;
    CellCursor &m_cursor;
    CellEditor &m_editor;
    QPointer<QWidget> m_popup; // the list last shown
    std::unique_ptr<DataView> m_codeList;
    bool m_open = false;
};

} // namespace dataview
