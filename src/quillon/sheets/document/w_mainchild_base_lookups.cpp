// The keys and lookups of the document window's three grids.

#include "platform/ui/controls/picture.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/document/w_mainchild_base.h"
#include "quillon/sheets/lookup/auxiliary_values.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/util/memory_code.h"

namespace {

// A product's name, size and unit have the same auxiliary values in every kind of document.
constexpr int productKind = 10001;

bool isProductColumn(const QString &column)
{
    return column == "cp_unit" || column == "cp_mc" || column == "cp_gg";
}

} // namespace

// The handlers call virtual methods through this window, so a descendant's override of
// ue_showcx_detail or ue_retrieve2 takes effect without rewiring.
void w_mainchild_base::wireLookups()
{
    lookup_main->onCellEntered.replace([this] { ue_showcx_main(); });
    lookup_detail->onCellEntered.replace([this] { ue_showcx_detail(); });
    lookup_foot->onCellEntered.replace([this] { ue_showcx_foot(); });
    lookup_main->onTyped.replace([this] { ue_retrieve(); });
    lookup_detail->onTyped.replace([this] { ue_retrieve2(); });
    lookup_foot->onTyped.replace([this] { ue_retrieve3(); });
    for (GridLookup *lookup : {lookup_main, lookup_detail, lookup_foot}) {
        lookup->onTaken.extend(
            [this](const QString &column, const QString &data) { ue_itemchanged(column, data); });
        lookup->cb_sel->onClicked.extend([this, lookup] { pickAuxiliaryValue(*lookup); });
    }

    // Focus runs from head to lines to foot. The foot names itself as next, so Tab in its last
    // column leaves the focus where it is.
    wireKeys(dw_main, lookup_main, dw_detail);
    wireKeys(dw_detail, lookup_detail, dw_foot);
    wireKeys(dw_foot, lookup_foot, dw_foot);

    // The source column is given as a function that reads is_key_cnname when called, not as a copy
    // of the name at wiring time.
    for (dw_keysearch *form : {dw_main, dw_foot})
        form->deriveColumn(
            "memory_code", [this] { return is_key_cnname; },
            [form](const QString &name) { return memory_code::of(name, *form); });
    dw_foot->onEditChanged.extend([this](auto &&...) { wf_setbuttons(); });
}

void w_mainchild_base::wireKeys(dw_keysearch *grid, GridLookup *lookup, dw_keysearch *next)
{
    // Tells whether the key was used up by leaving the grid. With is_last_column "cp_unit", Tab in
    // that column of the lines focuses dw_foot, while in "cp_mc" it goes on to the lookup. An
    // empty name matches no column.
    const auto leaveAtLastColumn = [this, grid, next] {
        const bool isLast = !is_last_column.isEmpty() && grid->currentColumn() == is_last_column;
        if (isLast)
            next->setFocus();
        return isLast;
    };
    // The lookup is asked second, so it never sees a Tab that has already moved the focus.
    grid->typekey.extend([lookup, leaveAtLastColumn](const KeyPress &press) {
        return (press.key == Qt::Key_Tab && leaveAtLastColumn()) || lookup->key(press);
    });
    if (grid == dw_foot)
        return;
    // Enter takes the highlighted row and then acts as Tab. In the last column it leaves at once
    // and takes nothing.
    grid->typeenter.replace([grid, lookup, leaveAtLastColumn] {
        if (!leaveAtLastColumn()) {
            lookup->takeHighlighted();
            grid->pressKey(Qt::Key_Tab);
        }
        return true;
    });
}

void w_mainchild_base::ue_showcx_main()
{
    lookup_main->bill_xh = il_main_xh;
    lookup_main->prepare(GridLookup::Shape::Form);
}

void w_mainchild_base::ue_showcx_detail()
{
    // Chosen again at each cell entry: "cp_gg" gives 10001, and a column outside the three product
    // ones gives il_detail_xh.
    lookup_detail->bill_xh = isProductColumn(dw_detail->currentColumn()) ? productKind : il_detail_xh;
    lookup_detail->prepare(GridLookup::Shape::Rows);
}

void w_mainchild_base::ue_showcx_foot()
{
    // The foot shows the head's own row, so it shares the head's number.
    lookup_foot->bill_xh = il_main_xh;
    lookup_foot->prepare(GridLookup::Shape::Form);
}

void w_mainchild_base::ue_retrieve()
{
    lookup_main->retrieve();
}

void w_mainchild_base::ue_retrieve2()
{
    lookup_detail->retrieve();
}

void w_mainchild_base::ue_retrieve3()
{
    lookup_foot->retrieve();
}

void w_mainchild_base::pickAuxiliaryValue(GridLookup &lookup)
{
    // setEditing disables cb_cx but not cb_sel, so the mode is tested here.
    if (!ib_allowedit)
        return;
    lookup.pickAuxiliaryValue();
    // Runs whatever the picker's outcome, and before the buttons are set, so they reflect what the
    // hook changed.
    ue_afterselect();
    wf_setbuttons();
}

int w_mainchild_base::wf_autoadd(const RowStore &ad_dw, int ai_row, const QStringList &as_child_col,
                                 const QStringList &as_fz_col)
{
    return auxiliary_values::addRow(ad_dw, ai_row, as_child_col, as_fz_col);
}

int w_mainchild_base::wf_setdddw(RowStore &ad_dw, const QStringList &as_child_column,
                                 const QStringList &as_fz_column)
{
    // Static, as wf_autoadd is: it can read no window state, so the caller passes the rows and
    // both column lists.
    return auxiliary_values::fillDropDowns(ad_dw, as_child_column, as_fz_column);
}
