#include "quillon/sheets/document/line_layout.h"

#include "platform/data/column_values.h"
#include "platform/data/row_store.h"
#include "quillon/sheets/document/line_formulas.h"
#include "quillon/sheets/lookup/column_tags.h"
#include "quillon/util/string_functions.h"

namespace {

QString formulaField(const QString &column)
{
    return "cmp_" + column;
}

bool takesResult(const Column &column)
{
    return column.type != ColumnType::Long && column.type != ColumnType::Time;
}

} // namespace

ListLayout::Loaded LineLayout::load(int kind)
{
    const Loaded loaded = ListLayout::load(kind);
    if (loaded != Loaded::Applied)
        return loaded;
    for (const QString &column : std::exchange(m_formulaColumns, {}))
        m_lines.removeObject(formulaField(column));
    m_auxiliaryColumns.clear();
    const QStringList refused = formulasOnLoops();
    for (int row = 1; row <= rows().rowCount(); ++row)
        takeRow(row, refused);
    return loaded;
}

// Layouts stored before formulas were checked for loops, or written elsewhere, may hold one.
QStringList LineLayout::formulasOnLoops()
{
    QList<line_formulas::Formula> columns;
    for (int row = 1; row <= rows().rowCount(); ++row) {
        const QString column = rows().text(row, "col_en");
        const QString caption = rows().text(row, "col_cn");
        const bool applied =
            !f_str_isnull(caption) && m_lines.column(column) && rows().integer(row, "dddw_flag") == 1;
        columns.push_back({column, caption, applied ? rows().text(row, "dddw_disp") : QString()});
    }
    m_refusedLoops.clear();
    QStringList refused;
    while (const std::optional<line_formulas::Loop> loop = line_formulas::firstLoop(columns)) {
        m_refusedLoops << loop->text();
        refused << columns[loop->column].column;
        columns[loop->column].text.clear();
    }
    return refused;
}

void LineLayout::takeRow(int row, const QStringList &refused)
{
    const QString column = rows().text(row, "col_en");
    if (f_str_isnull(rows().item(row, "col_cn")) || !m_lines.column(column))
        return;
    if (rows().integer(row, "database_flag") == 1) {
        m_auxiliaryColumns << column;
        if (Element &element = m_lines.modify(column); column_tags::isUntagged(element.tag))
            element.tag = "1";
    }
    if (rows().integer(row, "dddw_flag") == 1 && !refused.contains(column) &&
        addHiddenField(formulaField(column), rows().text(row, "dddw_disp")))
        m_formulaColumns << column;
}

bool LineLayout::addHiddenField(const QString &name, const QString &expression)
{
    m_lines.removeObject(name);
    return !expression.isEmpty() &&
           m_lines.addObject(
               {.kind = Element::Kind::Computed, .name = name, .visible = false, .expression = expression});
}

void LineLayout::applyFormulas(int row)
{
    for (const QString &column : std::as_const(m_formulaColumns)) {
        if (!takesResult(*m_lines.column(column)))
            continue;
        // A result that the column cannot hold must not leave the result before it standing.
        if (!m_lines.setItem(row, column, m_lines.item(row, formulaField(column))))
            m_lines.setItem(row, column, {});
    }
}

LineLayout::Misfit LineLayout::firstMisfit() const
{
    for (int row = 1; row <= m_lines.rowCount(); ++row) {
        for (const QString &column : m_formulaColumns) {
            const Column &target = *m_lines.column(column);
            if (!takesResult(target))
                continue;
            const Value result = m_lines.item(row, formulaField(column));
            if (const std::optional<QString> refusal = column_values::refusal(target, result))
                return {row, column, *refusal, !column_values::fits(target, result)};
        }
    }
    return {};
}
