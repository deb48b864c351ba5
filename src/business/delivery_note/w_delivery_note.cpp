#include "business/delivery_note/w_delivery_note.h"

#include "business/delivery_note/master_data_field.h"
#include "business/list_support.h"
#include "context/context.h"
#include "platform/core/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/menu.h"
#include "platform/ui/printing.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/list_export.h"
#include "quillon/sheets/category/category_kind.h"
#include "quillon/sheets/document/w_column_set_default.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/numbering/numbering.h"
#include "quillon/transfer/uf_save_dw_as_excel.h"
#include "quillon/util/string_functions.h"

#include <QScopeGuard>

REGISTER_WINDOW(w_delivery_note);

namespace {

// The toolbar takes no focus. The buttons' tips and the help name these keys.
const std::pair<const char *, const char *> shortcuts[] = {{"Ctrl+N", "ue_rowappend"},
                                                           {"Ctrl+I", "ue_insert"},
                                                           {"Ctrl+D", "ue_delete"},
                                                           {"Ctrl+S", "ue_save"},
                                                           {"Ctrl+P", "ue_print"}};

const MasterDataField customers = customerColumn("d_delivery_customers");
const MasterDataField products{.noun = "货品",
                               .list = "d_delivery_products",
                               .nameColumn = "cp_mc",
                               .codeColumn = "cp_bm",
                               .furtherColumns = {"cp_gg", "cp_unit", "price"},
                               .lastListColumn = "memory_code",
                               .table = "cp_tbl",
                               .categoryTable = "cp_lb_tbl",
                               .identity = {"cp_gg"}};

// Of the rows, those that name a record without its code, the first `most` of them where that is given.
QList<int> typedRows(const RowStore &grid, const QList<int> &rows, const MasterDataField &field,
                     qsizetype most = -1)
{
    const int name = grid.columnNumber(field.nameColumn);
    const int code = grid.columnNumber(field.codeColumn);
    QList<int> typed;
    for (const int row : rows) {
        if (typed.size() == most)
            break;
        if (!f_str_isnull(grid.item(row, name)) && f_str_isnull(grid.item(row, code)))
            typed << row;
    }
    return typed;
}

// "新增客户：ZS五金（KH0001）"
QString addedRecord(const RowStore &grid, int row, const MasterDataField &field)
{
    return QString("新增%1：%2（%3）")
        .arg(field.noun, grid.text(row, field.nameColumn), grid.text(row, field.codeColumn));
}

// What the formulas give does not count: they fill blank lines too.
bool isBlank(const RowStore &lines, int row, const LineLayout &layout)
{
    static const QStringList typed{"cp_mc", "cp_gg", "cp_unit", "quantity", "price", "je", "bz"};
    return std::ranges::all_of(typed, [&](const QString &column) {
        return layout.hasFormula(column) || f_str_isnull(lines.item(row, column));
    });
}

} // namespace

w_delivery_note::w_delivery_note()
{
    setWindowTitle("送货单");
    dw_main->setDefinition("d_delivery_head");
    dw_detail->setDefinition("d_delivery_lines");
    dw_foot->setDefinition("d_delivery_foot");
    is_rel_id = "main_id";
    is_rel_no = "bill_no";
    numbering.is_max_tbl = "vrn_main_tbl";
    ictype = "delivery_note";
    il_main_xh = 202111;
    il_detail_xh = 2021110;
    ii_text_width = 280;
    ii_text_pos = 20;

    addShortcuts();
    dw_detail->ib_sort = false; // the lines are printed in the order of their entry
    dw_detail->setRowIndicator(true);
    dw_main->ue_save_pre.replace([this] { return checkHead(); });
    dw_detail->ue_save_pre.extend([this] { return checkLines(); });
    lineLayout.setKeptLines([this](int row) { return !isBlank(*dw_detail, row, lineLayout); });
    dw_detail->onKey.replace([this, inherited = dw_detail->onKey.handler()](const KeyPress &press) {
        if (press.key == Qt::Key_Tab && !press.modifiers && isAtEndOfLines() && buttons.offers("ue_insert"))
            ue_insert();
        return inherited(press);
    });

    numbering.customers = {
        .is_tbl = customers.table, .is_lb_tbl = "kh_lb_tbl", .is_col = customers.codeColumn};
    numbering.products = {.is_tbl = products.table, .is_lb_tbl = "cp_lb_tbl"};
    dw_foot->ue_save_pre.replace(
        [this, completeHead = dw_foot->ue_save_pre.handler()] { return addNewMasterData(completeHead); });
    m_customers = &attachMasterData(*dw_main, *lookup_main, customers);
    m_products = &attachMasterData(*dw_detail, *lookup_detail, products);
}

// A key works when its button would, so it obeys the role's rights and the window's mode.
void w_delivery_note::addShortcuts()
{
    auto keys = std::make_unique<Menu>();
    for (const auto &[key, name] : shortcuts) {
        const auto press = [this, event = QString(name)] {
            if (buttons.offers(event))
                events::post(this, event);
        };
        keys->add(name, name, press).shortcut = QKeySequence(key);
    }
    setMenu(std::move(keys), false);
}

void w_delivery_note::ue_postopen()
{
    w_mainchild_base::ue_postopen();
    wf_loadsetting_main(*dw_main, il_main_xh, ii_text_width, ii_text_pos);
    holdSetAsideBox = true;
    wf_loadsetting(il_detail_xh);
    holdSetAsideBox = false;
    ue_refresh();
    tellSetAsideFormulas();
}

// Layouts stored before the customer's code stood beside its name give the name the code's place too, where
// the name's field, as it is typed in, would cover the code.
void w_delivery_note::wf_setcol_visible()
{
    Element &name = dw_main->modify(customers.nameColumn);
    const Element &code = dw_main->modify(customers.codeColumn);
    if (name.y == code.y && name.x < code.x && name.x + name.width > code.x)
        name.width = code.x - name.x;
}

// The cursor passes over a column that a formula fills.
int w_delivery_note::wf_loadsetting(int al_xh)
{
    const int result = w_mainchild_base::wf_loadsetting(al_xh);
    dw_detail->modify("line_no").x = -1; // it is no part of the layout, and stays in front
    QHash<QString, int> tabOrders;
    for (const Element &element : dw_detail->definition().elements) {
        if (element.kind == Element::Kind::Column)
            tabOrders[element.name] = lineLayout.hasFormula(element.name) ? 0 : element.x + 1;
    }
    for (const auto &[column, order] : tabOrders.asKeyValueRange())
        dw_detail->modify(column).tabOrder = order;
    return result;
}

// --- Finding

void w_delivery_note::wf_retrieve(const QString &as_where)
{
    if (!f_str_isnull(as_where))
        m_condition = as_where;
    w_mainchild_base::wf_retrieve(as_where);
}

void w_delivery_note::ue_refresh()
{
    dw_main->retrieveListsAgain();
    dw_detail->retrieveListsAgain();
    const Value shown = dw_main->item(dw_main->currentRow(), is_rel_id);
    if (!m_condition.isEmpty())
        wf_retrieve(m_condition);
    else if (dw_main->retrieve().none() || dw_main->rowCount() == 0)
        dw_detail->clear();
    dw_main->scrollToRow(dw_main->findValue(is_rel_id, shown));
    wf_setbuttons();
}

// --- Entering

void w_delivery_note::ue_rowappend()
{
    w_mainchild_base::ue_rowappend();
    w_column_set_default::fill(*dw_main, il_main_xh);
    startNewNote();
    ue_insert();
    offerNewHead();
}

void w_delivery_note::ue_aftercopy()
{
    dw_main->setItem(dw_main->currentRow(), is_rel_id, {});
    for (int row = 1; row <= dw_detail->rowCount(); ++row) {
        for (const QString &column : {QString("id"), is_rel_id, is_rel_no})
            dw_detail->setItem(row, column, {});
    }
    startNewNote();
    ue_allowedit();
    computeLinesSoon();
}

void w_delivery_note::startNewNote()
{
    const int row = dw_main->currentRow();
    dw_main->offerItem(row, is_rel_no, wf_getno_forbmgz());
    dw_main->setItem(row, "bill_date", wallclock::today());
    dw_main->setItem(row, "maker", context().gs_username);
    dw_main->setItem(row, "op_create", context().gs_userid);
}

// Customers and products may have been added since the last note, or in another tab in the middle of this
// one.
void w_delivery_note::activated()
{
    lookup_main->refresh();
    lookup_detail->refresh();
}

void w_delivery_note::ue_allowedit()
{
    w_mainchild_base::ue_allowedit();
    activated();
    dw_main->setCurrentColumn("kh_mc");
}

// From there Tab and Enter would lead into the foot, which drops whatever is typed for the next line.
bool w_delivery_note::isAtEndOfLines() const
{
    const int row = dw_detail->currentRow();
    return row == dw_detail->rowCount() && !isBlank(*dw_detail, row, lineLayout) &&
           dw_detail->tabColumns(row).endsWith(dw_detail->currentColumn());
}

// A product brings all but its quantity.
void w_delivery_note::ue_itemchanged(const QString &as_col, const QString &)
{
    if (as_col != "cp_mc")
        return;
    computeLinesSoon();
    events::post(this, [this] { dw_detail->setCurrentColumn("quantity"); });
}

void w_delivery_note::ue_delete()
{
    if (!isEditing())
        return;
    lookup_detail->hide();
    dw_detail->discardPendingText();
    dw_detail->deleteRow(dw_detail->currentRow());
    computeLinesSoon();
}

// --- Saving

bool w_delivery_note::checkHead()
{
    // Printing and closing offer to save, too.
    if (!buttons.offers("ue_save")) {
        dialogs::message("提示", "没有保存单据的权限");
        return false;
    }
    const int row = dw_main->currentRow();
    business::trimEnds(*dw_main, row, "kh_mc");
    return dw_main->of_checknullvalue(row, "kh_mc") == 1 && dw_main->of_checknullvalue(row, "bill_date") == 1;
}

// The lines left are worked out again as a whole, and each whose values then differ from the stored ones is
// saved with them, whether it was touched or not.
bool w_delivery_note::checkLines()
{
    if (lineLayout.isUnread()) // the server may be back
        wf_loadsetting(il_detail_xh);
    for (int row = dw_detail->rowCount(); row > 0; --row) {
        if (!isChanged(dw_detail->rowState(row)))
            continue;
        business::trimEnds(*dw_detail, row, products.nameColumn);
        if (isBlank(*dw_detail, row, lineLayout))
            dw_detail->deleteRow(row);
    }
    wf_getdata();
    if (dw_detail->rowCount() > 0)
        return dw_detail->of_checknullvalue("cp_mc") && checkFormulaResults();
    dialogs::message("提示", "请至少录入一行产品");
    ue_insert();
    dw_detail->setFocus();
    return false;
}

// A customer or product chosen for the note may have been deleted since, in another program or tab. The
// records still stored stay locked until the note is, and the clerk either adds the others again, as names
// that the master data lacks, or goes back to the note.
bool w_delivery_note::confirmChosenRecords()
{
    const int head = dw_main->currentRow();
    QList<int> lines;
    for (int row = 1; row <= dw_detail->rowCount(); ++row)
        lines << row;
    for (;;) {
        // The names of records that the save may add are held before the records, as the record windows
        // hold them, so that neither waits on the other.
        QList<name_twins::Kind> added;
        if (!typedRows(*dw_main, {head}, customers).isEmpty())
            added << twinKind(customers);
        if (!typedRows(*dw_detail, lines, products, 1).isEmpty())
            added << twinKind(products);
        if (!name_twins::hold(added)) {
            reportFailedSave(sqlca().error());
            return false;
        }
        const std::optional<QList<int>> customer = rowsOfDeletedRecords(*dw_main, {head}, customers);
        const std::optional<QList<int>> lineProducts =
            customer ? rowsOfDeletedRecords(*dw_detail, lines, products) : std::nullopt;
        if (!lineProducts) {
            reportFailedSave(sqlca().error());
            return false;
        }
        if (customer->isEmpty() && lineProducts->isEmpty())
            return true;
        sqlca().rollback(); // no lock waits on the clerk's answer
        QStringList titles;
        if (!customer->isEmpty())
            titles << recordTitle(*dw_main, head, customers);
        for (const int row : *lineProducts) {
            if (const QString title = recordTitle(*dw_detail, row, products); !titles.contains(title))
                titles << title;
        }
        if (!dialogs::confirm("提示", "下列资料在选定以后已被删除：\n" + titles.join("\n") +
                                          "\n\n重新添加后保存吗？选“否”回到单据。")) {
            if (!customer->isEmpty())
                dw_main->setCurrentColumn(customers.nameColumn);
            else
                dw_detail->scrollToRow(lineProducts->first());
            return false;
        }
        if (!customer->isEmpty())
            dw_main->setItem(head, customers.codeColumn, {});
        for (const int row : *lineProducts)
            dw_detail->setItem(row, products.codeColumn, {});
    }
}

namespace {

// The record that a row's text means, asked of the database at the save: one of exactly that name, or else
// the one whose code or initials the text is.
StoredLookup storedRecord(RowStore &grid, int row, const MasterDataField &field)
{
    const StoredLookup named = takeStoredCode(grid, row, field);
    return named.outcome == StoredRecord::Missing ? takeCodedRecord(grid, row, field) : named;
}

} // namespace

// The clerk chooses among records of one name, or one that the statements would take for another.
bool w_delivery_note::refuseName(const StoredLookup &lookup, dw_keysearch &grid, int row,
                                 const QString &column)
{
    if (lookup.refusal.isEmpty())
        return true;
    sqlca().rollback();
    dialogs::message("提示", lookup.refusal);
    grid.scrollToRow(row);
    grid.setCurrentColumn(column);
    grid.setFocus();
    return false;
}

// A customer or product typed in that is not on file is added to it in the note's own transaction, so that
// the next note finds it by its initials. One on file of exactly that name is taken as it is, and so is the
// one whose code or initials the text is, as typing takes it where the list has been read. The customer
// gets its code where the head gets it, the products theirs here. A drawn code holds its series until the
// commit, so a second look after the draw also sees one that another clerk has just added under that name.
bool w_delivery_note::addNewMasterData(const std::function<bool()> &completeHead)
{
    m_added.clear();
    const int head = dw_main->currentRow();
    const auto failed = [this] {
        reportFailedSave(sqlca().error());
        return false;
    };
    // New records are filed under the default category, which has to be stored, and to stay so, and have
    // names that the statements take for no stored one: the stored names that may be twins of the new
    // ones are read with the second look, and the category at the first new record.
    std::optional<name_twins::Batch> productNames, customerNames;
    const auto mayAdd = [](dw_keysearch &grid, int row, const MasterDataField &field,
                           std::optional<name_twins::Batch> &names,
                           const QList<ValueList> &likelyTwins) -> std::optional<bool> {
        const bool isFirst = !names;
        if (isFirst && !names.emplace(twinKind(field)).read(likelyTwins)) {
            names.reset();
            return std::nullopt;
        }
        const QString refusal = newNameRefusal(*names, grid, row, field);
        const std::optional<bool> filed = isFirst ? isDefaultCategoryStored(field) : std::optional(true);
        if (!filed)
            return std::nullopt;
        if (*filed && refusal.isEmpty())
            return true;
        sqlca().rollback();
        dialogs::message("提示",
                         !refusal.isEmpty()
                             ? refusal
                             : QString("类别【%1】不存在，不能添加新的%2").arg(defaultCategory, field.noun));
        grid.scrollToRow(row);
        grid.setCurrentColumn(field.nameColumn);
        grid.setFocus();
        return false;
    };
    if (!confirmChosenRecords())
        return false;
    // The customer and the products of exactly the typed names are read with one question; the lines
    // are bound only once the customer is settled.
    QList<int> changed;
    for (int row = dw_detail->nextChangedRow(0); row > 0; row = dw_detail->nextChangedRow(row))
        changed << row;
    const std::optional<QList<StoredCodes>> codes =
        storedCodes({{dw_main, {head}, &customers}, {dw_detail, changed, &products}});
    if (!codes)
        return failed();
    StoredLookup customer{StoredRecord::Found};
    if (codes->at(0).rows.isEmpty() || !takeStoredCodes(*dw_main, codes->at(0), customers).isEmpty())
        customer = storedRecord(*dw_main, head, customers);
    if (customer.outcome == StoredRecord::Failed)
        return failed();
    if (!refuseName(customer, *dw_main, head, customers.nameColumn))
        return false;
    // The lines' products are looked at by their codes and initials before codes are drawn, which the series
    // would then pass over, and again after: all of them at once each time, and the lines that still name
    // none then go through in their order, as each would alone.
    const QList<int> unknown = takeStoredCodes(*dw_detail, codes->at(1), products);
    const std::optional<QList<ValueList>> coded = codedCandidates(*dw_detail, unknown, products);
    if (!coded)
        return failed();
    QHash<int, StoredLookup> firstLook;
    QList<int> missing;
    QStringList newKeys; // a product on several lines is added once, and takes one code
    for (const int row : unknown) {
        const StoredLookup product = firstLook[row] = takeCodedRecord(*dw_detail, row, products, *coded);
        if (product.outcome != StoredRecord::Missing)
            continue;
        missing << row;
        if (const QString key = recordKey(*dw_detail, row, products); !newKeys.contains(key))
            newKeys << key;
    }
    const std::optional<QStringList> newCodes =
        numbering.products.drawUnused(int(newKeys.size()), products.codeColumn);
    const std::optional<QList<ValueList>> twins =
        newCodes ? likelyTwins(*dw_detail, missing, products) : std::nullopt;
    const std::optional<QList<ValueList>> codedAgain =
        twins ? codedCandidates(*dw_detail, missing, products) : std::nullopt;
    if (!codedAgain)
        return failed();
    // The products that earlier lines add count as stored for the lines after them.
    QHash<QString, QString> added;
    QList<int> newRecords;
    QList<ValueList> named = *twins, codedBefore = *coded, codedAfter = *codedAgain;
    bool codedLines = false;
    for (const int row : unknown) {
        const QString key = recordKey(*dw_detail, row, products);
        if (added.contains(key)) {
            dw_detail->setItem(row, products.codeColumn, added[key]);
            m_newProductLines << dw_detail->rowId(row);
            continue;
        }
        StoredLookup product = firstLook[row];
        if (product.outcome == StoredRecord::Missing && !newRecords.isEmpty())
            product = takeCodedRecord(*dw_detail, row, products, codedBefore);
        if (product.outcome == StoredRecord::Missing) {
            product = takeStoredCode(*dw_detail, row, products, named);
            if (product.outcome == StoredRecord::Missing)
                product = takeCodedRecord(*dw_detail, row, products, codedAfter);
        }
        if (!refuseName(product, *dw_detail, row, products.nameColumn))
            return false;
        codedLines = codedLines || product.outcome == StoredRecord::Found;
        if (product.outcome == StoredRecord::Missing) {
            const std::optional<bool> allowed = mayAdd(*dw_detail, row, products, productNames, *twins);
            if (allowed != true)
                return allowed ? false : failed();
            const QString code = newCodes->at(newRecords.size());
            if (!numbering::placeDrawn(*dw_detail, row, products.codeColumn, code))
                return false;
            m_newProductLines << dw_detail->rowId(row);
            newRecords << row;
            const RecordRows record = recordRows(*dw_detail, row, products, *m_products);
            named << record.named;
            codedBefore << record.coded;
            codedAfter << record.coded;
            added.insert(key, code);
            m_added << addedRecord(*dw_detail, row, products);
        }
    }
    // The codes are given in the order of the lines; those of products that were found on file after all
    // go back to the series.
    if (!numbering.products.giveBack(*newCodes, newRecords.size()) ||
        !storeRecords(*dw_detail, newRecords, products, *m_products))
        return failed();
    // A product taken by its code brings its price and unit where the line had none; a formula may read
    // the code that a line has just been given.
    if (codedLines || (!codes->at(1).rows.isEmpty() && lineLayout.isRead(products.codeColumn))) {
        wf_getdata();
        if (!checkFormulaResults())
            return false;
    }
    // A stored customer without a code is stored without one: a code is drawn only for a customer added.
    const bool codeless =
        customer.outcome == StoredRecord::Found && f_str_isnull(dw_main->item(head, customers.codeColumn));
    {
        const QString codeColumn = codeless ? std::exchange(numbering.customers.is_col, {}) : QString();
        const auto restore = qScopeGuard([&] {
            if (codeless)
                numbering.customers.is_col = codeColumn;
        });
        if (!completeHead())
            return false;
    }
    if (customer.outcome != StoredRecord::Missing)
        return true;
    const Value drawn = dw_main->item(head, customers.codeColumn);
    dw_main->setItem(head, customers.codeColumn, {});
    const StoredLookup again = storedRecord(*dw_main, head, customers);
    switch (again.outcome) {
    case StoredRecord::Found:
        return true;
    case StoredRecord::Missing: {
        dw_main->setItem(head, customers.codeColumn, drawn);
        const std::optional<QList<ValueList>> twins = likelyTwins(*dw_main, {head}, customers);
        if (!twins)
            return failed();
        const std::optional<bool> allowed = mayAdd(*dw_main, head, customers, customerNames, *twins);
        if (allowed != true)
            return allowed ? false : failed();
        if (!storeRecord(*dw_main, head, customers, *m_customers))
            return failed();
        m_added.prepend(addedRecord(*dw_main, head, customers));
        return true;
    }
    case StoredRecord::Several:
    case StoredRecord::Twin:
    case StoredRecord::Differs:
        return refuseName(again, *dw_main, head, customers.nameColumn);
    default:
        return failed();
    }
}

// A save that fails gives back the codes that it drew, the products' as well as the head's.
int w_delivery_note::ue_save()
{
    const int result = w_mainchild_base::ue_save();
    for (const quint64 line : std::exchange(m_newProductLines, {})) {
        if (const int row = dw_detail->rowOfId(line); result != 1 && row > 0)
            dw_detail->setItem(row, products.codeColumn, {});
    }
    return result;
}

bool w_delivery_note::checkFormulaResults()
{
    const LineLayout::Misfit misfit = lineLayout.firstMisfit();
    if (misfit.row < 1)
        return true;
    const Element *heading = dw_detail->object(misfit.column + "_t");
    const QString title = heading ? heading->text : misfit.column;
    using Kind = LineLayout::Misfit::Kind;
    const QString text = [&] {
        switch (misfit.kind) {
        case Kind::Unread:
            return QString("没有读到明细的栏目和公式，第 %1 行不能保存，请稍后再保存").arg(misfit.row);
        case Kind::SetAside:
            return QString("第 %1 行“%2”的计算公式不能使用（%3），请在“栏目和公式”中改正")
                .arg(misfit.row)
                .arg(title, misfit.refusal);
        case Kind::TooLarge:
            return QString("第 %1 行的%2太大，请检查数量和单价").arg(misfit.row).arg(title);
        case Kind::Refused:
            break;
        }
        return QString("第 %1 行“%2”%3，请检查计算公式").arg(misfit.row).arg(title, misfit.refusal);
    }();
    dialogs::message("提示", text);
    dw_detail->scrollToRow(misfit.row);
    dw_detail->setFocus();
    return false;
}

void w_delivery_note::ue_aftersave()
{
    w_mainchild_base::ue_aftersave();
    for (const QString &column : lineLayout.auxiliaryColumns()) {
        QSet<QString> stored;
        for (int row = 1; row <= dw_detail->rowCount(); ++row) {
            const QString value = dw_detail->text(row, column);
            if (!stored.contains(value) && wf_autoadd(*dw_detail, row, {column}, {column}) != 1)
                return; // the note is saved; its values are only offered less readily
            stored << value;
        }
    }
    wf_autoadd(*dw_main, dw_main->currentRow(), headLayout.is_fz_column, headLayout.is_fz_column);
}

// --- Printing

// The template reads the database, so that what is printed is what is stored.
bool w_delivery_note::fillReport()
{
    if (dw_main->currentRow() < 1) {
        dialogs::message("提示", "没有可以打印的单据");
        return false;
    }
    if (isEditing() && !(dialogs::confirm("提示", "单据要先保存才能打印，现在保存吗？") && ue_save() == 1))
        return false;
    const Retrieved read = wf_retrieve(dw_main->integer(dw_main->currentRow(), is_rel_id), *dw_prn);
    if (read.none())
        dialogs::message("提示", "这张单据已被其他用户删除");
    if (!read.any())
        return false;
    wf_loadprinter(*dw_prn, il_main_xh);
    wf_addnullrow(*dw_prn);
    return true;
}

// Blank rows fill the last page, so that every form has the same ruled lines.
void w_delivery_note::wf_addnullrow(RowStore &adw_print)
{
    const int pageRows = printTemplate.ii_report_rows;
    if (pageRows < 1)
        return;
    adw_print.modifyDefinition().print.rowsPerPage = pageRows;
    while (adw_print.rowCount() % pageRows != 0)
        adw_print.insertRow();
}

void w_delivery_note::ue_print()
{
    if (fillReport() && printing::setUp())
        printing::print(*dw_prn);
}

// The lines as the grid shows them, with their titles and the 合计 beneath them, in every format, under
// the note's name. No list takes such a file back, so none of them is offered as importable.
void w_delivery_note::ue_export()
{
    if (!dw_detail->hasRowsToShow())
        return;
    list_export::run(*dw_detail, {.types = {{"Excel文件", "*.xls"}, {"文本文件(*.txt)", "*.txt"}},
                                  .html = list_export::Html::BecomesXls,
                                  .writeWorkbook =
                                      [this](const QString &path, QString *error) {
                                          return uf_save_dw_as_excel(*dw_detail, path, error) == 1;
                                      },
                                  .textAsShown = true,
                                  .name = windowTitle()});
}

#include "moc_w_delivery_note.cpp"
