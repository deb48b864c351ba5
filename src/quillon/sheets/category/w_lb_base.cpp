/*
 * Shows a hierarchy of categories as a tree in a modal window and hands the choice back to the
 * opener. ue_preopen() asks categories() for the hierarchy, and openCategories() binds the tree
 * and the lists to it. After that takeSelection() keeps the current handle, level, code and parent
 * code, which the events of dw_lb, the retrieval and ue_select() work from. filterListByTree()
 * makes dw_browse follow the tree.
 */
#include "quillon/sheets/category/w_lb_base.h"

#include "context/context.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "quillon/query/where_clause.h"
#include "quillon/sheets/category/category_row.h"
#include "quillon/sheets/conditions/condition_text.h"
#include "quillon/sheets/list/split_bar.h"
#include "quillon/util/window_functions.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

REGISTER_WINDOW(w_lb_base);

namespace {

constexpr int designedWidth = 3008;
constexpr int categoryLayoutKind = 9999;

void bind(RowStore &list, const QString &definition)
{
    list.setDefinition(definition);
    list.setTransaction(&sqlca());
}

} // namespace

w_lb_base::w_lb_base() : dw_lb(new CategoryRow(this))
{
    setKind(Kind::Modal);
    setOpensMaximized(false);
    setOpensCentred(true);
    setWindowTitle(productCategories.rootLabel);
    setOuterSize(designedWidth, 2272);
    units::move(st_splitbar, 1033, 1176);
    for (QWidget *hidden : QList<QWidget *>{dw_browse, st_splitbar, dw_lb, dw_prn})
        hidden->hide();
    dw_browse->tag = productCategories.rootLabel;
    dw_prn->setTransaction(&sqlca());

    tv_browse->setPictures({"Application!", "Custom039!", "Custom050!", "pict\\Report.bmp",
                            "pict\\func_otheritem.gif", "window!", "Rectangle!", "SelectAll!", "SQL!",
                            "EditObject!", "icon:folder-green"});
    // takeSelection() sets the is_id that the handlers of filterListByTree() read, so these two
    // must be attached before those.
    tv_browse->onSelectionChanged.extend([this](int, int newhandle) { takeSelection(newhandle); });
    tv_browse->onClicked.extend([this](int handle) { takeSelection(handle); });

    dw_lb->ue_insert_item.replace(std::bind_front(&w_lb_base::wf_insert_item, this));
    // The saved code replaces is_id, so a later retrieval or ue_select() uses it without a new
    // selection in the tree.
    dw_lb->ue_edit_item.replace([this](const QString &as_bm, const QString &as_mc) {
        tv_browse->of_setlabel(as_bm, as_mc);
        is_id = as_bm;
    });
    dw_lb->ue_refresh_bm.replace([this] { tv_browse->of_refresh(il_hdl_cur); });
}

void w_lb_base::opened()
{
    w_onedw_parent::opened();
    ib_allow_add = true;
}

// Replaces the constructor's title with that of categories(). The list gets its definition before
// readOnly is set, since the flag is changed in that definition. The height follows the parent
// window, so one of 2600 units gives 2100; without a parent the designed height stays.
void w_lb_base::ue_preopen()
{
    const CategoryKind hierarchy = categories();
    setWindowTitle(hierarchy.rootLabel);
    dw_browse->setDefinition(hierarchy.listObject);
    dw_browse->retrieve();
    dw_browse->modifyDefinition().readOnly = true;
    if (const Window *main = f_getparentwindow())
        setOuterSize(designedWidth, units::geometry(main).height() - 500);
    openCategories();
}

void w_lb_base::openCategories()
{
    if (parameter().text() != "yes") {
        dw_toolbar->of_setvisible(1, false);
        dw_toolbar->of_setvisible(2, false);
    }

    const CategoryKind hierarchy = categories();
    is_lb_max_tbl = hierarchy.table;
    is_w_name = hierarchy.editWindow;
    bind(*dw_lb, hierarchy.editObject);
    bind(*dw_lb_cx, hierarchy.childObject);
    bind(*dw_rela, hierarchy.itemsObject);
    il_bill_xh = categoryLayoutKind;

    tv_browse->of_insertroot(hierarchy.rootLabel);
    if (tv_browse->of_setdatasource(hierarchy.treeObject, "lb_bm", "lb_mc", "p_bm", "endflag", "levelid",
                                    "SELPICIDX", {context().gs_userid}) < 0)
        tv_browse->reportUnbound();
}

// The tree fills the width but for a margin on either side: a room of 3008 units leaves it 2976.
void w_lb_base::ue_postresize()
{
    constexpr int margin = 16;
    const QSize room = units::geometry(this).size();
    units::place(tv_browse, margin, ii_starty, room.width() - 2 * margin, room.height() - ii_starty - margin);
}

// The item's whole data, since a code may hold a hyphen.
QString w_lb_base::codeOf(int handle) const
{
    // The root is level 1 and has no code; its empty text makes retrieveCategory() fetch the whole
    // list.
    return tv_browse->level(handle) > 1 ? tv_browse->of_getidtype(handle)->data : QString();
}

// A first-level category is at tree level 2, so il_level becomes 1 and is_p_id is empty because
// its parent is the root. The root itself gives level 0 and leaves dw_lb alone.
void w_lb_base::takeSelection(int handle)
{
    il_hdl_cur = handle;
    il_level = tv_browse->level(handle) - 1;
    is_id = codeOf(handle);
    is_p_id = codeOf(tv_browse->parentItem(handle));
    if (!is_id.isEmpty() && is_id != "0")
        dw_lb->ue_initial();
}

void w_lb_base::filterListByTree()
{
    // Until the first click, a selection without a code retrieves nothing; ue_preopen() has
    // already fetched the full list. After a click, going back to the root fetches it again.
    tv_browse->onSelectionChanged.extend([this](int, int) {
        if (ib_lb_clicked || !is_id.isEmpty())
            retrieveCategory();
    });
    tv_browse->onClicked.extend([this](int) {
        ib_lb_clicked = true;
        retrieveCategory();
    });
}

void w_lb_base::retrieveCategory()
{
    if (is_id.isEmpty()) {
        dw_browse->retrieve();
    } else if (is_id == defaultCategory) {
        // The default category is matched exactly, the others by the start of the code, so that 01
        // also brings 0101.
        retrieveWhere(*dw_browse, "lb_bm=" + sql::literal(is_id));
    } else {
        setInitialCategory(is_id);
        // retrieveWhere() puts the SELECT back, so each selection narrows the full list and not
        // the previous result.
        retrieveWhere(*dw_browse, conditions::startsWith("lb_bm", is_id));
    }
}

void w_lb_base::setInitialCategory(const QString &code)
{
    // Column numbers count from 1, with 0 for a missing column, while the columns of the
    // definition count from 0. A list without lb_bm is left as it is.
    if (const int column = dw_browse->columnNumber("lb_bm"))
        dw_browse->modifyDefinition().columns[column - 1].initial = code;
}

void w_lb_base::wf_setbuttons()
{
    // When the last input fails its check, the menu items keep their state.
    if (!dw_browse->of_checklastinput())
        return;
    of_setmenuitems(true, "INM");
    of_setmenuitems(dw_browse->rowCount() > 0, "MEPV");
    of_setmenuitems(dw_browse->hasChanges(), "S");
    of_setmenuitems(dw_browse->currentRow() > 0, "D");
}

// Closes the window with the code alone when ib_islb_flag is set, otherwise with the highlighted
// rows of dw_browse. With nothing highlighted or no ids_select the window stays open.
void w_lb_base::ue_select()
{
    if (ib_islb_flag) {
        closeWith(is_id);
        return;
    }
    const int first = dw_browse->nextHighlighted();
    if (first == 0 || !ids_select)
        return;
    if (is_select_col.isEmpty()) {
        // A definition that ids_select already has is kept; only its old rows are cleared.
        if (!ids_select->hasDefinition())
            ids_select->setDefinition(dw_browse->definition());
        ids_select->clear();
        // With rows 2 and 5 highlighted, first is 2, the next call gives 5 and the one after it 0,
        // which ends the loop.
        for (int row = first; row > 0; row = dw_browse->nextHighlighted(row))
            dw_browse->copyRows(row, row, *ids_select);
        // Only the pointer is handed over, so ids_select has to outlive this window for the
        // receiver.
        closeWith(Parcel::of<RowStore *>(ids_select));
    } else {
        // With is_select_col set, just the first highlighted row counts.
        returnRow(first);
    }
}

#include "moc_w_lb_base.cpp"
