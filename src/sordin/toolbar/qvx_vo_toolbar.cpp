/*
 * Builds the toolbar and edits its list of items, which callers address by positions that count
 * from 1. A new item is measured, placed behind the last visible one and appended. Edits that
 * shift later items end in of_sort(), started at the first position affected, while changes to a
 * single item are handed to that item. Painting is held back through ib_draw while an item is set
 * up or switched, because its final place is not known yet.
 */
#include "sordin/toolbar/qvx_vo_toolbar.h"

#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/window.h"
#include "sordin/drawing/edges.h"
#include "sordin/drawing/qvx_nvo_api.h"
#include "sordin/toolbar/qvx_nvo_toolbar_button.h"

#include <QScopedValueRollback>

#include <algorithm>

qvx_vo_toolbar::qvx_vo_toolbar(QWidget *parent) : QWidget(parent), m_api(g_api())
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    units::resize(this, 2254, 188);
    of_setborderstyle(edges::etched);
    // Goes through of_settextmode(), which also lays out the still empty list; il_textmode and the
    // border must have their values by then.
    of_setfont("宋体", 10, false, false);
    m_api->of_registerresource(true);
    connect(&il_timer, &QTimer::timeout, this, &qvx_vo_toolbar::followPointerAlongMenuBar);
}

qvx_vo_toolbar::~qvx_vo_toolbar()
{
    // The background picture goes back to the service while this toolbar is still registered with
    // it.
    of_freebkbmp();
    m_api->of_registerresource(false);
}

void qvx_vo_toolbar::forwardToWindow(const QStringList &eventNames)
{
    // Each handler keeps its own copy of the name and looks up the window when the event fires, so
    // the toolbar may change windows after this call.
    for (const QString &name : eventNames)
        events::add(this, name, [this, name] { events::trigger(Window::of(this), name); });
}

void qvx_vo_toolbar::ue_postevent(const QString &aevent)
{
    events::post(this, aevent);
}

int qvx_vo_toolbar::of_add(const QString &abmp, const QString &atext, const QString &aevent,
                           const QString &atip, Menu *aitem, Menu *amenu)
{
    auto button = std::make_unique<qvx_nvo_toolbar_button>(*this);
    {
        // The button has no position yet. The block ends before place(), so that the finished
        // button is marked for painting.
        const QScopedValueRollback quiet(ib_draw, false);
        button->of_init(abmp, atext, aevent, atip, aitem, amenu);
    }
    return place(std::move(button));
}

int qvx_vo_toolbar::of_addline()
{
    auto line = std::make_unique<qvx_nvo_toolbar_obj>(*this);
    line->of_calcsize();
    return place(std::move(line));
}

int qvx_vo_toolbar::place(std::unique_ptr<qvx_nvo_toolbar_obj> item)
{
    // Read before the item joins the list, or the item would be placed behind itself. In an empty
    // row with il_titlebar 10, the first item goes to x = 10.
    const us_point at = of_getnewposition();
    item->of_move(at.x, at.y);
    return of_addobj(std::move(item));
}

int qvx_vo_toolbar::of_addobj(std::unique_ptr<qvx_nvo_toolbar_obj> aobj)
{
    if (!aobj)
        return 0;
    invo_obj.push_back(std::move(aobj));
    // While a menu is read, rebuild() does this work once for all items. Otherwise separators in a
    // column come first, as a wider button widens them too.
    if (!ib_readmenu) {
        if (ib_vertical)
            measureLines();
        of_calcsize();
        of_drawobj(*invo_obj.back());
    }
    return il_objnum();
}

bool qvx_vo_toolbar::of_delete(int aindex)
{
    const qvx_nvo_toolbar_obj *item = of_getobj(aindex);
    if (!item)
        return false;
    // A copy, because erase() destroys the item.
    const us_rect vacated = item->ius_r;
    invo_obj.erase(invo_obj.begin() + (aindex - 1));
    // With autosize the later items close the gap; without it they stay put and just the hole is
    // repainted. After the last item is deleted, aindex is one past the end, which of_sort()
    // accepts.
    if (ib_autosize)
        of_sort(aindex);
    else
        of_invalidaterect(vacated);
    return true;
}

bool qvx_vo_toolbar::of_move(int oldindex, int newindex)
{
    if (oldindex == newindex)
        return true;
    if (!of_getobj(oldindex) || !of_getobj(newindex))
        return false;
    auto item = std::move(invo_obj[oldindex - 1]);
    invo_obj.erase(invo_obj.begin() + (oldindex - 1));
    // The new position counts in the list without the item: moving 2 to 4 in A B C D leaves A C D,
    // then gives A C D B.
    invo_obj.insert(invo_obj.begin() + (newindex - 1), std::move(item));
    of_sort(std::min(oldindex, newindex));
    return true;
}

qvx_nvo_toolbar_obj *qvx_vo_toolbar::of_getobj(int aindex) const
{
    return aindex >= 1 && aindex <= il_objnum() ? invo_obj[aindex - 1].get() : nullptr;
}

int qvx_vo_toolbar::of_getindex(const qvx_nvo_toolbar_obj *aobj) const
{
    for (int index = 1; index <= il_objnum(); ++index)
        if (of_getobj(index) == aobj)
            return index;
    return 0;
}

void qvx_vo_toolbar::of_setenabled(int index, bool enabled)
{
    if (qvx_nvo_toolbar_obj *item = of_getobj(index))
        item->of_setenabled(enabled);
}

void qvx_vo_toolbar::of_setvisible(int index, bool visible)
{
    qvx_nvo_toolbar_obj *item = of_getobj(index);
    if (!item)
        return;
    {
        const QScopedValueRollback quiet(ib_draw, false);
        item->of_setvisible(visible);
    }
    // The item may have left or entered the row, so everything from its position on is placed and
    // repainted, outside the quiet block.
    of_sort(index);
}

void qvx_vo_toolbar::of_setchecked(int index, bool checked)
{
    if (qvx_nvo_toolbar_obj *item = of_getobj(index))
        item->of_setchecked(checked);
}

void qvx_vo_toolbar::of_setbmp(int aindex, const QString &abmp)
{
    if (qvx_nvo_toolbar_obj *item = of_getobj(aindex))
        item->of_setbmp(abmp);
}

#include "moc_qvx_vo_toolbar.cpp"
