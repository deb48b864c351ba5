#pragma once

#include "quillon/frame/w_center.h"
#include "quillon/sheets/lookup/auxiliary_values.h"

class LineEdit;
class dw_keysearch;

// Chooses one of a column's auxiliary values, and keeps their list. It is opened with an s_fz and closes
// with the value.
class w_fz_lb : public w_center
{
    Q_OBJECT

public:
    w_fz_lb();

    void ue_postopen() override;

    LineEdit *const sle_1;
    dw_keysearch *const dw_1;

private:
    bool stepThroughList(const KeyPress &press);
    void narrow();
    void reload();
    void choose();
    void addValue();
    void added(const QString &value);
    void deleteValue();

    s_fz m_list;
};
