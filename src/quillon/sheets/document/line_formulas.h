#pragma once

#include "platform/expr/expression.h"

#include <QStringList>

class RowStore;

// The formulas of a document's line columns, which fill each column from the others. A formula names the
// line's columns as every expression over the lines does: by name, or as "#n" by their number in the
// lines' definition. A formula that reaches its own column, at once or through other formulas, would read
// the value that it is about to write.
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
    QString refusal() const { return "计算公式不能用到它自己的列：" + text(); }
};

// What is wrong with a formula that does not compile, in the words that its dialog and the lines use.
QString mistake(const QString &text, const Expression::Error &error);

// Compiles a formula over the lines' columns; anything else that the lines know, such as a computed field,
// is no column to it. The names of the columns that it reads are added to `read`, in lower case.
std::optional<Expression> compile(const QString &text, const RowStore &lines, QStringList *read = nullptr,
                                  Expression::Error *error = nullptr);

// Of the formulas, in their order. Formulas that do not compile read nothing.
std::optional<Loop> firstLoop(const QList<Formula> &formulas, const RowStore &lines);

// "#8" for the lines' eighth column; empty for a name that is no column of theirs.
QString numberOf(const QString &column, const RowStore &lines);

} // namespace line_formulas
