#pragma once

#include "platform/ui/data_view.h"
#include "platform/ui/data_view/derived_columns.h"
#include "platform/ui/data_view/edit_mask.h"
#include "platform/ui/data_view/editor_widget.h"

class QInputMethodEvent;
class QKeyEvent;

namespace dataview {

// A cell, by what stays true when the rows are sorted or others are inserted.
struct Cell {
    quint64 rowId = 0;
    QString column; // the element's name; empty when the row has no cell to edit

    bool operator==(const Cell &) const = default;
};

// The text of the cell under the cursor, from the stored value through typing to its acceptance. It holds
// that text whether or not the view has the focus, and for check boxes and radio buttons as well.
class CellEditor
{
public:
    enum class Verdict { Accepted, Refused, RefusedButMayLeave };

    CellEditor(DataView &view, DerivedColumns &derived);

    EditorWidget &box() { return m_box; }
    const EditorWidget &box() const { return m_box; }
    const Cell &cell() const { return m_cell; }
    int row() const; // 0 when it is gone
    // Null without a cell. Not to be kept across an event.
    const Element *element() const;
    bool isPending() const { return m_pending; }
    bool isComposing() const { return m_composing; }
    bool isTypeable() const;
    bool isChangeable() const; // by typing or by choosing

    void open(const Cell &cell, int row);
    // Follows the cell's value and appearance, but leaves typed text alone.
    void refresh();
    void itemWasSet(int row, int column); // column 0: the whole row
    void discard();

    void setText(const QString &text);
    // Puts an entry of a list, or a state of a check box, in as pending input.
    void offer(const QString &display, const Value &data);
    QString dataText() const; // what the present text would store

    // Both raise editChanged when the text changes. False when the key is of no use to the text.
    bool typeKey(QKeyEvent &event);
    void typeComposed(QInputMethodEvent &event);
    void endComposition();
    std::function<void()> onTyped; // comes before editChanged

    Verdict accept();
    // Why the last accept() refused the text; empty where it took it.
    const QString &complaint() const { return m_complaint; }

private:
    struct Input {
        QString text;               // as handlers get it
        std::optional<Value> value; // nothing when it does not fit the column
        QString complaint;
    };

    QString storedText() const;
    EditMask mask() const;
    int limit() const; // 0: none
    void load();
    void updateLook();
    void typeMasked(const QString &characters);
    void pasteChecked(const QString &pasted);
    bool takeBackStray(const QString &before, int start, int selected);
    bool refusesStray(const QString &inserted);
    bool tellsStray(const QString &before, const QString &after) const;
    void dropComposition();
    void reportEdit();
    Input readInput() const;
    Verdict store(const Cell &cell, const Input &input);
    Verdict refuse(const Cell &cell, const Input &input);
    int rowOf(quint64 id) const;

    DataView &m_view;
    DerivedColumns &m_derived;
    EditorWidget m_box;
    Cell m_cell;
    mutable int m_rowHint = 0;
    QString m_storedText; // as it was when the text was last loaded or accepted
    std::optional<Value> m_offered;
    std::optional<Verdict> m_verdictSoFar; // while accept() runs
    QString m_complaint;
    bool m_pending = false;
    bool m_outdated = false;
    bool m_refused = false;
    bool m_composing = false;
    bool m_storing = false;
};

} // namespace dataview
