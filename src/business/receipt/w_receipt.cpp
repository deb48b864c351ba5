#include "business/receipt/w_receipt.h"

#include "context/context.h"
#include "platform/data/unanswered_save.h"
#include "platform/ui/controls/picture_button.h"
#include "platform/ui/dialogs.h"
#include "quillon/lists/complain.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/numbering/numbering.h"
#include "quillon/sheets/numbering/numbering_rule.h"

REGISTER_WINDOW(w_receipt);

w_receipt::w_receipt()
    : EditableList(
          {.definition = "d_receipt_list", .kind = 202118, .required = {"bill_date", "kh_mc", "je"}}),
      customers(new GridLookup(dw_browse))
{
    customers->add({"kh_mc", "kh_mc", "d_receipt_customers", "kh_bm", "kh_mc;memory_code"});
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
    QList<int> newRows;
    for (int row = dw_browse->nextChangedRow(0); row > 0; row = dw_browse->nextChangedRow(row)) {
        if (dw_browse->isItemChanged(row, "kh_mc") && !identifyCustomer(row))
            return false;
        if (dw_browse->rowState(row) == RowState::NewChanged)
            newRows << row;
    }
    // Last, since a drawn number holds up the other users until the save ends.
    if (!std::ranges::all_of(newRows, [this](int row) { return drawNumber(row); }))
        return false;
    // A lost commit may have stored the numbers that the failed save has taken off the screen again.
    unanswered_save::takesPart(*dw_browse, {"bill_no"});
    return true;
}

// The statements match receipts to deliveries by the customer's name, so a mistyped one must not be stored.
bool w_receipt::identifyCustomer(int row)
{
    const QString typed = dw_browse->text(row, "kh_mc").trimmed();
    const SingleRow customer = sqlca().selectRow(
        "(select kh_mc, kh_bm from contacts_tbl where kh_mc = ? order by kh_bm limit 1) union all "
        "(select kh_mc, null from vrn_main_tbl where kh_mc = ? limit 1) order by kh_bm is null limit 1",
        {typed, typed});
    if (customer.failed())
        return complain(*dw_browse, "读取客户资料失败\n" + sqlca().error().text, row, "kh_mc");
    if (customer.noRow())
        return complain(*dw_browse, QString("没有名为“%1”的客户，请从列表中选择").arg(typed), row, "kh_mc");
    return dw_browse->setItem(row, "kh_mc", customer[0]) && dw_browse->setItem(row, "kh_bm", customer[1]);
}

bool w_receipt::drawNumber(int row)
{
    const NumberingRuleLookup found = NumberingRule::lookUp("bill_tbl");
    const NumberingRule rule = found.rule.value_or(NumberingRule{.xh_len = NumberingRule::usualLength});
    const std::optional<QString> number =
        found.failure ? std::nullopt : numbering::drawDocumentNumber("bill_tbl", rule, rule.datedPrefix());
    if (!number) {
        sqlca().rollback();
        return complain(*dw_browse, "生成单号失败\n" + sqlca().error().text, row, "je");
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
