#pragma once

#include "quillon/sheets/list/list_layout.h"

#include <QHash>
#include <QStringList>
#include <functional>

// The stored layout of a document's lines. Beyond a list's, it names the columns that take auxiliary values
// and gives columns formulas, each worked out by a hidden computed field "cmp_<column>".
class LineLayout : public ListLayout
{
public:
    explicit LineLayout(RowStore &lines) : ListLayout(lines), m_lines(lines) {}

    // Without stored rows, or when they cannot be read, everything stays as it is.
    Loaded load(int kind);
    // No layout has been read, and the last try failed: the formulas of the lines are not known.
    bool isUnread() const { return m_isUnread; }
    // Whether the columns and formulas stored for the kind now differ from those that load() read, as
    // another window or another copy of the program may have changed them since; nothing when they cannot
    // be read. They are read in the open transaction, without a lock.
    std::optional<bool> storedFormulasChanged(int kind) const;
    const QStringList &auxiliaryColumns() const { return m_auxiliaryColumns; }
    // The layout gives the column a formula, which fills it: it is not typed, even where the formula is
    // set aside.
    bool hasFormula(const QString &column) const { return m_computedColumns.contains(column); }
    // Some formula applied reads the column, so that a change to it changes a result.
    bool isRead(const QString &column) const;
    // A stored formula that load() could not use: it does not compile, names a column that the lines lack,
    // or reaches its own column. Its column takes no result, and no line to be saved passes with it.
    struct SetAside {
        QString column;
        QString caption;
        QString why; // in the words of the formula's dialog
    };
    const QList<SetAside> &setAside() const { return m_setAside; }

    // Which lines the document keeps when it is saved; by default those that have been touched. The
    // formulas see these lines alone: rowcount(), getrow() and every function over the lines count them.
    void setKeptLines(std::function<bool(int row)> kept) { m_kept = std::move(kept); }

    // Replaces a field of the same name. False when the expression is refused.
    bool addHiddenField(const QString &name, const QString &expression);
    // Writes the results of the formulas into their columns on every line that holds anything typed, each
    // formula after those of the columns that it reads. A formula may read the other lines, so a change to
    // one line can change them all. Whole-number and time columns take none.
    void applyFormulas();
    // A formula's result that its column cannot take, which the column then does not hold, a formula set
    // aside, or formulas not known: the save must not go on as if the column held what the formula gives.
    struct Misfit {
        enum class Kind { Refused, TooLarge, SetAside, Unread };
        int row = 0;
        QString column; // empty for Unread
        QString refusal; // as column_values::refusal() gives it, "算不出结果（除数为零）", or SetAside::why
        Kind kind = Kind::Refused;
    };
    // The first row, and in it the first column from the left, whose formula gives a value that the column
    // cannot take, gives none on a line to be saved that has all the values it reads, or is set aside on a
    // line to be saved; the first line to be saved while the layout is unread; row 0 when there is none.
    Misfit firstMisfit() const;

private:
    QHash<QString, QString> formulasOnLoops();
    void takeRow(int row, const QHash<QString, QString> &loops);
    void orderFormulas();
    std::optional<QString> whyNoResult(int row, const QString &column) const;
    const Expression *formulaOf(const QString &column) const;
    const SetAside *setAsideOf(const QString &column) const;

    bool isKept(int row) const;

    RowStore &m_lines;
    std::function<bool(int row)> m_kept;
    QStringList m_auxiliaryColumns;
    QStringList m_computedColumns; // from left to right, with a formula applied or set aside
    QStringList m_formulaColumns;  // from left to right, with a formula applied
    QStringList m_appliedOrder;
    QHash<QString, QStringList> m_formulaInputs; // the columns that each formula reads
    // A formula as load() compiled it, with the number of each column that it reads then.
    struct Compiled {
        QString text;
        Expression expression;
        QList<std::pair<QString, int>> reads;
    };
    QHash<QString, Compiled> m_compiled;
    QList<SetAside> m_setAside;
    bool m_hasBeenRead = false;
    bool m_isUnread = false; // tried, and never read
    // What applyFormulas() found on each line, by column, while the lines stay as it left them, and
    // whether the column took it.
    struct Results {
        std::vector<Value> values;
        std::vector<bool> accepted;
    };
    QHash<QString, Results> m_results;
    quint64 m_resultsRevision = 0;
};
