// The main list of the list sheet: its events, and picking rows in selection mode.

#include "context/context.h"
#include "quillon/sheets/list/w_onedw_parent.h"

namespace {

// Leaves the target holding just this row. The definition is taken over only when the target has
// none, so a store that is used again keeps its first one.
void putRowInto(RowStore &target, const RowStore &list, int row)
{
    if (!target.hasDefinition())
        target.setDefinition(list.definition());
    target.clear();
    list.copyRows(row, row, target);
}

} // namespace

void w_onedw_parent::connectList()
{
    dw_browse->setTransaction(&sqlca());
    dw_browse->setRowIndicator(true);
    dw_browse->ue_export.replace([this] { dw_browse->of_export(); });
    dw_browse->ue_rowdelete.extend([this] { wf_setbuttons(); });
    dw_browse->onClicked.replace([this](const Hit &hit) { listClicked(hit); });
    dw_browse->onDoubleClicked.extend([this](const Hit &hit) { listDoubleClicked(hit.row); });

    // The handlers below ask this at each event, not once here, and leave the commands alone in a
    // popup.
    const auto showsCommands = [this] { return kind() != Kind::Popup; };
    dw_browse->onRowFocusChanged.extend([=, this](int) {
        if (showsCommands())
            wf_setbuttons();
    });
    dw_browse->onItemChanged.extend([=, this](auto &&...) {
        if (showsCommands())
            wf_setbuttons();
        return DataView::ItemAnswer::Accept;
    });
    dw_browse->onEditChanged.extend([=, this](auto &&...) {
        if (showsCommands())
            of_setmenuitems(true, "S");
    });
}

void w_onedw_parent::listClicked(const Hit &hit)
{
    dw_browse->sortByClick(hit);

    const Element *check = dw_browse->object("check_flag");
    // The tick column counts only when it is visible without an expression. Then a click on the
    // box itself ticks the row, and clicks elsewhere in the row leave the ticks as they are.
    if (check && check->visible && check->visible.expression.isEmpty()) {
        if (hit.object == "check_flag" && hit.row > 0)
            toggleCheck(hit.row);
    } else if (ib_select) {
        dw_browse->highlightOnly(hit.row);
    }

    // A click off the rows clears the highlight. On a row, when no single column is asked for,
    // ids_temp gets a copy of that row.
    if (!ib_msele) {
        if (hit.row < 1)
            dw_browse->highlightOnly(0);
        else if (is_select_col.isEmpty() && of_isselect())
            putRowInto(ids_temp, *dw_browse, hit.row);
    }
    if (!ib_select)
        dw_browse->highlightByClick(hit.row);
}

void w_onedw_parent::toggleCheck(int row)
{
    // A 0 becomes 1 and the row is highlighted; any other number becomes 0 and the highlight goes.
    const bool ticked = dw_browse->integer(row, "check_flag") == 0;
    dw_browse->setItem(row, "check_flag", ticked ? 1 : 0);
    dw_browse->highlight(row, ticked);
}

void w_onedw_parent::listDoubleClicked(int row)
{
    if (row < 1)
        return;
    dw_browse->highlightOnly(row);
    dw_browse->setCurrentRow(row);
    if (of_isselect())
        returnRow(row);
    else
        dw_browse->ue_edit();
}

void w_onedw_parent::returnRow(int row)
{
    if (!is_select_col.isEmpty()) {
        closeWith(dw_browse->text(row, is_select_col));
        return;
    }
    // The parcel carries the pointer, not a copy, so the store must be filled before the sheet
    // closes.
    putRowInto(*ids_select, *dw_browse, row);
    closeWith(Parcel::of<RowStore *>(ids_select));
}

void w_onedw_parent::wf_setselect()
{
    const bool selecting = of_isselect();
    Element &check = dw_browse->modify("check_flag");
    check.visible = selecting;
    // Outside selection mode the column has no width either, and its x stays as it was.
    check.width = selecting ? 1900 : 0;
    if (selecting)
        check.x = 16;
    check.tabOrder = 0; // the click ticks it; an editable box would take the tick back
}
