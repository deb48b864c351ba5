#pragma once

#include "platform/data/row_store.h"
#include "quillon/sheets/lookup/lookup_list.h"

#include <list>

// The configured lookup of a column tagged "5".
struct s_src_dddw {
    QString col;            // of the grid
    QString col_name_dw1;   // the list column whose value is taken
    QString dataobject_dw1; // the list's definition; it is retrieved with the first typed text
    QString last_cx_col;    // the list's rightmost column
    QString sfilter;        // the list columns that are searched: "kh_mc;memory_code"
    bool lb_found = false;  // the rows have been retrieved
    QString fromStart;      // the searched columns that are matched from their start, as codes: "kh_bm"
};

// The lookups of one grid, chosen by its columns' tags: "1" and "2" offer auxiliary values, "5" a
// configured list. Rows are read at the first keystroke and only filtered from then on.
//
// It follows the grid's focus, clicks and typing by itself, so make it after replacing any of those events.
// The window passes it the keys, since only the window knows where they lead:
//     grid->onKey.replace([this](const KeyPress &press) { return lookup->key(press); });
//     grid->onEnter.replace([this] { lookup->takeHighlighted(); grid->pressKey(Qt::Key_Tab); return true; });
class GridLookup : public LookupList
{
public:
    explicit GridLookup(DataView *grid);

    // Gives the store of the lookup's rows, which lives as long as this object.
    RowStore &add(const s_src_dddw &lookup);
    // After a layout was applied. Their values are read afresh.
    void setAuxiliaryColumns(const QStringList &columns);
    // Has every list read again at its next use, as after new values were stored.
    void refresh();

    // Binds the list for the current column and places its button. A form also shows the names of its
    // other code columns.
    void prepare(Shape shape);
    // Reads the rows of is_col if need be and filters them by is_data. Gives the result of reading a
    // configured list, else 0. A read that fails is told, and tried again at the next keystroke.
    int retrieve();
    // Drops the current column's list with all its rows.
    void offerAll();
    // As LookupList's, and lets Tab reach the code columns that their names cover.
    bool key(const KeyPress &press);
    // Moves the cursor to a column, also to a covered code column.
    void goTo(const QString &column);
    // Lets the user choose an auxiliary value for the current cell; true when one was written.
    bool pickAuxiliaryValue();

    // A window replaces these to go through its own events, which end in prepare() and retrieve().
    Event<void()> onCellEntered{[this] { prepare(Shape::Form); }};
    Event<void()> onTyped{[this] { retrieve(); }};

    qint64 bill_xh = 0;    // the document kind that auxiliary values are asked for
    int nameInset = 0;     // see name_columns::showName()
    QString is_cur_col;    // the column that the cursor entered last
    QString is_col;        // the last of them that has a lookup
    QString is_data;       // the text last typed into such a column
    bool ib_found = false; // while set, typing shows no list
    // A grid of rows, too, shows names over its code columns, as a form does.
    bool namesInRows = false;

private:
    struct Source {
        explicit Source(const s_src_dddw &described);

        s_src_dddw lookup;
        RowStore rows;
        bool failureTold = false; // since the last read that went through
    };

    Source *sourceOf(const QString &column);
    void typed(const QString &column, const QString &text) override;
    void focusLeft();
    void showNames(const QString &except);

    std::list<Source> m_configured;
    std::list<Source> m_auxiliary;
    Shape m_shape = Shape::Form;
    bool m_showsNames = false;
};
