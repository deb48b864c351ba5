#pragma once

#include "platform/ui/data_view.h"

#include <QPointer>

// The query panel: condition slots and a date range over a target list, laid out from the list's query
// markup or from its retrieval arguments. Enter or the panel's button then either narrows the list's SELECT
// and asks the host, through the host's event ue_find, to retrieve it, or retrieves the list itself with the
// typed values as its arguments. Either way is_where tells the condition in words.
class pub_uo_query : public DataView
{
    Q_OBJECT

public:
    explicit pub_uo_query(QWidget *parent);

    // Points the panel at its target and lays it out in the mode that wf_setquery() chose. A target
    // without a definition is refused with a message, one without a SELECT silently.
    void wf_ini(DataView &adw_dw);
    // The mode counts from the next wf_ini() on and for every query; the period when a date range is next
    // laid out. True: narrow the SELECT; false: retrieve with the typed values.
    void wf_setquery(bool ab_query, const QString &as_querydate);
    void wf_setdate(const QString &as_type); // puts a period into the date range
    void wf_setdate();                       // puts the stored period into datefw and the range
    // Empties the slots that are not protected and sets the date range to this month.
    void wf_reset();
    void wf_query(DataView &adw_dw);
    void wf_query_retrieve(DataView &adw_dw);
    // 1 when every value keeps the rules of its tags, 0 for a panel without rows or columns, and -1 with
    // the cursor on the first value that breaks one. The messages of a broken rule need v_msg.
    int of_checkdwvalid(bool v_msg);
    // Where a cell of the panel lies, in layout units within the control as now scrolled.
    QRect wf_position(const QString &column, int row) const;
    // A day picked for the current column, as yyyy-mm-dd: a date column takes it in its row 1 and keeps
    // the cursor; an empty text only puts the cursor back; another column changes nothing. F4, Alt+Down
    // or a double click in a date column drops a calendar down, whose day comes here.
    long ue_draw(const QString &picked);

    QString is_where; // the last query's condition in words

    // What the last layout found. Slots and date entries count from 1 here; the lists from 0.
    bool ib_query = true;
    QString is_querydate = "今天";
    int il_argumentcount = 0;
    int il_date = 0;
    int il_btime = 0;
    int il_etime = 0;
    QStringList is_name;    // the caption of each slot
    QStringList is_col;     // what a slot filters on, or the name of its retrieval argument
    QStringList is_default; // with the date keywords replaced
    QStringList is_date;    // the date column that the range filters on, or the date arguments
    QString is_datename;
    QString is_sql;
    QPointer<DataView> idw_dw;

protected:
    bool key(const KeyPress &press) override;
    void doubleClicked(const Hit &hit) override;
    bool enter() override;
    void buttonClicked(const Hit &hit) override;
    ItemAnswer itemChanged(int row, const QString &column, const QString &text) override;
    void itemFocusChanged(int row, const QString &column) override;
    void mouseMoved(const Hit &hit) override;
    bool event(QEvent *event) override;

private:
    void wf_dwset(const DataView &adw_dw);
    void wf_dwset_retrieve(const DataView &adw_dw);
    void wf_seteditstyle(const QString &as_style, const QString &as_col, const QString &as_valuecol,
                         const DataView &adw_dw);

    // What both layouts share.
    void startLayout();
    void setUpSlots(const DataView &target, const QStringList &targetColumns, bool withTimes);
    void finishLayout(int shownEntries, int bvis, bool withDateRange);
    QString valueColumn(int slot) const;
    QString dateCaption(const DataView &target) const;
    void runQuery();
    void ue_postfocus(const QString &column);
    void showCellTip(const Hit &hit);
    bool isDateColumn(const QString &column) const;
    bool dropCalendar(const QString &column); // false for a column that is no date

    QString is_colname; // the cell last under the pointer
    int il_row = 0;
    QString is_oldcol; // whose label shows the cursor
    QString m_dateLabelColumn;
    int m_tipTool = 0;
};
