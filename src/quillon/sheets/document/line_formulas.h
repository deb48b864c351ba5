#pragma once

#include "platform/expr/expression.h"

#include <QStringList>

// The formulas of a document's line columns, which fill each column from the others. A formula that reaches
// its own column, at once or through other formulas, would read the value that it is about to write.
namespace line_formulas {

struct Formula {
    QString column;  // its name
    QString caption; // what the user calls it
    QString text;    // empty for a column without a formula
};

struct Loop {
    qsizetype column = -1; // the first column, in the order given, whose formula reaches back to it
    QStringList captions;  // from that column through the others back to it: 金额 → 折扣 → 金额
    QString text() const { return captions.join(" → "); }
};

// Compiles a formula over the names of the line's columns, "#n" counting in the same order. The names of
// the columns that it reads are added to `read`.
std::optional<Expression> compile(const QString &text, const QStringList &columns,
                                  QStringList *read = nullptr, Expression::Error *error = nullptr);

// Of the line's columns, in their order. Formulas that do not compile read nothing.
std::optional<Loop> firstLoop(const QList<Formula> &columns);

} // namespace line_formulas
