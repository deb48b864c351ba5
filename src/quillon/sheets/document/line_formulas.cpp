#include "quillon/sheets/document/line_formulas.h"

#include <QHash>

namespace line_formulas {
namespace {

// Knows the columns by name and keeps those that a formula reads; it holds no rows.
class ColumnNames : public ExpressionSource
{
public:
    explicit ColumnNames(const QStringList &columns) : m_columns(columns) {}

    std::optional<int> findField(const QString &name) const override
    {
        const qsizetype index = name.startsWith('#') ? name.mid(1).toInt() - 1 : m_columns.indexOf(name);
        if (index < 0 || index >= m_columns.size())
            return std::nullopt;
        if (!read.contains(m_columns[index]))
            read << m_columns[index];
        return int(index);
    }
    Value field(int, int) const override { return {}; }
    int rowCount() const override { return 0; }
    quint64 revision() const override { return 0; }

    mutable QStringList read;

private:
    const QStringList &m_columns;
};

} // namespace

std::optional<Expression> compile(const QString &text, const QStringList &columns, QStringList *read,
                                  Expression::Error *error)
{
    QStringList lower;
    for (const QString &column : columns)
        lower << column.toLower();
    const ColumnNames names(lower);
    std::optional<Expression> compiled = Expression::compile(text, names, {}, error);
    if (compiled && read)
        *read << names.read;
    return compiled;
}

std::optional<Loop> firstLoop(const QList<Formula> &columns)
{
    QStringList names;
    for (const Formula &column : columns)
        names << column.column.toLower();
    // Which columns each formula reads, by their index; a column named twice is the later one.
    QList<QList<qsizetype>> reads(columns.size());
    for (qsizetype index = 0; index < columns.size(); ++index) {
        QStringList read;
        if (!columns[index].text.trimmed().isEmpty())
            compile(columns[index].text, names, &read);
        for (const QString &column : std::as_const(read))
            reads[index] << names.lastIndexOf(column);
    }
    // The shortest way back, found breadth first, is the loop that is easiest to read.
    for (qsizetype start = 0; start < columns.size(); ++start) {
        QHash<qsizetype, qsizetype> cameFrom;
        QList<qsizetype> next{start};
        for (qsizetype at = 0; at < next.size(); ++at) {
            for (const qsizetype reached : std::as_const(reads[next[at]])) {
                if (reached == start) {
                    QStringList captions{columns[start].caption};
                    for (qsizetype step = next[at]; step != start; step = cameFrom[step])
                        captions.insert(1, columns[step].caption);
                    captions << columns[start].caption;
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

} // namespace line_formulas
