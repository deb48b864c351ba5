// What the pointer does in the function lists of the navigation page.

#include "context/context.h"
#include "context/main_frame.h"
#include "quillon/frame/favourites.h"
#include "quillon/menus/m_pub_popmenu.h"
#include "tabrel/navigation/function_page.h"
#include "tabrel/navigation/w_module.h"

namespace {

// 0 beside the functions and on their pictures.
qint64 functionInRow(const DataView &list, const Hit &hit)
{
    const bool onName = !hit.object.isEmpty() && hit.kind != Element::Kind::Picture;
    return onName ? list.integer(hit.row, "funcid") : 0;
}

void launch(qint64 funcid)
{
    if (MainFrame *frame = context().mainFrame; frame && funcid != 0)
        frame->of_select_function(funcid);
}

} // namespace

void w_module::connectFunctions()
{
    // For dw_mid and dw_but showModule tells the first failure itself, and a message from each
    // list would repeat it.
    for (DataView *list : std::initializer_list<DataView *>{dw_mid, dw_but, dw_right})
        list->onDatabaseError.replace([](const DbError &) {});

    dw_mid->onMouseMoved.extend([this](const Hit &hit) { of_setfocusrow(*dw_mid, hit); });
    dw_mid->onClicked.extend([this](const Hit &hit) {
        // In the grid a click counts only in the row that of_setfocusrow noted last. Once the
        // pointer has passed the name in row 3, a click on that row's picture starts the function
        // too, while a click in row 4 does nothing until its name has been passed.
        if (!dw_mid->isGrid())
            launch(dw_mid->functionAt(hit));
        else if (hit.row == il_row)
            launch(dw_mid->integer(hit.row, "funcid"));
    });
    dw_mid->onRightClicked.extend([this](const Hit &hit) {
        // On a designed page a picture starts its function but offers no menu; only the texts do.
        // An id of 0 ends in offerFavourite without a menu.
        if (dw_mid->isGrid())
            offerFavourite(*dw_mid, dw_mid->integer(hit.row, "funcid"));
        else if (hit.kind == Element::Kind::Text)
            offerFavourite(*dw_mid, dw_mid->functionAt(hit));
    });

    dw_but->onMouseMoved.extend([this](const Hit &hit) {
        of_setfocusrow(*dw_but, hit);
        dw_but->setToolTip(dw_but->text(hit.row, "explanation"));
    });
    dw_but->onClicked.extend([this](const Hit &hit) { launch(functionInRow(*dw_but, hit)); });
    dw_but->onRightClicked.extend(
        [this](const Hit &hit) { offerFavourite(*dw_but, functionInRow(*dw_but, hit)); });

    dw_right->onMouseMoved.extend([this](const Hit &hit) {
        if (hit.row > 0)
            dw_right->scrollToRow(hit.row);
    });
    dw_right->onClicked.extend([this](const Hit &hit) { launch(functionInRow(*dw_right, hit)); });
}

void w_module::of_setfocusrow(DataView &ld_dw, const Hit &hit)
{
    if (hit.row == 0 || !hit.object.startsWith("funcname_"))
        return;
    ld_dw.scrollToRow(hit.row);
    // Shared by dw_mid and dw_but, so a name passed in one list replaces the row noted for the
    // other.
    il_row = hit.row;
}

void w_module::offerFavourite(DataView &list, qint64 funcid)
{
    if (funcid == 0)
        return;
    // Kept for wf_cygn, which is told only the kind of change and not the function.
    il_selectedid = funcid;
    m_pub_popmenu menu;
    menu.of_setparent(this);
    // Goes by the list that was clicked, so dw_but offers to add even while dw_mid shows the
    // favourites.
    Menu *offered = list.definitionName() == "d_sys_function_cygn" ? menu.m_del : menu.m_add;
    offered->visible = offered->enabled = true;
    menu.m_cygn->popupAtPointer(&list);
}

void w_module::wf_cygn(const QString &as_para)
{
    favourites::wf_cygn(il_selectedid, as_para);
}
