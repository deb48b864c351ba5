/*
 * Finds the numbers of documents and the codes of customers, vendors and products, and fills the
 * missing ones into a document's head. load() fetches the rule, propose() or proposeCode() fixes
 * how the number begins, and complete() draws with that beginning, so they belong in this order.
 * Each Codes keeps its series between draws until forgetRules() drops it.
 */
#include "quillon/sheets/document/document_numbering.h"

#include "context/context.h"
#include "platform/ui/data_view.h"
#include "quillon/sheets/numbering/numbering.h"
#include "quillon/util/string_functions.h"

bool DocumentNumbering::Codes::readSeries() const
{
    // A lookup that finds no series leaves this empty, so the next draw asks again.
    if (!series) {
        const QString category = f_str_isnull(is_default_lb) ? QString("000") : is_default_lb;
        series = numbering::itemSeries(is_tbl, is_lb_tbl, category);
    }
    return series.has_value();
}

std::optional<QString> DocumentNumbering::Codes::draw() const
{
    return readSeries() ? numbering::drawCode(is_tbl, series->prefix, series->length) : std::nullopt;
}

std::optional<QString> DocumentNumbering::Codes::drawUnused() const
{
    return readSeries() ? numbering::drawFreeCode(is_tbl, series->prefix, series->length) : std::nullopt;
}

std::optional<QStringList> DocumentNumbering::Codes::drawUnused(int count, const QString &column) const
{
    // An empty list means that nothing was wanted; nullopt means that the draw failed.
    if (count < 1)
        return QStringList();
    return readSeries() ? numbering::drawFreeCodes(is_tbl, series->prefix, series->length, count, column)
                        : std::nullopt;
}

bool DocumentNumbering::Codes::giveBack(const QStringList &drawn, qsizetype used) const
{
    // With 5 codes drawn and 3 used, the last two go back; with 5 used there is nothing to do.
    // Leftovers need the series that they were drawn from, so this has to come before
    // forgetRules().
    return used >= drawn.size() || (series && numbering::giveBack(is_tbl, series->prefix, drawn, used));
}

void DocumentNumbering::forgetRules() const
{
    for (const Codes *codes : {&customers, &vendors, &products})
        codes->series.reset();
}

DocumentNumbering::Loaded DocumentNumbering::load()
{
    const NumberingRuleLookup rule = NumberingRule::lookUp(is_max_tbl);
    if (rule.failure)
        return Loaded::Failed;
    // Without a stored rule the one held so far stays in force.
    m_rule = rule.rule.value_or(m_rule);
    return rule.rule ? Loaded::Ok : Loaded::NoRule;
}

QString DocumentNumbering::propose()
{
    if (m_rule.isTimestamp())
        return m_rule.timestampNumber();
    // Kept for drawNumber(), so that the final number begins as the proposed one did even if the
    // date has changed since.
    is_qzui = m_rule.datedPrefix();
    return is_qzui + f_get_max_no_new(is_max_tbl, is_qzui, m_rule.xh_len);
}

QString DocumentNumbering::proposeCode(const QString &category, int firstLevelLength)
{
    m_rule.qzui = m_rule.categoryPrefix(category, firstLevelLength);
    return m_rule.qzui + f_get_max_no_new(is_max_tbl, m_rule.qzui, m_rule.xh_len);
}

std::optional<QString> DocumentNumbering::drawNumber(const QString &numberColumn) const
{
    // propose() leaves is_qzui alone for timestamp rules, so their prefix is worked out here.
    return numbering::drawDocumentNumber(is_max_tbl, m_rule,
                                         m_rule.isTimestamp() ? m_rule.datedPrefix() : is_qzui, numberColumn);
}

// The column of the document table that the head writes its number into, where the head writes into that
// table: a number is free when no stored document has it there.
QString DocumentNumbering::numberColumnOf(const DataView &head, const QString &numberColumn) const
{
    const Column *column = head.column(numberColumn);
    if (!column || head.definition().updateTable.compare(is_max_tbl, Qt::CaseInsensitive) != 0)
        return {};
    // A qualified name loses its table: "a.b" becomes "b".
    return column->dbName.isEmpty() ? column->name : column->dbName.section('.', -1);
}

DocumentNumbering::Completion DocumentNumbering::complete(DataView &head, const QString &numberColumn) const
{
    const int row = head.currentRow();
    const bool isNewDocument = head.rowState(row) == RowState::NewChanged;
    const auto fill = [&](const QString &column, const std::optional<QString> &drawn) {
        if (!drawn)
            return Completion::Failed;
        return numbering::placeDrawn(head, row, column, *drawn) ? Completion::Done : Completion::Refused;
    };
    for (const Codes *party : {&customers, &vendors}) {
        const bool lacksCode =
            row > 0 && !f_str_isnull(party->is_col) && f_str_isnull(head.item(row, party->is_col));
        if (!lacksCode)
            continue;
        // The first code that fails or is refused ends the work before a document number is drawn.
        if (const Completion filled = fill(party->is_col, party->drawUnused()); filled != Completion::Done)
            return filled;
    }
    return isNewDocument ? fill(numberColumn, drawNumber(numberColumnOf(head, numberColumn)))
                         : Completion::Done;
}

QString DocumentNumbering::productCode(const QString &name, const QString &size, const QString &unit,
                                       bool mayBeNew) const
{
    const QString identifiedBy =
        sqlca().selectRow("select cvalue from sys_tbl where ctype = 'cp' and cpreperty = 'pkey'")[0].toText();
    if (identifiedBy.isEmpty())
        return {};
    const QString select = "select cp_bm from cp_tbl where cp_mc = ? and cp_gg = ?";
    // Under "0" the unit counts too: one name and size in two units are two products. Under other
    // settings they are the same product.
    const SingleRow known = identifiedBy == "0"
                                ? sqlca().selectRow(select + " and cp_unit = ?", {name, size, unit})
                                : sqlca().selectRow(select, {name, size});
    if (!known.noRow() || !mayBeNew)
        return known[0].toText();
    const std::optional<QString> code = products.draw();
    // Unlike drawUnused(), draw() does not pass over codes in use, hence the check. A failed draw
    // gives an empty code.
    return code && f_check_no(products.is_tbl, *code) == 0 ? QString("重复") : code.value_or(QString());
}
