// The document window's two modes, and the commands that start and drop an edit.

#include "platform/ui/controls/picture_button.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/document/w_mainchild_base.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/record/record.h"

void w_mainchild_base::ue_allowedit()
{
    setEditing(true);
    dw_main->setFocus();
    // Shown as stored until now, the lines may have been worked out by formulas that have changed since.
    computeLinesSoon();
}

void w_mainchild_base::ue_donotedit()
{
    setEditing(false);
}

void w_mainchild_base::setEditing(bool editing)
{
    ib_allowedit = editing;
    for (dw_keysearch *grid : {dw_main, dw_detail, dw_foot}) {
        if (editing)
            grid->uf_alowedit();
        else
            grid->uf_donotedit();
    }
    for (GridLookup *lookup : {lookup_main, lookup_detail, lookup_foot}) {
        lookup->hide();
        lookup->cb_cx->setEnabled(editing);
    }
    Element &state = dw_main->modify("t_state");
    state.text = editing ? "编辑" : "查看";
    state.color = editing ? colors::rgb(0, 0, 255) : colors::rgb(255, 0, 0);
}

int w_mainchild_base::wf_accepttext()
{
    return dw_main->acceptText() && dw_detail->acceptText() && dw_foot->acceptText() ? 1 : -1;
}

int w_mainchild_base::insertHead()
{
    m_offeredHead.clear();
    const int row = dw_main->insertRow(1);
    dw_main->scrollToRow(row);
    dw_main->setFocus();
    return row;
}

void w_mainchild_base::ue_rowappend()
{
    insertHead();
    ue_allowedit();
    wf_setbuttons();
}

void w_mainchild_base::offerNewHead()
{
    m_offeredHead.clear();
    for (int column = 1, row = dw_main->currentRow(); row > 0 && column <= dw_main->columnCount(); ++column)
        m_offeredHead << dw_main->item(row, column);
}

void w_mainchild_base::ue_copy()
{
    RowStore lines;
    lines.cloneFrom(*dw_detail);
    dw_main->acceptText();
    const quint64 source = dw_main->rowId(dw_main->currentRow());

    const int copy = insertHead();
    for (int column = 1; column <= dw_main->columnCount(); ++column)
        dw_main->setItem(copy, column, dw_main->item(dw_main->rowOfId(source), column));
    lines.copyRows(1, lines.rowCount(), *dw_detail);
    wf_setbuttons();
    ue_aftercopy();
}

void w_mainchild_base::ue_edit()
{
    const int row = dw_main->currentRow();
    if (row < 1)
        return;
    // Lines that a failed read left unknown are read first: edited as they are, they would be saved as
    // the note's whole.
    if (dw_detail->isUnread())
        wf_set_relation(row);
    if (dw_detail->isUnread() || dw_main->isUnread())
        return;
    ue_allowedit();
    // The head's state stands for the whole document, in the toolbar and in the save prompt.
    if (dw_main->rowState(row) == RowState::Unchanged)
        dw_main->setRowState(row, RowState::Changed);
    wf_setbuttons();
}

void w_mainchild_base::ue_insert()
{
    if (!ib_allowedit)
        return;
    ii_insert_num = std::max(ii_insert_num, 1);
    for (int count = 0; count < ii_insert_num; ++count)
        dw_detail->insertRow();
    computeLinesSoon();
}

void w_mainchild_base::ue_undo()
{
    ue_cancle();
    ue_donotedit();
    wf_setbuttons();
}

// Reading the lines again restores the changed ones, drops the added ones and brings back the deleted ones.
void w_mainchild_base::ue_cancle()
{
    for (dw_keysearch *grid : {dw_main, dw_detail, dw_foot})
        grid->discardPendingText();
    if (dw_main->currentRow() < 1)
        return;
    record::discard(*dw_main, dw_main->currentRow());
    wf_set_relation(dw_main->currentRow());
}
