#pragma once

#include "platform/files/sheet_cell.h"

#include <map>

// Formulas that a writer stored without their results, as some scripting libraries write workbooks. They
// are worked out here as a spreadsheet program shows them where they hold only what we read: numbers,
// texts, operators, cells and ranges of the same sheet and a few common functions. Xls and xlsx formulas
// are both read into the same tokens, so that they are worked out alike.
namespace files {

struct FormulaToken {
    enum class Kind {
        Number,
        Text,
        Boolean,
        Missing,
        Cell,
        Range,
        Brackets,
        Unary,
        Binary,
        Percent,
        Function,
        Unknown
    };

    Kind kind = Kind::Unknown;
    double number = 0; // also a boolean's value
    QString text;      // a text, an operator, a function's name, or what an unknown token is
    qint64 row = 0, column = 0, lastRow = 0, lastColumn = 0; // from 0
    int arguments = 0;
};
// In reverse Polish order, as a binary workbook stores it.
using Formula = QList<FormulaToken>;

// Of an xlsx cell's formula, without its "=". What it holds that we do not read is an Unknown token.
Formula parseFormula(const QString &text);
// As a spreadsheet's formula bar shows it, without its "=".
QString formulaText(const Formula &formula);

// The formulas of one sheet without stored results. They are worked out once the whole sheet is read,
// since a formula may name a cell further down or another such formula.
class PendingFormulas
{
public:
    void add(qint64 row, qint64 column, Formula formula, const CellFormat &format, const QString &text);
    // Sets each cell to its value, or refuses the first that cannot be worked out with its place and its
    // formula: never is such a cell read as empty.
    void place(RowCollector &rows, bool from1904);

private:
    struct Pending {
        Formula formula;
        CellFormat format;
        QString text;
    };
    std::map<std::pair<qint64, qint64>, Pending> m_cells;
};

} // namespace files
