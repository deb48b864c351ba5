/*
 * Joins an editable list to a tree and keeps the toolbar in step with the list's rows. An append
 * first asks ue_rowinsertbefore, then inserts, scrolls and updates the buttons. Closing the sheet
 * and restoring the format both go ahead only when the list's ue_beforeclose() answers 0.
 */
#include "quillon/sheets/list/w_tree_dw_base.h"

#include "context/context.h"
#include "platform/ui/geometry.h"

REGISTER_WINDOW(w_tree_dw_base);

namespace {

constexpr int rootHandle = 1;

} // namespace

w_tree_dw_base::w_tree_dw_base()
{
    units::resize(this, 4507, 1640);
    dw_browse->ue_rowappend.extend([this] {
        appendRow();
        return 0;
    });
    // Enter moves on like Tab, but only once the text in the cell is accepted; refused text keeps
    // the cursor there.
    dw_browse->typeenter.extend([this] {
        if (dw_browse->acceptText())
            dw_browse->pressKey(Qt::Key_Tab);
        return true;
    });
    dw_browse->onRowFocusChanged.extend([this](int) { wf_setbuttons(); });
}

// The buttons come last because they depend on the rows just retrieved.
void w_tree_dw_base::wf_createtv()
{
    wf_createtv_root();
    wf_createtv_otherlevel();
    tv_browse->expandSubtree(rootHandle);
    dw_browse->retrieve();
    wf_setbuttons();
}

int w_tree_dw_base::wf_createtv_root()
{
    tv_browse->deleteItem(rootHandle);
    return tv_browse->insertLast(0, {.label = windowTitle(), .data = ""});
}

// Clears the whole tree and inserts the root itself, so it can also be called alone to rebuild the
// tree.
int w_tree_dw_base::wf_createtv_otherlevel()
{
    tv_browse->deleteAll();
    wf_createtv_root();
    tv_browse->of_setdatasource("d_tvdd_examcourse", "code", "codename", "pid", "isend", "pic1", "pic2");
    tv_browse->expandSubtree(rootHandle);
    wf_setbuttons();
    return 1;
}

int w_tree_dw_base::wf_get_dsdata(int ai_ds_xh, const QString &as_dataobject, const QString &as_where,
                                  const QString & /*as_keycol*/)
{
    // Numbers count from 1: 2 gives ds_2, while 0 or 5 falls outside the list and gives a null
    // pointer, hence -1.
    RowStore *store = QList{&ds_tvitem, &ds_2, &ds_3, &ds_4}.value(ai_ds_xh - 1);
    if (!store || !store->setDefinition(as_dataobject) || !store->setSelect(store->select() + as_where))
        return -1;
    store->setTransaction(&sqlca());
    return store->retrieve().countOrFailure();
}

void w_tree_dw_base::wf_setbuttons()
{
    if (!dw_browse->of_checklastinput())
        return;
    const int row = dw_browse->currentRow();
    // Without a current row the state counts as Unchanged, which turns "D" off. It is on only for
    // rows that are still new.
    const RowState state = row > 0 ? dw_browse->rowState(row) : RowState::Unchanged;
    of_setmenuitems(dw_browse->rowCount() > 0, "EPV");
    of_setmenuitems(dw_browse->changedCount() > 0, "S");
    of_setmenuitems(state == RowState::New || state == RowState::NewChanged, "D");
}

void w_tree_dw_base::appendRow()
{
    if (ue_rowinsertbefore() != 1)
        return;
    dw_browse->scrollToRow(dw_browse->insertRow());
    dw_browse->setFocus();
    wf_setbuttons();
}

void w_tree_dw_base::ue_restoreformat()
{
    if (dw_browse->ue_beforeclose() == 0)
        w_onedw_parent::ue_restoreformat();
}

bool w_tree_dw_base::closeQuery()
{
    // The layout is captured first, even if ue_beforeclose() then keeps the sheet open.
    return w_onedw_parent::closeQuery() && dw_browse->ue_beforeclose() == 0;
}

#include "moc_w_tree_dw_base.cpp"
