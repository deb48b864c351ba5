#include "quillon/sheets/document/line_formulas.h"

#include "platform/data/row_store.h"

#include <QHash>

namespace line_formulas {
namespace {

// Knows the lines' columns as their own expressions do and keeps those that a formula reads; it holds no
// rows.
class LineColumns : public ExpressionSource
{
public:
    explicit LineColumns(const RowStore &lines) : m_lines(lines) {}

    std::optional<int> findField(const QString &name) const override
    {
        const int number = m_lines.expressionColumn(name);
        if (number < 1)
            return std::nullopt;
        const QString column = m_lines.column(number)->name.toLower();
        if (!read.contains(column))
            read << column;
        return number;
    }
    Value field(int, int) const override { return {}; }
    // A line's result is stored with it, and a line stands on no page until the note is printed.
    QString whyNoPages() const override { return "行的计算公式不能按页计算，存入的值不知道它打印在哪一页"; }
    int rowCount() const override { return 0; }
    quint64 revision() const override { return 0; }

    mutable QStringList read;

private:
    const RowStore &m_lines;
};

} // namespace

std::optional<Expression> compile(const QString &text, const RowStore &lines, QStringList *read,
                                  Expression::Error *error)
{
    const LineColumns columns(lines);
    std::optional<Expression> compiled = Expression::compile(text, columns, {}, error);
    if (compiled && read)
        *read << columns.read;
    return compiled;
}

QString mistake(const QString &text, const Expression::Error &error)
{
    return "计算公式有误：" + error.located(text);
}

std::optional<Loop> firstLoop(const QList<Formula> &formulas, const RowStore &lines)
{
    QStringList names;
    for (const Formula &formula : formulas)
        names << formula.column.toLower();
    // Which formulas each formula reads, by their index; a column named twice is the later one. A column
    // without a formula ends a way.
    QList<QList<qsizetype>> reads(formulas.size());
    for (qsizetype index = 0; index < formulas.size(); ++index) {
        QStringList read;
        if (!formulas[index].text.trimmed().isEmpty())
            compile(formulas[index].text, lines, &read);
        for (const QString &column : std::as_const(read)) {
            if (const qsizetype reached = names.lastIndexOf(column); reached >= 0)
                reads[index] << reached;
        }
    }
    // The shortest way back, found breadth first, is the loop that is easiest to read.
    for (qsizetype start = 0; start < formulas.size(); ++start) {
        QHash<qsizetype, qsizetype> cameFrom;
        QList<qsizetype> next{start};
        for (qsizetype at = 0; at < next.size(); ++at) {
            for (const qsizetype reached : std::as_const(reads[next[at]])) {
                if (reached == start) {
                    QStringList captions{formulas[start].caption};
                    for (qsizetype step = next[at]; step != start; step = cameFrom[step])
                        captions.insert(1, formulas[step].caption);
                    captions << formulas[start].caption;
                    return Loop{start, captions};
                }
                if (!cameFrom.contains(reached)) {
                    cameFrom.insert(reached, next[at]);
                    next << reached;
                }
            }
        }
    }
    return std::nullopt;
}

QString numberOf(const QString &column, const RowStore &lines)
{
    const int number = lines.columnNumber(column);
    return number > 0 ? QString("#%1").arg(number) : QString();
}

} // namespace line_formulas
