#pragma once

#include "platform/db/commit_outcome.h"

#include <QStringList>

#include <optional>

class RowStore;

// The parameter of w_fz_lb.
struct s_fz {
    qint64 bill_xh = 0;
    QString col_en;
};

// The texts that fz_tbl remembers for a column, to be offered again. `keys` names the list of each column.
namespace auxiliary_values {

constexpr int longest = 200; // characters of a value or its memory code

// Stores a value with its memory code, unless the list holds it or it is blank, and commits.
CommitOutcome add(const QString &key, const QString &value);
CommitOutcome remove(const QString &key, const QString &value);
// Adds the values of a row's columns: 1, or -1 when one failed, which does not stop the others. They
// are bookkeeping: one whose commit is not known yet is found out quietly.
int addRow(const RowStore &grid, int row, const QStringList &columns, const QStringList &keys);
// Retrieves the columns' drop-down lists, each with its key. Always 1.
int fillDropDowns(RowStore &grid, const QStringList &columns, const QStringList &keys);
// Lets the user choose in w_fz_lb; nothing when no value, or a blank one, was chosen.
std::optional<QString> pick(const s_fz &list);

} // namespace auxiliary_values
