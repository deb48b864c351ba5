/*
 * Shows text and date conditions above a result list and runs the query they lead to. Opening
 * reads the conditions of il_bill_xh, lays them out and packs pointers to the lists into
 * is_cx_base. A query first commits typed text, then hands that record to the w_query_base dialog,
 * whose answer becomes the condition for dw_browse. Events of the lookup and of the date list pass
 * through the virtual ue_ methods, so a descendant can step in.
 */
#include "quillon/sheets/conditions/w_cx_base.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/events.h"
#include "quillon/query/where_clause.h"
#include "quillon/sheets/conditions/condition_lookup.h"
#include "quillon/sheets/conditions/date_presets.h"
#include "quillon/sheets/conditions/list_queries.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

REGISTER_WINDOW(w_cx_base);

namespace {

constexpr int conditionsTop = 208;
constexpr int conditionsWidth = 2789;
constexpr int mostConditionsShown = 5;
constexpr int listMargin = 18;

// Makes the list as high as its conditions need; gives its lower edge.
int placeConditions(DataView &list, int y)
{
    // At most five rows are shown, the rest are scrolled to: seven rows of height 80 give 400, not
    // 560. No rows give 0, which hides the list and leaves y unchanged.
    const int height = std::min(list.rowCount(), mostConditionsShown) * list.definition().detailHeight;
    units::place(&list, 0, y, conditionsWidth, height);
    list.setVisible(height > 0);
    return y + height;
}

} // namespace

// m_conditions is declared before dw_more and dw_date, so its lists exist by the time their
// pointers are copied here.
w_cx_base::w_cx_base()
    : m_conditions(this), dw_more(m_conditions.dw_more), dw_date(m_conditions.dw_date),
      cb_1(units::make<Button>({2834, conditionsTop, 384, 112}, this, "查询(&F)"))
{
    setKind(Kind::Main);
    units::setWidth(this, 3694);
    tv_browse->hide();
    filterListByTree();
    dw_browse->tag.clear();
    dw_browse->show();
    dw_browse->onRowFocusChanged.replace([](int) {});

    dw_more->setDefinition("d_cx_base_mc");
    for (dw_keysearch *list : {dw_more, dw_date}) {
        list->setBordered(false);
        list->setScrollBars(false, true);
        list->onClicked.replace([](const Hit &) {});
    }
    connectConditionGrid();
    connectDateStrip();
    cb_1->onClicked.replace([this] { acceptConditions(); });
    setTabSequence({dw_date, dw_more, cb_1, dw_browse});
}

void w_cx_base::connectConditionGrid()
{
    // The lookup puts its own key handler on the grid when it is made, so it must come before
    // onKey is replaced below, or it would displace that handler.
    lookup = new ConditionLookup(dw_more);
    lookup->onCellEntered.replace([this] { ue_showcx_detail(); });
    lookup->onTyped.replace([this] { ue_retrieve(); });
    lookup->onTaken.extend(
        [this](const QString &column, const QString &value) { ue_itemchanged(column, value); });

    const auto isInLastColumn = [this] { return dw_more->currentColumn() == is_last_column; };
    dw_more->onKey.replace([=, this](const KeyPress &press) {
        return press.key == Qt::Key_Tab ? isInLastColumn() : lookup->key(press);
    });
    // ConditionLookup::narrow raises this event too, once a single row equals the typed text, so a
    // complete entry is taken and the cursor moves on without Enter being pressed.
    dw_more->onEnter.replace([=, this] {
        if (!isInLastColumn()) {
            lookup->highlightMeant(dw_more->editText());
            lookup->takeHighlighted();
            dw_more->pressKey(Qt::Key_Tab);
        }
        return true;
    });
}

void w_cx_base::connectDateStrip()
{
    date_presets::dropPresetOnTyping(*dw_date);
    dw_date->onItemChanged.extend([this](int row, const QString &column, const QString &text) {
        if (column == "ymd")
            ue_itemchanged2(row, column, text);
        return DataView::ItemAnswer::Accept;
    });
    dw_date->onEnter.replace([this] {
        dw_date->pressKey(Qt::Key_Tab);
        return true;
    });
}

// Runs after ue_preopen, where il_bill_xh is set. The conditions must be read before the focus is
// chosen, since arrange decides which lists are visible; ue_initial_cx comes last, when there are
// rows and a record to work on.
void w_cx_base::ue_postopen()
{
    w_lb_base::ue_postopen();
    // Auxiliary values are asked for under the sum: kind 12 with flag 1 asks for 13. The
    // conditions themselves use the plain kind.
    lookup->bill_xh = il_bill_xh + ii_pop_edit;
    wf_cxdw_retrieve(list_queries::queryColumnsOf(il_bill_xh));
    wf_initial_cx();
    // They were hidden, without rows, when the window was shown and chose its focus.
    if (dw_keysearch *first = !dw_date->isHidden() ? dw_date : !dw_more->isHidden() ? dw_more : nullptr)
        first->setFocus();
    is_cx_base = m_conditions.record(il_bill_xh, ii_pop_edit);
    events::trigger(this, "ue_initial_cx");
}

void w_cx_base::wf_cxdw_retrieve(const QString &as_where)
{
    if (idwc_cx)
        retrieveWhere(*idwc_cx, as_where, {}, gf_add_where_dwchild);
}

void w_cx_base::wf_initial_cx()
{
    m_conditions.retrieve(il_bill_xh);
    arrange();
}

void w_cx_base::resized(int width, int)
{
    units::setWidth(dw_toolbar, width);
    arrange();
}

void w_cx_base::arrange()
{
    const int datesTop = placeConditions(*dw_more, conditionsTop);
    const int buttonHeight = units::geometry(cb_1).height();
    // The button may reach lower than the conditions. Without any, and with a button 112 high,
    // bottom is 208 + 112 = 320 and the results start at 368.
    const int bottom = std::max(placeConditions(*dw_date, datesTop), conditionsTop + buttonHeight);
    units::move(cb_1, units::geometry(cb_1).x(), bottom - buttonHeight);

    const QSize room = units::geometry(this).size();
    const int left = tv_browse->isHidden() ? listMargin : units::geometry(dw_browse).x();
    units::place(dw_browse, left, bottom + 48, room.width() - left - listMargin,
                 room.height() - bottom - 100);
}

bool w_cx_base::acceptConditions()
{
    // Stops at the first list that refuses its text, so the focus stays on that one.
    for (dw_keysearch *list : {dw_more, dw_date}) {
        if (!list->acceptText()) {
            list->setFocus();
            return false;
        }
    }
    return true;
}

QString w_cx_base::askConditions()
{
    // The dialog works on copies of the lists and writes them back when it is confirmed, so the
    // window then shows the same values.
    lookup->hide();
    return windows::open("w_query_base", Parcel::of(is_cx_base), this).result.text();
}

void w_cx_base::ue_query()
{
    if (!acceptConditions())
        return;
    // Kept so that ue_refresh can repeat the query without the dialog.
    is_current_where = askConditions();
    wf_retrieve(is_current_where);
}

void w_cx_base::wf_retrieve(const QString &as_where)
{
    // A condition of blanks alone counts as none. If the user declines to list everything, the
    // rows shown stay as they are.
    const QString condition = as_where.trimmed();
    if (condition.isEmpty() && !list_queries::confirmAll())
        return;
    const WaitPointer waiting;
    retrieveWhere(*dw_browse, condition, listArguments());
    wf_setbuttons();
}

void w_cx_base::ue_setcolumn()
{
    w_lb_base::ue_setcolumn();
    wf_initial_cx();
}

void w_cx_base::ue_showcx_detail()
{
    lookup->prepare();
}

int w_cx_base::ue_retrieve()
{
    lookup->narrow();
    return 1;
}

void w_cx_base::ue_itemchanged2(int row, const QString &as_col, const QString &data)
{
    if (as_col == "ymd")
        date_presets::apply(*dw_date, row, data);
}

#include "moc_w_cx_base.cpp"
