#pragma once

#include "platform/core/event.h"
#include "platform/ui/input.h"

#include <QObject>

#include <functional>

class DataView;
class Picture;
class PictureButton;
class RowStore;
class dw_keysearch;
class uo_select;

// The list that drops under a grid's current cell, and the two buttons at that cell's right edge. It makes
// these controls beside the grid, keeps them on the cell and above everything else, and lets none of them
// take the focus. It belongs to the grid. Which rows a cell offers is for its user to say: see GridLookup.
class LookupList : public QObject
{
public:
    // A form shows one record; the controls sit a little differently in a grid of rows.
    enum class Shape { Form, Rows };
    static constexpr auto auxiliaryDefinition = "dddw_fz";

    explicit LookupList(DataView *grid);

    // --- When the cursor enters a cell
    // Hides the list and shows the given buttons at the current cell.
    void enterCell(Shape shape, bool auxiliaryButton, bool listButton);
    // Gives the list its definition and no rows: retrieve them, or share a store's, through list().
    void bind(const QString &definition, const QString &valueColumn, const QString &lastColumn);
    void bindAuxiliaryValues() { bind(auxiliaryDefinition, "fz_value", "fz_value"); }
    dw_keysearch &list() const;

    // --- While the user types
    // Keeps the rows in which one of the columns ("a;b") contains the text in capitals, or begins with it
    // for those among `fromStart`; % and _ are characters. A column of the list named like a searched one
    // with "_plain" after it, whose codec "plain" gives the name as a reader compares names, is searched
    // in its place, by the text compared so. Auxiliary values need no columns: they are searched by value,
    // as typed, and memory code.
    void filter(const QString &text, const QString &columns, const QString &fromStart = {});
    // Whether a single row is left, and one of those columns equals the text.
    bool isExactMatch(const QString &text, const QString &columns) const;
    // Shows up to eight rows with none highlighted; hides an empty list, unless its read failed, which it
    // then shows in its place.
    void offer();
    void hide();
    bool isShown() const;

    // For the grid's onKey: Up and Down move the highlight. True for those and the page keys, which
    // therefore never move the grid.
    bool key(const KeyPress &press);
    // Writes a list row's value into the current cell, raises onTaken and hides the list. A value that the
    // column cannot take is named to the user and leaves the cell as it was.
    void take(int listRow);
    // For the grid's onEnter: takes the highlighted row of a shown list. The list is hidden either way.
    void takeHighlighted();
    // For the grid's onEnter, before takeHighlighted(): where a shown list has no highlight, highlights the
    // row that the typed text means. That is the only row left when the text is letters that begin its
    // memory code, since initials need not be typed to their end; else the row that `named` gives, if any.
    // Whether a row of a shown list is highlighted now.
    bool highlightMeant(const QString &typed, const std::function<int()> &named = {});

    // The grid's column and the value. list().currentRow() is the row that it came from.
    Event<void(const QString &, const QString &)> onTaken;

    uo_select *const uo_src;
    Picture *const cb_sel;      // for choosing an auxiliary value
    PictureButton *const cb_cx; // for a configured list
    int auxiliaryMargin = 0;    // the least room to the right of a form's auxiliary values

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The text now being typed into a column of the grid. A text that the column cannot hold (one with a
    // control character) never gets here: it is searched for nothing and the list hides, so that the one
    // refusal is the cell's own when the text is accepted.
    virtual void typed(const QString &column, const QString &text) = 0;

    DataView &m_grid;

private:
    QRect cell() const;
    void placeButtons();
    void placeList(const QRect &cell);
    void follow();
    bool isAuxiliary() const;

    Shape m_shape = Shape::Form;
    bool m_auxiliaryButton = false;
    bool m_listButton = false;
    QString is_col_name_dw1;
    QString is_last_cx_col;
};
