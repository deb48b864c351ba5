#include "business/auxiliary/w_fz.h"

REGISTER_WINDOW(w_fz);

w_fz::w_fz()
    : EditableList({.definition = "d_fz_list",
                    .kind = 206005,
                    .required = {"fz_column", "fz_value"},
                    .nameColumn = "fz_value"})
{}

// A new value goes into the list that the user was in.
void w_fz::ue_rowappend()
{
    const int previous = dw_browse->currentRow();
    const int count = dw_browse->rowCount();
    EditableList::ue_rowappend();
    const int row = dw_browse->rowCount();
    if (row == count || previous == 0)
        return;
    dw_browse->setItem(row, "fz_column", dw_browse->item(previous, "fz_column"));
    dw_browse->setRowState(row, RowState::Unchanged);
    dw_browse->setCurrentColumn("fz_value");
}

// A spreadsheet names the lists as they are shown.
void w_fz::ue_afterimport()
{
    const QList<EditStyle::Code> lists = dw_browse->object("fz_column")->edit.codes;
    for (int row = dw_browse->nextChangedRow(0); row > 0; row = dw_browse->nextChangedRow(row)) {
        const auto named =
            std::ranges::find(lists, dw_browse->text(row, "fz_column"), &EditStyle::Code::display);
        if (named != lists.end())
            dw_browse->setItem(row, "fz_column", named->data);
    }
    EditableList::ue_afterimport();
}

#include "moc_w_fz.cpp"
