// The record edit window: typing in its form, lookups and pickers.

#include "context/context.h"
#include "context/main_frame.h"
#include "platform/ui/controls/picture.h"
#include "platform/ui/controls/picture_button.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/edit/w_edit_base.h"
#include "quillon/sheets/lookup/auxiliary_values.h"
#include "quillon/sheets/lookup/column_tags.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/lookup/name_columns.h"
#include "quillon/util/memory_code.h"
#include "quillon/util/string_functions.h"

#include <QScopedValueRollback>

namespace {

// Ties a code column to the picker window that fills it and to the function number that the main
// frame is asked about before that window opens.
struct CodePicker {
    const char *column;
    int funcid;
    const char *window;
};

// The department and stock columns share one window but are asked about under different numbers,
// so one may open where the other does not.
constexpr CodePicker codePickers[] = {{"ywperson_bm", 206006, "w_person"},
                                      {"dept_bm", 206008, "w_dept"},
                                      {"stock_bm", 206007, "w_dept"},
                                      {"kh_bm", 206002, "w_kh"}};

QString chooseCodeFor(const QString &column, Window *opener)
{
    // Empty text covers several cases alike: a column without a picker, no main frame, an answer
    // other than 1, or a picker that gave no text. The caller treats each as nothing chosen.
    MainFrame *frame = context().mainFrame;
    for (const CodePicker &picker : codePickers) {
        if (column == picker.column && frame && frame->of_select_tools(picker.funcid) == 1)
            return windows::open(picker.window, "yes", opener).result.text();
    }
    return {};
}

} // namespace

void w_edit_base::connectForm()
{
    dw_browse->setTransaction(&sqlca());
    dw_browse->onDefinitionChanged.extend([this] { dw_browse->setKeysChangeRow(isGrid()); });
    dw_browse->onRowFocusChanged.extend([this](int row) { keepListOn(row); });
    dw_browse->onClicked.replace([](const Hit &) {});
    dw_browse->onWheel.replace([](int) { return true; });
    dw_browse->onButtonClicked.extend([this](const Hit &hit) {
        if (hit.object == "b_bm")
            generateCode();
    });
    dw_browse->onEditChanged.extend([this](int, const QString &, const QString &) { typed(); });
    dw_browse->deriveColumn(
        "memory_code", [this] { return is_key_cnname; },
        [this](const QString &name) { return memory_code::of(name, *dw_browse); });
    dw_browse->onItemChanged.extend([this](int, const QString &, const QString &) {
        wf_setbuttons();
        return DataView::ItemAnswer::Accept;
    });
    // The capture takes the present handler before replace() puts this one in its place. That
    // handler runs first, and isCodeFree() is asked only once it has agreed.
    dw_browse->ue_save_pre.replace(
        [this, inherited = dw_browse->ue_save_pre.handler()] { return inherited() && isCodeFree(); });
}

void w_edit_base::connectLookup()
{
    lookup->nameInset = 4;
    // The form's name columns give way to their codes whatever its style.
    lookup->namesInRows = true;
    lookup->auxiliaryMargin = 60;
    // The style is asked at each cell entered rather than once here, because the definition of
    // dw_browse can change after the connections are made.
    lookup->onCellEntered.replace([this] { isGrid() ? ue_showcx_morerow() : ue_showcx(); });
    lookup->onTyped.replace([this] { ue_retrieve(); });
    lookup->onTaken.replace([this](const QString &column, const QString &value) {
        ue_itemchanged(column, value);
        wf_setbuttons();
    });
    lookup->cb_sel->onClicked.replace([this] { pickAuxiliaryValue(); });
    lookup->cb_cx->onClicked.replace([this] { pickCode(); });
    dw_browse->onKey.extend([this](const KeyPress &press) { return lookup->key(press); });
    dw_browse->onEnter.extend([this] {
        enterPressed();
        return true;
    });
}

bool w_edit_base::isGrid() const
{
    return dw_browse->definition().style == Definition::Style::Grid;
}

void w_edit_base::ue_showcx()
{
    lookup->prepare(LookupList::Shape::Form);
}

void w_edit_base::ue_showcx_morerow()
{
    lookup->prepare(LookupList::Shape::Rows);
}

int w_edit_base::ue_retrieve()
{
    return lookup->retrieve();
}

void w_edit_base::typed()
{
    // m_typing is true just while wf_setbuttons() runs, and the rollback restores its earlier
    // value on leaving the block, however that happens.
    if (!ib_enabled) {
        const QScopedValueRollback typing(m_typing, true);
        wf_setbuttons();
    }
}

void w_edit_base::enterPressed()
{
    const QString column = dw_browse->currentColumn();
    // In the last column Enter ends here, before the highlighted row of the lookup would be taken.
    if (column == is_last_column)
        return;
    // The column was read above, before this call, so the next step counts from where Enter was
    // pressed even if taking the row moves the cursor.
    lookup->takeHighlighted();
    // Past the end of the Enter order, or outside it, the next column is this one: a code column then
    // keeps the cursor for its list, and any other column passes it on as Tab does.
    const qsizetype place = m_layout.is_tab_col.indexOf(column);
    // With the order a, b, c, Enter in b finds place 1 and gives c. In c, place 3 does not exist
    // and the default gives c again.
    const QString next = place < 0 ? column : m_layout.is_tab_col.value(place + 1, column);
    if (column_tags::hasConfiguredList(*dw_browse, next))
        lookup->goTo(next);
    else
        dw_browse->pressKey(Qt::Key_Tab);
}

void w_edit_base::pickAuxiliaryValue()
{
    if (dw_browse->currentRow() < 1)
        return;
    // The lookup needs the document number before it picks. ue_afterselect() follows a successful
    // pick, while the buttons are set after either outcome.
    lookup->bill_xh = il_bill_xh;
    if (lookup->pickAuxiliaryValue())
        ue_afterselect();
    wf_setbuttons();
}

void w_edit_base::pickCode()
{
    const int row = dw_browse->currentRow();
    if (row < 1)
        return;
    // Row and column are kept in locals, so the code goes to the cell that asked for it, and the
    // cursor returns there, whatever is_cur_col becomes while the picker is open.
    const QString column = lookup->is_cur_col;
    // Without a chosen code the cell keeps its value; focus and cursor still go back to it.
    if (const QString code = chooseCodeFor(column, this); !code.isEmpty())
        dw_browse->offerItem(row, column, code);
    dw_browse->setFocus();
    lookup->goTo(column);
    wf_setbuttons();
}

// The answer is 1 whatever showName() did, so it tells a caller nothing about success.
int w_edit_base::wf_setcol_visible(RowStore &ad_dw, const QString &as_col) const
{
    name_columns::showName(ad_dw, as_col, lookup->nameInset);
    return 1;
}

int w_edit_base::wf_autoadd(const RowStore &ad_dw, int ai_row, const QStringList &as_child_col,
                            const QStringList &as_fz_col)
{
    // The lookup is refreshed before the row's values are added; the result is that of addRow()
    // alone.
    lookup->refresh();
    return auxiliary_values::addRow(ad_dw, ai_row, as_child_col, as_fz_col);
}

int w_edit_base::wf_setdddw(RowStore &ad_dw, const QStringList &as_child_column,
                            const QStringList &as_fz_column)
{
    return auxiliary_values::fillDropDowns(ad_dw, as_child_column, as_fz_column);
}
