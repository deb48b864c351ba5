#pragma once

#include "quillon/sheets/list/list_layout.h"

#include <QHash>
#include <QStringList>

// The stored layout of a document's lines. Beyond a list's, it names the columns that take auxiliary values
// and gives columns formulas, each worked out by a hidden computed field "cmp_<column>".
class LineLayout : public ListLayout
{
public:
    explicit LineLayout(RowStore &lines) : ListLayout(lines), m_lines(lines) {}

    // Without stored rows, or when they cannot be read, everything stays as it is.
    Loaded load(int kind);
    const QStringList &auxiliaryColumns() const { return m_auxiliaryColumns; }
    bool hasFormula(const QString &column) const { return m_formulaColumns.contains(column); }
    // Stored formulas that reach their own column are left out by load(), which would leave the column
    // empty; these are their loops, as "金额 → 金额".
    const QStringList &refusedLoops() const { return m_refusedLoops; }

    // Replaces a field of the same name. False when the expression is refused.
    bool addHiddenField(const QString &name, const QString &expression);
    // Writes the results of the formulas into their columns, each after those of the columns that it
    // reads. Whole-number and time columns take none.
    void applyFormulas(int row);
    // A formula's result that its column cannot take, which the column then does not hold: the save must not
    // go on as if it did.
    struct Misfit {
        int row = 0;
        QString column;
        QString refusal; // as column_values::refusal() gives it, or "算不出结果（除数为零）"
        bool isTooLarge = false;
    };
    // The first row, and in it the first column from the left, whose formula gives a value that the column
    // cannot take, or gives none on a line to be saved that has all the values it reads; row 0 when there
    // is none.
    Misfit firstMisfit() const;

private:
    QStringList formulasOnLoops();
    void takeRow(int row, const QStringList &refused);
    void orderFormulas();
    std::optional<QString> whyNoResult(int row, const QString &column) const;

    RowStore &m_lines;
    QStringList m_auxiliaryColumns;
    QStringList m_formulaColumns; // from left to right
    QStringList m_appliedOrder;
    QHash<QString, QStringList> m_formulaInputs; // the columns that each formula reads
    QStringList m_refusedLoops;
};
