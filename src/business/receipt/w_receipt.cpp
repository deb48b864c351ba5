#include "business/receipt/w_receipt.h"

#include "business/delivery_note/master_data_field.h"
#include "context/context.h"
#include "platform/data/unanswered_save.h"
#include "platform/ui/controls/picture_button.h"
#include "platform/ui/dialogs.h"
#include "quillon/lists/complain.h"
#include "quillon/sheets/category/category_kind.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/numbering/numbering.h"
#include "quillon/sheets/numbering/numbering_rule.h"
#include "quillon/util/string_functions.h"

#include <QScopeGuard>

REGISTER_WINDOW(w_receipt);

namespace {

const MasterDataField customerField = customerColumn("d_receipt_customers");

// A step of the save that the database failed: the clerk learns that nothing was stored, and the database's
// own words, before the connection is rolled back.
QString notSaved(const QString &step)
{
    return QString("收款单没有保存：%1\n%2").arg(step, sqlca().error().text);
}

} // namespace

w_receipt::w_receipt()
    : EditableList(
          {.definition = "d_receipt_list", .kind = 202118, .required = {"bill_date", "kh_mc", "je"}}),
      customers(new GridLookup(dw_browse))
{
    // Found as a note's lists find them: a name as the twin check compares it, so that the customer that a
    // refusal names is listed; codes and initials from their start.
    RowStore &records = customers->add({.col = "kh_mc",
                                        .col_name_dw1 = "kh_mc",
                                        .dataobject_dw1 = "d_receipt_customers",
                                        .last_cx_col = "kh_bm",
                                        .sfilter = "kh_mc;memory_code;kh_bm",
                                        .fromStart = "memory_code;kh_bm"});
    m_records = &records;
    // A pick carries the customer's code; a typed name is bound at the save.
    dw_browse->onItemChanged.extend([this](int row, const QString &column, const QString &) {
        if (column == customerField.nameColumn)
            dw_browse->setItem(row, customerField.codeColumn, {});
        return DataView::ItemAnswer::Accept;
    });
    customers->onTaken.extend([this](const QString &column, const QString &) {
        if (column == customerField.nameColumn)
            dw_browse->setItem(dw_browse->currentRow(), customerField.codeColumn,
                               customers->list().item(customers->list().currentRow(), "kh_bm"));
    });
    customers->onCellEntered.replace([this] { customers->prepare(LookupList::Shape::Rows); });
    customers->cb_cx->onClicked.replace([this] { customers->offerAll(); });

    dw_browse->typekey.replace([this](const KeyPress &press) {
        if (press.key == Qt::Key_Tab)
            takeCustomer();
        if (!customers->isShown())
            return false;
        if (press.key == Qt::Key_Escape)
            customers->hide();
        return press.key == Qt::Key_Escape || customers->key(press);
    });
    dw_browse->typeenter.replace([this, moveOn = dw_browse->typeenter.handler()] {
        takeCustomer();
        return moveOn();
    });
    dw_browse->ue_save.replace([this, save = dw_browse->ue_save.handler()] {
        const SaveCode outcome = save();
        dropUnsavedNumbers();
        return outcome;
    });
}

// Customers may have been added in another tab.
void w_receipt::activated()
{
    EditableList::activated();
    customers->refresh();
}

void w_receipt::reload()
{
    customers->refresh();
    EditableList::reload();
    dw_browse->scrollToRow(dw_browse->rowCount());
}

// The only customer that matches needs no highlighting first.
void w_receipt::takeCustomer()
{
    if (customers->isShown() && customers->list().rowCount() == 1)
        customers->take(1);
    else
        customers->takeHighlighted();
}

bool w_receipt::completeRows()
{
    if (!EditableList::completeRows())
        return false;
    // Customers added again are for this save only.
    auto giveBack = qScopeGuard([] { sqlca().rollback(); });
    QList<int> rows, newRows;
    for (int row = dw_browse->nextChangedRow(0); row > 0; row = dw_browse->nextChangedRow(row)) {
        if (!identifyCustomer(row))
            return false;
        rows << row;
        if (dw_browse->rowState(row) == RowState::NewChanged)
            newRows << row;
    }
    if (!holdCustomers(rows))
        return false;
    // Last, since a drawn number holds up the other users until the save ends.
    if (!std::ranges::all_of(newRows, [this](int row) { return drawNumber(row); }))
        return false;
    // A lost commit may have stored the numbers that the failed save has taken off the screen again.
    unanswered_save::takesPart(*dw_browse, {"bill_no"});
    giveBack.dismiss();
    return true;
}

// The statements reckon a receipt to the customer it names, so a typed name is bound to the customer of
// exactly that name, or of that code or initials, or to one that only delivery notes name; a pick has brought
// its code.
bool w_receipt::identifyCustomer(int row)
{
    if (!dw_browse->isItemChanged(row, "kh_mc") || !f_str_isnull(dw_browse->item(row, "kh_bm")))
        return true;
    const QString typed = dw_browse->text(row, "kh_mc").trimmed().normalized(QString::NormalizationForm_C);
    dw_browse->setItem(row, "kh_mc", typed);
    // The twin check holds the customers' names until the save ends, and no lock waits on the clerk.
    const auto refuse = [&](const QString &text) {
        sqlca().rollback();
        return complain(*dw_browse, text, row, "kh_mc");
    };
    // Else the customer whose code or initials the text is, as a note takes it.
    StoredLookup customer = takeStoredCode(*dw_browse, row, customerField);
    if (customer.outcome == StoredRecord::Missing)
        customer = takeCodedRecord(*dw_browse, row, customerField);
    switch (customer.outcome) {
    case StoredRecord::Found:
        return true;
    case StoredRecord::Several:
    case StoredRecord::Twin:
    case StoredRecord::Differs:
        return refuse(customer.refusal);
    case StoredRecord::Failed:
        return refuse(notSaved("读取客户资料失败"));
    default:
        break;
    }
    const SingleRow noted = sqlca().selectRow(
        "select kh_mc from vrn_main_tbl where kh_mc = ? and binary kh_mc = ? limit 1", {typed, typed});
    if (noted.failed())
        return refuse(notSaved("读取客户资料失败"));
    if (noted.noRow())
        return refuse(QString("没有名为“%1”的客户，请从列表中选择").arg(typed));
    return true;
}

// The customers stay locked until the receipts are stored. One deleted since it was chosen is added again
// with its code, which the documents that name it hold, or the clerk goes back to the receipt.
bool w_receipt::holdCustomers(const QList<int> &rows)
{
    for (;;) {
        const std::optional<QList<int>> deleted = rowsOfDeletedRecords(*dw_browse, rows, customerField);
        if (!deleted) {
            const QString error = notSaved("读取客户资料失败");
            sqlca().rollback();
            return complain(*dw_browse, error, rows.first(), "kh_mc");
        }
        if (deleted->isEmpty())
            return true;
        sqlca().rollback(); // no lock waits on the clerk's answer
        QStringList titles;
        QList<int> toAdd; // one row for each customer
        for (const int row : *deleted) {
            if (const QString title = recordTitle(*dw_browse, row, customerField); !titles.contains(title)) {
                titles << title;
                toAdd << row;
            }
        }
        if (!dialogs::confirm("提示", "下列资料在选定以后已被删除：\n" + titles.join("\n") +
                                          "\n\n重新添加后保存吗？选“否”回到收款单。")) {
            dw_browse->scrollToRow(deleted->first());
            dw_browse->setCurrentColumn("kh_mc");
            dw_browse->setFocus();
            return false;
        }
        const std::optional<bool> filed = isDefaultCategoryStored(customerField);
        const int row = toAdd.first();
        if (filed != true || !std::ranges::all_of(toAdd, [this](int each) {
                return storeRecord(*dw_browse, each, customerField, *m_records);
            })) {
            const QString error = filed == false
                                      ? QString("类别【%1】不存在，不能添加新的客户").arg(defaultCategory)
                                      : notSaved("保存客户资料失败");
            sqlca().rollback();
            return complain(*dw_browse, error, row, "kh_mc");
        }
    }
}

bool w_receipt::drawNumber(int row)
{
    const NumberingRuleLookup found = NumberingRule::lookUp("bill_tbl");
    const NumberingRule rule = found.rule.value_or(NumberingRule{.xh_len = NumberingRule::usualLength});
    const std::optional<QString> number =
        found.failure ? std::nullopt : numbering::drawDocumentNumber("bill_tbl", rule, rule.datedPrefix());
    if (!number) {
        const QString error = notSaved("生成单号失败");
        sqlca().rollback();
        return complain(*dw_browse, error, row, "je");
    }
    if (!numbering::placeDrawn(*dw_browse, row, "bill_no", *number))
        return false;
    dw_browse->setItem(row, "maker", context().gs_username);
    return true;
}

// The rollback has given these numbers back to the series.
void w_receipt::dropUnsavedNumbers()
{
    for (int row = dw_browse->nextChangedRow(0); row > 0; row = dw_browse->nextChangedRow(row)) {
        if (dw_browse->rowState(row) == RowState::NewChanged)
            dw_browse->setItem(row, "bill_no", {});
    }
}

#include "moc_w_receipt.cpp"
