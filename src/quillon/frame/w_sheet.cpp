#include "quillon/frame/w_sheet.h"

#include "context/context.h"
#include "platform/ui/controls/picture.h"
#include "platform/ui/controls/progress_bar.h"
#include "platform/ui/data_view.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "quillon/frame/u_statusbar.h"
#include "quillon/menus/m_frame.h"
#include "quillon/util/help.h"
#include "quillon/util/window_functions.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

REGISTER_WINDOW(w_sheet);

namespace {

u_statusbar *classicStatusBar()
{
    const Window *frame = windows::find("w_frame");
    return frame ? frame->findChild<u_statusbar *>() : nullptr;
}

} // namespace

w_sheet::w_sheet()
{
    units::place(this, 201, 200, 2958, 1884);
    setOpensMaximized(true);

    dw_toolbar = new qvx_vo_toolbar(this);
    dw_toolbar->ib_autosize = false;
    dw_toolbar->forwardToWindow({"ue_help"});
    dw_title = units::make<DataView>({0, 0, 2304, 120}, this, "d_title");
    dw_title->setBordered(false);
    dw_title->setFocusPolicy(Qt::NoFocus);
    lv_icon = units::make<Picture>({27, 4, 78, 68}, this);
}

void w_sheet::opened()
{
    const stru_openfuncpara &function = context().str_lastfunc;
    is_funcid = function.efid;
    is_funcname = function.efname;
    is_micohelp = function.efmicohelp;
    is_para = function.para;

    units::setHeight(dw_title, dw_title->definition().headerHeight);
    of_settitle(is_funcname);
    takeSelectionTarget();

    // Without its buttons the sheet is of no use; the user has been told why.
    if (!ids_method.load(is_funcid)) {
        close();
        return;
    }
    is_funcpriv = ids_method.letters();
    buildToolbar();
    is_menuitems = {ids_method.firstListLetters(), {}, {}, {}, {}};

    events::trigger(this, "ue_preopen");
    events::post(this, "ue_postopen");
}

void w_sheet::takeSelectionTarget()
{
    is_select_col = parameter().text();
    if (!is_select_col.isEmpty())
        ids_select = &m_ownSelection;
    else if (RowStore *const *given = parameter().get<RowStore *>())
        ids_select = *given;
    ib_select = ids_select != nullptr;
}

void w_sheet::buildToolbar()
{
    const RedrawLock drawOnce(dw_toolbar);
    ids_method.addButtons(*dw_toolbar, [this](const QString &event) { return wf_get_menu(event); });
    if (ib_select) {
        dw_toolbar->of_addline();
        dw_toolbar->of_add("custom038!", "选  择", "ue_select", "确认选中的行");
    }
    finishToolbar();
}

void w_sheet::finishToolbar()
{
    dw_toolbar->of_settextmode(qvx_vo_toolbar::CaptionBelow);
    dw_toolbar->of_setcache(true);
}

void w_sheet::ue_postopen()
{
    dw_toolbar->of_addline();
    dw_toolbar->of_add("close!", "关闭", "ue_close", "关闭当前窗口");
    finishToolbar();
}

void w_sheet::activated()
{
    of_setmenuitem();
    // The control that has the keyboard in this sheet keeps it.
    QWidget *control = focusWidget();
    (control && control->isVisibleTo(this) ? control : this)->setFocus();
}

void w_sheet::resized(int width, int)
{
    const QRect toolbar = units::geometry(dw_toolbar);
    units::place(dw_toolbar, 18, toolbar.y(), width, toolbar.height());
    units::setHeight(dw_title, 0);
    lv_icon->hide();
    ii_starty = toolbar.y() + toolbar.height();
    events::trigger(this, "ue_postresize");
}

bool w_sheet::keyPressed(const KeyPress &key)
{
    if (key.key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

bool w_sheet::of_isselect()
{
    if (!ids_select)
        return !is_select_col.isEmpty();
    ids_temp.setDefinition(ids_select->definition());
    ids_temp.setTransaction(&sqlca());
    return true;
}

void w_sheet::of_setmenuitem()
{
    // Alt keys go to the dock's active document, so a sheet in a window of its own must not bind them.
    m_frame *mainMenu = m_frame::current();
    if (!mainMenu || kind() != Kind::Document)
        return;
    mainMenu->operationMenu().enabled = true;
    pf_resetmenuitem();
    is_menu = ids_method.bindOperationItems();
    pf_setwinitemvisible(true);
    if (ib_setitems)
        of_setmenuitems(is_lastitems);
}

void w_sheet::pf_resetmenuitem()
{
    if (m_frame *mainMenu = m_frame::current())
        mainMenu->resetOperationItems();
}

void w_sheet::pf_resetmenuitem(Menu &v_menu)
{
    m_frame::resetOperationItem(v_menu);
}

void w_sheet::pf_setwinitemvisible(bool v_val)
{
    if (m_frame *mainMenu = m_frame::current())
        mainMenu->showWindowItems(v_val);
}

void w_sheet::of_setmenuitems(bool ab_boolean, const QString &as_items)
{
    m_frame *mainMenu = m_frame::current();
    if (!mainMenu)
        return;
    QString enabled;
    for (char code = 'A'; code <= 'Z'; ++code) {
        const QChar letter(code);
        const bool switched = is_funcpriv.contains(letter) && as_items.contains(letter, Qt::CaseInsensitive);
        if (switched ? ab_boolean : mainMenu->operationItem(letter)->enabled)
            enabled += letter;
    }
    of_setmenuitems(enabled);
}

void w_sheet::of_setmessage(const QString &as_txt)
{
    if (u_statusbar *bar = classicStatusBar())
        bar->of_settext(1, as_txt);
}

void w_sheet::of_setstatus(const QString &as_txt)
{
    if (u_statusbar *bar = classicStatusBar())
        bar->of_settext(2, as_txt);
}

void w_sheet::of_setprogress(int ai_val)
{
    if (u_statusbar *bar = classicStatusBar())
        bar->of_setprogressrange(ai_val);
}

void w_sheet::of_progressstepit()
{
    if (u_statusbar *bar = classicStatusBar())
        bar->hpb_progress->advance();
}

void w_sheet::of_settitle(const QString &txt)
{
    dw_title->modify("t_title").text = txt;
}

void w_sheet::of_seticon(const QString &pic)
{
    lv_icon->setPicture(pic);
    lv_icon->raise();
}

void w_sheet::ue_help()
{
    openHelp();
}

int w_sheet::wf_htmlhelp(const Window *win, const QString &helpfile, const QString &topic)
{
    return WindowFunctions::wf_htmlhelp(win, helpfile, topic);
}

#include "moc_w_sheet.cpp"
