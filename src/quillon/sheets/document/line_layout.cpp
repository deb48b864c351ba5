#include "quillon/sheets/document/line_layout.h"

#include "platform/data/column_values.h"
#include "platform/data/row_store.h"
#include "platform/db/transaction.h"
#include "quillon/sheets/document/line_formulas.h"
#include "quillon/sheets/lookup/column_tags.h"
#include "quillon/util/string_functions.h"

#include <algorithm>

namespace {

QString formulaField(const QString &column)
{
    return "cmp_" + column;
}

bool takesResult(const Column &column)
{
    return column.type != ColumnType::Long && column.type != ColumnType::Time;
}

// The lines that the save keeps, as the formulas see them, numbered from 1 among themselves.
class KeptLines final : public ExpressionSource
{
public:
    KeptLines(const ExpressionSource &lines, std::vector<int> rows) : m_lines(lines), m_rows(std::move(rows))
    {}

    std::optional<int> findField(const QString &name) const override { return m_lines.findField(name); }
    Value field(int handle, int row) const override { return m_lines.field(handle, line(row)); }
    std::optional<QStringView> textField(int handle, int row) const override
    {
        return m_lines.textField(handle, line(row));
    }
    Value displayValue(int handle, int row) const override { return m_lines.displayValue(handle, line(row)); }
    Value objectProperty(const QString &object, const QString &property) const override
    {
        return m_lines.objectProperty(object, property);
    }
    int rowCount() const override { return int(m_rows.size()); }
    int currentRow() const override
    {
        const auto found = std::ranges::find(m_rows, m_lines.currentRow());
        return found == m_rows.end() ? 0 : int(found - m_rows.begin()) + 1;
    }
    RowSpan span(Range, int, int) const override { return {1, rowCount()}; }
    // Its own, so that no sum worked out over other lines is taken for one over these.
    quint64 revision() const override { return m_revision; }

private:
    int line(int row) const { return row >= 1 && size_t(row) <= m_rows.size() ? m_rows[size_t(row - 1)] : 0; }

    const ExpressionSource &m_lines;
    std::vector<int> m_rows;
    const quint64 m_revision = ++made;
    static inline quint64 made = 0;
};

} // namespace

ListLayout::Loaded LineLayout::load(int kind)
{
    const Loaded loaded = ListLayout::load(kind);
    m_hasBeenRead = m_hasBeenRead || loaded != Loaded::Failed;
    m_isUnread = !m_hasBeenRead;
    if (loaded != Loaded::Applied)
        return loaded;
    for (const QString &column : std::exchange(m_formulaColumns, {}))
        m_lines.removeObject(formulaField(column));
    m_auxiliaryColumns.clear();
    m_computedColumns.clear();
    m_formulaInputs.clear();
    m_compiled.clear();
    m_appliedOrder.clear();
    m_setAside.clear();
    m_results.clear();
    const QHash<QString, QString> loops = formulasOnLoops();
    for (int row = 1; row <= rows().rowCount(); ++row)
        takeRow(row, loops);
    orderFormulas();
    return loaded;
}

namespace {

// What of a kind's stored rows the lines are worked out by: the columns shown, their auxiliary values and
// their formulas, in this order. Places and widths are not, so that a column dragged wider in another window
// is no change.
constexpr const char *formulaFields[] = {"col_en", "col_cn", "database_flag", "dddw_flag", "dddw_disp"};

QString fingerprint(const QStringList &fields)
{
    return fields.join(QChar(0));
}

QStringList formulaRows(const RowStore &rows)
{
    QStringList found;
    for (int row = 1; row <= rows.rowCount(); ++row) {
        if (f_str_isnull(rows.item(row, "col_cn")))
            continue;
        QStringList fields;
        for (const char *column : formulaFields)
            fields << rows.item(row, column).toText();
        found << fingerprint(fields);
    }
    found.sort();
    return found;
}

} // namespace

// Read in the transaction of the save that asks, without a lock: a lock held by every save of a kind until
// its commit would make the saves of several clerks wait on one another and deadlock with what else they
// lock. A change committed in the moment between this read and the save's commit reaches the note at its next
// save.
std::optional<bool> LineLayout::storedFormulasChanged(int kind) const
{
    Transaction *db = rows().transaction();
    const std::optional<QList<ValueList>> stored =
        db ? db->selectAll(
                 QString("select %1 from columnset_tbl where bill_xh = ?")
                     .arg(QStringList(std::begin(formulaFields), std::end(formulaFields)).join(", ")),
                 {kind})
           : std::nullopt;
    if (!stored)
        return std::nullopt;
    QStringList found;
    for (const ValueList &row : *stored) {
        if (f_str_isnull(row.value(1)))
            continue;
        QStringList fields;
        for (const Value &field : row)
            fields << field.toText();
        found << fingerprint(fields);
    }
    found.sort();
    return found != formulaRows(rows());
}

// Layouts stored before formulas were checked for loops, or written elsewhere, may hold one. Gives the
// columns whose formulas are left out, each with its loop.
QHash<QString, QString> LineLayout::formulasOnLoops()
{
    QList<line_formulas::Formula> columns;
    for (int row = 1; row <= rows().rowCount(); ++row) {
        const QString column = rows().text(row, "col_en");
        const QString caption = rows().text(row, "col_cn");
        const bool applied =
            !f_str_isnull(caption) && m_lines.column(column) && rows().integer(row, "dddw_flag") == 1;
        columns.push_back({column, caption, applied ? rows().text(row, "dddw_disp") : QString()});
    }
    QHash<QString, QString> refused;
    while (const std::optional<line_formulas::Loop> loop = line_formulas::firstLoop(columns, m_lines)) {
        refused.insert(columns[loop->column].column, loop->refusal());
        columns[loop->column].text.clear();
    }
    return refused;
}

void LineLayout::takeRow(int row, const QHash<QString, QString> &loops)
{
    const QString column = rows().text(row, "col_en");
    if (f_str_isnull(rows().item(row, "col_cn")) || !m_lines.column(column))
        return;
    if (rows().integer(row, "database_flag") == 1) {
        m_auxiliaryColumns << column;
        if (Element &element = m_lines.modify(column); column_tags::isUntagged(element.tag))
            element.tag = "1";
    }
    // Read as the formula's dialog and its loop check read it, which the hidden field then does too.
    const QString formula = rows().text(row, "dddw_disp");
    if (rows().integer(row, "dddw_flag") != 1 || f_str_isnull(formula))
        return;
    m_computedColumns << column;
    QStringList inputs;
    Expression::Error error;
    QString why = loops.value(column);
    std::optional<Expression> compiled;
    if (why.isEmpty() && !(compiled = line_formulas::compile(formula, m_lines, &inputs, &error)))
        why = line_formulas::mistake(formula, error);
    if (why.isEmpty() && !addHiddenField(formulaField(column), formula))
        why = "计算公式有误";
    if (!why.isEmpty()) {
        m_setAside.push_back({column, rows().text(row, "col_cn"), why});
        return;
    }
    m_formulaColumns << column;
    m_formulaInputs.insert(column, inputs);
    Compiled &held = m_compiled[column];
    held = {formula, std::move(*compiled), {}};
    for (const QString &input : std::as_const(inputs))
        held.reads.push_back({input, m_lines.columnNumber(input)});
}

bool LineLayout::isRead(const QString &column) const
{
    return std::ranges::any_of(m_formulaColumns, [&](const QString &formula) {
        return m_formulaInputs.value(formula).contains(column, Qt::CaseInsensitive);
    });
}

// A formula compiled over the lines' columns names them by their numbers, as the hidden field's own
// compilation does, so the one that load() compiled stands for it while the field holds its text and each
// column that it reads keeps its number.
const Expression *LineLayout::formulaOf(const QString &column) const
{
    const Element *field = m_lines.object(formulaField(column));
    if (!field)
        return nullptr;
    const auto held = m_compiled.constFind(column);
    if (held != m_compiled.cend() && held->text == field->expression &&
        std::ranges::all_of(
            held->reads, [&](const auto &read) { return m_lines.columnNumber(read.first) == read.second; }))
        return &held->expression;
    return m_lines.compiled(field->expression);
}

// A formula comes after those of the columns that it reads, so that one pass leaves every line as the
// next pass would: what the screen shows is what the save stores.
void LineLayout::orderFormulas()
{
    QStringList ordered;
    QStringList pending = m_formulaColumns;
    while (!pending.isEmpty()) {
        const qsizetype before = pending.size();
        for (qsizetype at = 0; at < pending.size();) {
            const QStringList &inputs = m_formulaInputs[pending[at]];
            const bool ready = std::ranges::none_of(inputs, [&](const QString &input) {
                return std::ranges::any_of(pending, [&](const QString &column) {
                    return column != pending[at] && column.compare(input, Qt::CaseInsensitive) == 0;
                });
            });
            if (ready)
                ordered << pending.takeAt(at);
            else
                ++at;
        }
        if (pending.size() == before) { // only a loop is left, which load() has refused already
            ordered << pending;
            break;
        }
    }
    m_appliedOrder = ordered;
}

bool LineLayout::addHiddenField(const QString &name, const QString &expression)
{
    m_results.clear();
    m_lines.removeObject(name);
    return !expression.isEmpty() &&
           m_lines.addObject(
               {.kind = Element::Kind::Computed, .name = name, .visible = false, .expression = expression});
}

bool LineLayout::isKept(int row) const
{
    return m_kept ? m_kept(row) : m_lines.rowState(row) != RowState::New;
}

void LineLayout::applyFormulas()
{
    const int lines = m_lines.rowCount();
    // The columns with formulas stay those that load() found, so their results are filled anew in place.
    m_resultsRevision = 0;
    std::vector<int> kept;
    for (int row = 1; row <= lines; ++row) {
        if (isKept(row))
            kept.push_back(row);
    }
    for (const QString &column : std::as_const(m_appliedOrder)) {
        const Column &target = *m_lines.column(column);
        if (!takesResult(target))
            continue;
        const int number = m_lines.columnNumber(column);
        // No formula reads its own column, so each line's result can be had before any is written: the
        // lines are read as they stood, and a sum over them is worked out once. A line that the save drops
        // is no line to them, and takes no result.
        Results &results = m_results[column];
        results.values.assign(size_t(lines), {});
        results.accepted.assign(size_t(lines), false);
        const Expression *formula = formulaOf(column);
        const KeptLines keptLines(m_lines.source(), kept);
        for (size_t at = 0; formula && at < kept.size(); ++at)
            results.values[size_t(kept[at] - 1)] = formula->evaluate(keptLines, int(at + 1));
        for (int row = 1; row <= lines; ++row) {
            if (m_lines.rowState(row) == RowState::New)
                continue;
            const Value &result = results.values[size_t(row - 1)];
            // A result that the column cannot hold must not leave the result before it standing. One
            // that the line holds already is not set again.
            const Value held = m_lines.item(row, number);
            const std::optional<Value> taken =
                held == result ? column_values::accepted(target, result) : std::nullopt;
            const bool isHeld = taken && *taken == held;
            results.accepted[size_t(row - 1)] = isHeld || m_lines.setItem(row, number, result);
            if (!results.accepted[size_t(row - 1)])
                m_lines.setItem(row, number, {});
        }
    }
    // A formula reads only the columns of those before it, which are written by now.
    m_resultsRevision = m_lines.revision();
}

// Where applyFormulas() has just set a line's results, whether the column took each is known already.
LineLayout::Misfit LineLayout::firstMisfit() const
{
    struct Checked {
        const QString &column;
        const Column &target;
        const SetAside *unused;
        const Results *known;
    };
    std::vector<Checked> checked;
    const bool fresh = m_resultsRevision == m_lines.revision();
    for (const QString &column : m_computedColumns) {
        const Column &target = *m_lines.column(column);
        if (!takesResult(target))
            continue;
        const auto known = fresh ? m_results.constFind(column) : m_results.cend();
        checked.push_back(
            {column, target, setAsideOf(column), known == m_results.cend() ? nullptr : &*known});
    }
    for (int row = 1; row <= m_lines.rowCount(); ++row) {
        const RowState state = m_lines.rowState(row);
        const bool isSaved = isChanged(state);
        if (isSaved && m_isUnread)
            return {row, {}, {}, Misfit::Kind::Unread};
        for (const Checked &next : checked) {
            if (next.unused) {
                if (isSaved)
                    return {row, next.column, next.unused->why, Misfit::Kind::SetAside};
                continue;
            }
            const bool isKnown =
                next.known && state != RowState::New && size_t(row) <= next.known->values.size();
            const Value result =
                isKnown ? next.known->values[size_t(row - 1)] : m_lines.item(row, formulaField(next.column));
            const std::optional<QString> refusal = isKnown && next.known->accepted[size_t(row - 1)]
                                                       ? std::nullopt
                                                       : column_values::refusal(next.target, result);
            if (refusal)
                return {row, next.column, *refusal,
                        column_values::fits(next.target, result) ? Misfit::Kind::Refused
                                                                 : Misfit::Kind::TooLarge};
            if (result.isNull() && isSaved)
                if (const std::optional<QString> why = whyNoResult(row, next.column))
                    return {row, next.column, "算不出结果" + *why};
        }
    }
    return {};
}

const LineLayout::SetAside *LineLayout::setAsideOf(const QString &column) const
{
    const auto found = std::ranges::find(m_setAside, column, &SetAside::column);
    return found == m_setAside.end() ? nullptr : &*found;
}

// Where the line has every value that the formula reads, its empty result is a mistake of the formula's,
// such as a division by zero, and not a line that is still to be filled.
std::optional<QString> LineLayout::whyNoResult(int row, const QString &column) const
{
    for (const QString &input : m_formulaInputs[column]) {
        if (m_lines.item(row, input).isNull())
            return std::nullopt;
    }
    const Expression *formula = formulaOf(column);
    QString fault;
    if (formula)
        formula->evaluate(m_lines.source(), row, fault);
    return fault.isEmpty() ? QString() : "（" + fault + "）";
}
