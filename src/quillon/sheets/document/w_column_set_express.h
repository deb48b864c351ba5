#pragma once

#include "platform/data/row_store.h"
#include "quillon/sheets/document/line_formulas.h"
#include "quillon/sheets/list/w_column_set.h"

// Edits the stored layout of a document's lines, and the formulas that fill their columns. It is opened
// with the kind and the lines, as Parcel::of<const RowStore *>(kind, lines), and shows the number by which
// a formula may name each column.
class w_column_set_express : public w_column_set
{
    Q_OBJECT

public:
    w_column_set_express();

protected:
    void opened() override;
    bool check() override;
    void arrange() override;

private:
    QList<line_formulas::Formula> lineColumns() const;
    struct Mistake {
        int row = 0;
        QString text;
    };
    // The first formula that does not compile, or else the first that reaches its own column.
    std::optional<Mistake> firstMistake() const;

    // Those of the document window, by which the formulas are read; opened without them, it knows no
    // column and takes no formula.
    const RowStore *m_lines = &m_noLines;
    RowStore m_noLines;
};
