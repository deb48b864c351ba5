// The document window's controls, its opening and closing, and finding documents.

#include "quillon/sheets/document/w_mainchild_base.h"

#include "context/context.h"
#include "context/main_frame.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/query/where_clause.h"
#include "quillon/sheets/document/m_detail.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/record/record.h"
#include "quillon/util/string_functions.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

#include <QScopedValueRollback>

namespace {

constexpr int reportDesigner = 202119;
constexpr int bottomMargin = 60;

dw_keysearch *makeGrid(QWidget *window, int height)
{
    auto *grid = units::make<dw_keysearch>({0, 0, 4096, height}, window);
    grid->setTransaction(&sqlca());
    return grid;
}

// Any change of the head row reloads the lines, so neither a key nor the wheel may cause one.
dw_keysearch *makeForm(QWidget *window, int height)
{
    dw_keysearch *form = makeGrid(window, height);
    form->setKeysChangeRow(false);
    form->setScrollBars(false, false);
    form->setBordered(false);
    form->onWheel.replace([](int) { return true; });
    return form;
}

dw_keysearch *makeHead(QWidget *window)
{
    dw_keysearch *head = makeForm(window, 816);
    head->onClicked.replace([](const Hit &) {});
    // The head's own step before saving lets everything pass; completeHead() is hooked to the
    // foot's step instead.
    head->ue_save_pre.replace([] { return true; });
    return head;
}

} // namespace

// Members are initialised in the order in which the class declares them, not in the order of this
// list. The toolbar and the three data controls must therefore be declared before the lookups,
// buttons and lineLayout, which are built from them.
w_mainchild_base::w_mainchild_base()
    : dw_toolbar(new qvx_vo_toolbar(this)), dw_main(makeHead(this)), dw_detail(makeGrid(this, 900)),
      dw_foot(makeForm(this, 164)), lookup_main(new GridLookup(dw_main)),
      lookup_detail(new GridLookup(dw_detail)), lookup_foot(new GridLookup(dw_foot)), buttons(*dw_toolbar),
      lineLayout(*dw_detail), dw_prn(new DataView(this))
{
    setWindowTitle("货品编辑");
    setIcon("AppIcon!");
    setOuterSize(4315, 3788);
    setOpensMaximized(true);
    setTabSequence({dw_main, dw_detail, dw_foot});
    dw_prn->hide();

    dw_toolbar->ib_autosize = false;
    dw_toolbar->forwardToWindow({"ue_ok", "ue_undo", "ue_rowappend", "ue_copy", "ue_print", "ue_export",
                                 "ue_first", "ue_up", "ue_next", "ue_last", "ue_close", "ue_setcolumn_main",
                                 "ue_save", "ue_insert", "ue_edit", "ue_rowdelete", "ue_query", "ue_delete",
                                 "ue_refresh"});

    wireHead();
    wireLookups();
    dw_detail->setContextMenuPolicy(Qt::NoContextMenu);
    dw_detail->onRightClicked.extend([this](const Hit &) { popUpLineMenu(); });
    // The handler in place is captured before it is replaced, and it still decides the answer. The
    // lines are computed again after it, whatever it answers, since a formula may read the changed
    // column.
    dw_detail->onItemChanged.replace([this, inherited = dw_detail->onItemChanged.handler()](
                                         int row, const QString &column, const QString &data) {
        const DataView::ItemAnswer answer = inherited(row, column, data);
        computeLinesSoon();
        return answer;
    });
    dw_foot->ue_save_pre.extend([this] { return completeHead(); });
}

void w_mainchild_base::wireHead()
{
    // Moving to another head row is what brings in its lines, so the methods that move need not
    // load them. Without a row nothing happens here, which is why wf_retrieve() clears the lines
    // itself when it finds no document.
    dw_main->onRowFocusChanged.extend([this](int row) {
        if (row > 0)
            wf_set_relation(row);
    });
    dw_main->onButtonClicked.extend([this](const Hit &hit) {
        const int row = dw_main->currentRow();
        if (row > 0 && hit.object == "b_bm")
            dw_main->offerItem(row, is_key_column,
                               numbering.proposeCode(dw_main->text(row, "lb_bm"), ii_first_lb_len));
    });
    // Only the head sets ib_focus, so it is false while the cursor is in the foot.
    dw_main->onFocusIn.extend([this] { ib_focus = true; });
    // The foot shows more of the head's row: leaving either leaves the head.
    for (dw_keysearch *form : {dw_main, dw_foot})
        form->onFocusOut.extend([this] { ib_focus = false; });
}

void w_mainchild_base::popUpLineMenu()
{
    if (!ib_allowedit)
        return;
    m_detail menu;
    menu.popup(this, input::pointerPosition(this) + QPoint(0, pf_getmainheight()));
}

// --- Opening and closing

// Without its buttons the document is of no use; the user has been told why.
void w_mainchild_base::opened()
{
    // Returning here also keeps ue_postopen() from being posted, so the rest of the start-up does
    // not run without the methods.
    if (wf_loadmenu() < 0) {
        close();
        return;
    }
    // The foot works on the head's rows and is never retrieved itself; it only has to be scrolled
    // to the same row, as wf_set_relation() does.
    dw_foot->shareFrom(*dw_main);
    dw_main->setFocus();
    ue_donotedit();
    // Posted rather than called, so the start-up reads of the database run after this method has
    // returned.
    events::post(this, "ue_postopen");
}

int w_mainchild_base::wf_loadmenu()
{
    const stru_openfuncpara &function = context().str_lastfunc;
    std::tie(is_funcid, is_funcname, is_micohelp, is_para) =
        std::tie(function.efid, function.efname, function.efmicohelp, function.para);
    if (!ids_method.load(is_funcid))
        return -1;
    is_funcpriv = ids_method.letters();
    buttons.addMethods(ids_method, is_funcid, [this](const QString &event) { return wf_get_menu(event); });
    return 1;
}

// The order matters: wf_initial_cx() must have retrieved the conditions before record() turns them
// into is_cx_base, which ue_query() later passes to the query window. ib_open is cleared last and
// so stays set during the whole start-up.
void w_mainchild_base::ue_postopen()
{
    buttons.addCloseButton();
    ue_initial();
    wf_setbuttons();
    wf_initial_cx();
    const int ii_pop_edit =
        sqlca()
            .selectRow("select pop_edit_flag from xh_tbl where func_id = ?", {is_funcid.toLongLong()})[0]
            .toInt();
    ue_initial_cx();
    is_cx_base = m_conditions.record(il_main_xh, ii_pop_edit);
    wf_get_reportname();
    ib_open = false;
}

// Rules that cannot be read are the database's fault, not bad rules.
void w_mainchild_base::ue_initial()
{
    // None of these outcomes stops the window from opening; the user is only told.
    switch (numbering.load()) {
    case DocumentNumbering::Loaded::Ok:
        break;
    case DocumentNumbering::Loaded::NoRule:
        dialogs::message("提示", "单据编号规则异常");
        break;
    case DocumentNumbering::Loaded::Failed:
        dw_main->onDatabaseError(sqlca().error());
        break;
    }
}

void w_mainchild_base::wf_initial_cx()
{
    m_conditions.retrieve(il_main_xh);
}

void w_mainchild_base::resized(int, int)
{
    ue_postresize();
}

void w_mainchild_base::ue_postresize()
{
    // The lines take the height that the other controls leave. In a room 3000 high, with a toolbar
    // of 200, a head of 816 and a foot of 164, they start at 1016 and get 3000 - 1016 - 164 - 60 =
    // 1760. The foot then starts at 2776 and ends at 2940, which leaves the bottom margin free. In
    // too small a room the lines shrink to 0 and the foot runs past the edge.
    const QSize room = units::geometry(this).size();
    int top = 0;
    const auto stack = [&](QWidget *control, int height) {
        units::place(control, 0, top, room.width(), height);
        top += height;
    };
    const int footHeight = units::geometry(dw_foot).height();
    stack(dw_toolbar, units::geometry(dw_toolbar).height());
    stack(dw_main, units::geometry(dw_main).height());
    stack(dw_detail, std::max(room.height() - top - footHeight - bottomMargin, 0));
    stack(dw_foot, footHeight);
}

bool w_mainchild_base::closeQuery()
{
    // Runs before the question is asked, so it takes effect even when the user then stays.
    wf_savecolumn();
    // Keeps ib_closewin true while wf_asksave() runs and restores its former value on both
    // returns, so a user who stays does not leave the flag set.
    const QScopedValueRollback closing(ib_closewin, true);
    if (wf_asksave(*dw_main) == record::stay)
        return false;
    // Reached only when the window may close; staying leaves the transaction as it is.
    sqlca().rollback();
    return true;
}

std::optional<bool> w_mainchild_base::holdsChanges() const
{
    return dw_main->holdsEdits() || dw_detail->holdsEdits() || dw_foot->holdsEdits();
}

void w_mainchild_base::ue_close()
{
    close();
}

void w_mainchild_base::ue_design_report()
{
    if (MainFrame *frame = context().mainFrame)
        frame->of_select_function(reportDesigner);
}

// --- Finding documents and moving between them

void w_mainchild_base::ue_query()
{
    // A blank result leaves the documents on screen alone, since wf_retrieve() returns at once on
    // it.
    wf_retrieve(windows::open("w_query", Parcel::of(is_cx_base), this).result.text());
}

void w_mainchild_base::wf_retrieve(const QString &as_where)
{
    if (f_str_isnull(as_where))
        return;
    // The narrowing comes before the trial, because describe() is given the select as dw_main
    // holds it by then. If the narrowing was not applied, the trial is skipped and nothing is
    // retrieved.
    const NarrowedSelect narrowed(*dw_main, as_where);
    // Tried out first, since a failed retrieval would drop the documents on screen.
    if (!narrowed.applied() || !sqlca().describe(dw_main->select())) {
        dialogs::message("提示", "查询失败\n" + sqlca().error().text);
        return;
    }
    // A failed read keeps the documents and lines shown, or leaves none and says so.
    if (dw_main->retrieve().none() || dw_main->rowCount() == 0)
        dw_detail->clear();
    wf_setbuttons();
}

void w_mainchild_base::wf_set_relation(int al_row)
{
    // Takes in what is still being typed before the foot leaves its row.
    wf_accepttext();
    dw_foot->scrollToRow(al_row);
    const Value key = dw_main->item(al_row, is_rel_id);
    // A null key has no lines to retrieve, and those of the document shown before must not stay
    // under this row.
    if (key.isNull()) {
        dw_detail->clear();
        return;
    }
    // Lines that a failed read left standing may be another document's, as those of a note just saved
    // when the clerk moves on: they are not shown under this one.
    if (!dw_detail->retrieve({key.toInteger()}).failed())
        return;
    // Reached only after a failed read. If lines of document 12 are still standing when 15 becomes
    // current, the first of them differs from the key and all are dropped; lines of 15 itself
    // stay. One differing line is enough.
    for (int row = 1; row <= dw_detail->rowCount(); ++row) {
        if (dw_detail->item(row, is_rel_id) != key) {
            dw_detail->forgetRows();
            return;
        }
    }
}

void w_mainchild_base::showCurrentDocument()
{
    // Does by hand what a change of the head row sets off, for when the lines must be read again
    // though the row stays the same.
    wf_set_relation(dw_main->currentRow());
    wf_setbuttons();
}

void w_mainchild_base::wf_setbuttons()
{
    // The head row's state alone decides: a new or changed row shows the editing buttons, while
    // edits in the lines by themselves do not switch them.
    const int row = dw_main->currentRow();
    if (dw_main->rowState(row) == RowState::Unchanged)
        buttons.showViewing(row, dw_main->rowCount());
    else
        buttons.showEditing();
}

void w_mainchild_base::ue_first()
{
    // The move changes the head's current row, and the handler set in wireHead() then loads the
    // lines and scrolls the foot.
    record::move(*dw_main, record::Step::First);
    wf_setbuttons();
}

void w_mainchild_base::ue_up()
{
    record::move(*dw_main, record::Step::Prior);
    wf_setbuttons();
}

void w_mainchild_base::ue_next()
{
    record::move(*dw_main, record::Step::Next);
    wf_setbuttons();
}

void w_mainchild_base::ue_last()
{
    record::move(*dw_main, record::Step::Last);
    // Set after the move, because showViewing() takes the new row and the row count: on the last
    // of five documents it gets 5 and 5.
    wf_setbuttons();
}

#include "moc_w_mainchild_base.cpp"
