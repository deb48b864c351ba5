#pragma once

#include "quillon/frame/w_center.h"
#include "quillon/sheets/conditions/s_cx_base.h"

class Button;
class DataView;

// The query dialog. Opened with an s_cx_base, it lets the user fill in those conditions and closes with their
// SQL, with " " when none is filled in, or with nothing when cancelled. Unless it is cancelled, the opener's
// lists keep the values.
class w_query_base : public w_center
{
    Q_OBJECT

public:
    w_query_base() : w_query_base(" ") {}

    // Copies of the opener's lists. One without rows is hidden.
    DataView *dw_date;
    DataView *dw_more;
    DataView *dw_item;
    DataView *dw_yesno;
    DataView *dw_num;

protected:
    explicit w_query_base(QString allRows);

    void opened() override;

private:
    struct Section {
        DataView *view;
        RowStore *source;
    };

    QList<Section> sections() const;
    DataView *addList();
    void offerValues();
    void copyLists();
    void arrange();
    void clearValues();
    void accept();

    QString m_allRows;
    s_cx_base m_lists;
    QList<Button *> m_buttons;
};
