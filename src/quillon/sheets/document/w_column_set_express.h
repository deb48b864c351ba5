#pragma once

#include "quillon/sheets/document/line_formulas.h"
#include "quillon/sheets/list/w_column_set.h"

// Edits the stored layout of a document's lines, and the formulas that fill their columns.
class w_column_set_express : public w_column_set
{
    Q_OBJECT

public:
    w_column_set_express();

protected:
    bool check() override;
    void arrange() override;

private:
    QList<line_formulas::Formula> lineColumns() const;
};
