#pragma once

#include "quillon/sheets/edit/w_edit_base1.h"

// The older edit dialog that knows the numbering rule of its records. The descendant names their table in
// is_max_tbl before the window opens; opening reads that table's rule into the three variables below, for
// the descendant to form its codes with.
class w_edit_base_old : public w_edit_base1
{
    Q_OBJECT

public:
    QString is_bmgz;       // the rule's code
    QString is_first_char; // what every code begins with
    qint64 il_no_len = 0;  // the digits of the serial

protected:
    void opened() override;
};
