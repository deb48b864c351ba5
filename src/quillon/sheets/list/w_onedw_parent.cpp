/*
 * Builds the list sheet, places its panes and carries out its layout and print commands. On
 * opening, the layout stored under il_bill_xh is loaded into dw_browse, and where nothing is
 * stored the list's present one is captured instead. A layout that the user has rearranged is
 * captured again before printing and on closing. The tree, the split bar and the toolbar reach the
 * list through the handlers set in the constructor.
 */
#include "quillon/sheets/list/w_onedw_parent.h"

#include "context/context.h"
#include "platform/ui/controls/picture.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/print_preview.h"
#include "quillon/print/s_preview.h"
#include "quillon/sheets/list/page_settings.h"
#include "quillon/sheets/list/print_decorations.h"
#include "quillon/sheets/list/split_bar.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

REGISTER_WINDOW(w_onedw_parent);

namespace {

dw_keysearch *placeList(QWidget *sheet, int x, int y)
{
    auto *list = new dw_keysearch(sheet);
    units::move(list, x, y);
    return list;
}

} // namespace

w_onedw_parent::w_onedw_parent()
    : tv_browse(new ou_tvdw(this)), dw_browse(placeList(this, 1289, 184)),
      st_splitbar(units::make<SplitBar>({1160, 110, 20, 68}, this)), dw_lb_cx(placeList(this, 1294, 1140)),
      dw_rela(placeList(this, 1289, 1112)), dw_prn(placeList(this, 1499, 1124)), m_layout(*dw_browse)
{
    units::resize(this, 4507, 1888);
    units::move(dw_toolbar, 0, 8);
    for (QWidget *unused : QList<QWidget *>{dw_title, lv_icon, dw_lb_cx, dw_rela})
        unused->hide();

    dw_toolbar->forwardToWindow(
        {"ue_undo",   "ue_rowappend",    "ue_copy",   "ue_print",   "ue_export",         "ue_first",
         "ue_up",     "ue_next",         "ue_last",   "ue_close",   "ue_setcolumn_main", "ue_save",
         "ue_insert", "ue_insert_child", "ue_edit",   "ue_dele_lb", "ue_modify",         "ue_rowdelete",
         "ue_query",  "ue_setcolumn",    "ue_import", "ue_select",  "ue_refresh"});
    st_splitbar->onReleased.replace([this] { ue_postresize(); });
    // itv_item is set before ue_filter runs, so a filter handler can read the new selection from
    // it. A handle that the tree has no item for changes nothing.
    tv_browse->onSelectionChanged.extend([this](int, int newhandle) {
        if (const auto item = tv_browse->item(newhandle)) {
            itv_item = *item;
            events::trigger(dw_browse, "ue_filter");
        }
    });
    connectList();
}

void w_onedw_parent::ue_postopen()
{
    // The order matters: wf_setselect() runs after the layout is loaded, so what it sets on
    // check_flag has the last word.
    w_sheet::ue_postopen();
    wf_loadsetting(il_bill_xh);
    wf_setselect();
}

void w_onedw_parent::ue_postresize()
{
    // Without a tree the bar goes to x 0, which gives the tree no width and starts the list at 18.
    if (tv_browse->isHidden()) {
        units::move(st_splitbar, 0, 0);
        st_splitbar->hide();
    }
    const QSize room = units::geometry(this).size();
    const QRect bar = units::geometry(st_splitbar);
    const int top = ii_starty + 12;
    const int height = room.height() - 20 - ii_starty;
    // The bar's x decides both panes. With the bar at 1160 in a sheet 4507 wide, the tree is 1160
    // wide and the list runs from 1178 with a width of 3289.
    const int listX = bar.x() + 18;
    units::place(tv_browse, 0, top, bar.x(), height);
    units::place(st_splitbar, bar.x(), top, bar.width(), height);
    units::place(dw_browse, listX, top, room.width() - 40 - listX, height);
}

bool w_onedw_parent::keyPressed(const KeyPress &key)
{
    if (key.key != Qt::Key_F12)
        return w_sheet::keyPressed(key);
    ue_restoreformat();
    return true;
}

bool w_onedw_parent::closeQuery()
{
    // A sheet opened for selection leaves the stored layout alone. The answer is true in either
    // case, so a capture that fails does not keep the sheet open.
    if (!of_isselect())
        wf_savecolumn();
    return true;
}

int w_onedw_parent::ue_save()
{
    dw_browse->ue_save();
    return 1;
}

void w_onedw_parent::ue_import()
{
    if (dw_browse->ue_import() == 1)
        ue_afterimport();
}

void w_onedw_parent::ue_sort()
{
    windows::open("w_systemsort", Parcel::of<RowStore *>(dw_browse), this);
}

int w_onedw_parent::wf_getvisibleobj(int al_xh)
{
    return m_layout.capture(al_xh) ? 1 : -1;
}

int w_onedw_parent::wf_loadsetting(int al_xh)
{
    // Gives 1 whatever the load came to; only NothingStored leads to a capture.
    if (m_layout.load(al_xh) == ListLayout::Loaded::NothingStored)
        wf_getvisibleobj(al_xh);
    return 1;
}

void w_onedw_parent::wf_savecolumn()
{
    if (m_layout.wasRearranged())
        wf_getvisibleobj(il_bill_xh);
}

int w_onedw_parent::wf_del_format(int al_xh)
{
    return ListLayout::remove(al_xh) ? 1 : -1;
}

void w_onedw_parent::ue_setcolumn()
{
    // The dialog's result is 1 only when it has stored a change, so a cancelled one does not
    // reload the layout.
    if (windows::open("w_column_set", il_bill_xh, this).result.value() == Value(1))
        wf_loadsetting(il_bill_xh);
}

void w_onedw_parent::ue_restoreformat()
{
    // Setting the definition anew undoes the user's arrangement, and the capture then puts the
    // definition's own layout in place of the stored one.
    dw_browse->setDefinition(dw_browse->definitionName());
    wf_getvisibleobj(il_bill_xh);
}

void w_onedw_parent::ue_print()
{
    // The layout is captured first because it is loaded again after the preview, which would
    // otherwise undo a rearrangement not yet stored. ue_preprint() is the descendant's chance to
    // fill dw_prn and set ib_allow_add; while that is false no preview opens.
    wf_savecolumn();
    ue_preprint();
    if (!ib_allow_add)
        return;
    windows::open("w_preview", Parcel::of(s_preview{dw_prn, il_bill_xh}), this);
    wf_loadsetting(il_bill_xh);
}

void w_onedw_parent::ue_printpreview()
{
    windows::open("w_print_preview", Parcel::of<RowStore *>(dw_browse), this);
}

void w_onedw_parent::ue_unprintpreview()
{
    dw_browse->setPreview(false);
    dw_browse->preview().setRulers(false);
}

void w_onedw_parent::wf_saveprinter()
{
    page_settings::save(*dw_browse);
}

void w_onedw_parent::wf_loadprinter()
{
    page_settings::load(*dw_browse);
}

void w_onedw_parent::wf_add_object(const QString &obj_type, const QString &as_text,
                                   const QString &as_lastcolumn, Band as_band)
{
    addPrintDecoration(*dw_browse, obj_type, as_text, as_lastcolumn, as_band);
}

#include "moc_w_onedw_parent.cpp"
