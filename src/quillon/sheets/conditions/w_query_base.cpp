/*
 * Lets the user edit copies of a window's condition lists and answers with the SQL they amount to.
 * The constructor makes five empty views; opened receives the window's record, clones its lists
 * into the views and lays them out. Confirming commits pending text, builds the condition, copies
 * the values back to the window's lists and closes with the text. Cancelling closes without
 * touching those lists, because edits reach them only in accept.
 */
#include "quillon/sheets/conditions/w_query_base.h"

#include "context/context.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/conditions/condition_lookup.h"
#include "quillon/sheets/conditions/condition_text.h"
#include "quillon/sheets/conditions/date_presets.h"
#include "quillon/sheets/conditions/list_queries.h"

REGISTER_WINDOW(w_query_base);

namespace {

constexpr int margin = 40;
constexpr int listWidth = 2820;
constexpr int mostRowsShown = 8;
constexpr QSize buttonSize(384, 112);
// The fields copied back to the window. The taken and key fields go along with the values, so that
// a record taken from a list is still found by its key when the dialog is opened again.
constexpr const char *valueFields[] = {"ymd",  "value1",  "value2",   "taken1",
                                       "key1", "key_col", "same_col", "same1"};

} // namespace

w_query_base::w_query_base(QString allRows)
    : dw_date(addList()), dw_more(addList()), dw_item(addList()), dw_yesno(addList()), dw_num(addList()),
      m_allRows(std::move(allRows))
{
    setWindowTitle("查询条件");
    wf_setescexit(true);

    const auto addButton = [this](const QString &text, std::function<void()> action) {
        m_buttons << new Button(this, text);
        m_buttons.last()->onClicked.replace(std::move(action));
        return m_buttons.last();
    };
    setDefaultButton(addButton("确定(&O)", [this] { accept(); }));
    addButton("清空(&R)", [this] { clearValues(); });
    setCancelButton(addButton("取消(&C)", [this] { close(); }));
    offerValues();
}

void w_query_base::offerValues()
{
    auto *lookup = new ConditionLookup(dw_more);
    // The handler set by addList is captured before it is replaced. Enter thus takes the row meant
    // by the typed text if there is one, and otherwise confirms the dialog as in the other lists.
    dw_more->onEnter.replace([this, lookup, confirm = dw_more->onEnter.handler()] {
        if (!lookup->highlightMeant(dw_more->editText()))
            return confirm();
        lookup->takeHighlighted();
        dw_more->pressKey(Qt::Key_Tab);
        return true;
    });

    date_presets::dropPresetOnTyping(*dw_date);
    dw_date->onItemChanged.extend([this](int row, const QString &column, const QString &text) {
        if (column == "ymd")
            date_presets::apply(*dw_date, row, text);
        return DataView::ItemAnswer::Accept;
    });
    // The choices depend on the current row's col_en, so they are read again on entering the list
    // and on each change of row. m_lists has its kind only once opened has run.
    const auto loadChoices = [this](auto...) {
        if (RowStore *choices = dw_item->dropDownList("value1")) {
            choices->setTransaction(&sqlca());
            choices->retrieve(
                {m_lists.bill_xh + m_lists.pop_edit_flag, dw_item->item(dw_item->currentRow(), "col_en")});
        }
    };
    dw_item->onFocusIn.extend(loadChoices);
    dw_item->onRowFocusChanged.extend(loadChoices);
}

DataView *w_query_base::addList()
{
    auto *list = new DataView(this);
    list->setBordered(false);
    list->setScrollBars(false, true);
    list->onEnter.replace([this] {
        accept();
        return true;
    });
    return list;
}

// Pairs each view with the window's list it was cloned from, which may be null. The order is also
// that of the layout, the tab sequence and the check in accept.
QList<w_query_base::Section> w_query_base::sections() const
{
    return {{dw_date, m_lists.dw_date},
            {dw_more, m_lists.dw_more},
            {dw_item, m_lists.dw_item},
            {dw_yesno, m_lists.dw_yesno},
            {dw_num, m_lists.dw_num}};
}

void w_query_base::opened()
{
    if (const auto *lists = parameter().get<s_cx_base>())
        m_lists = *lists;
    // The copies come first, since arrange hides and sizes the views by their row counts.
    copyLists();
    arrange();
    w_center::opened();
}

void w_query_base::copyLists()
{
    for (const auto &[view, source] : sections()) {
        if (source)
            view->cloneFrom(*source);
    }
    // The condition grid of a query window has the item conditions among its own.
    for (int row = dw_item->rowCount(); row > 0; --row) {
        // Going from the last row up keeps the remaining numbers valid: discarding row 3 of 5 does
        // not move rows 1 and 2. Only the copy loses the row.
        if (dw_more->findValue("col_en", dw_item->item(row, "col_en")) > 0)
            dw_item->discardRows(row, row);
    }
}

void w_query_base::arrange()
{
    QList<QWidget *> tabSequence;
    int y = margin;
    for (const auto &[view, source] : sections()) {
        view->setHidden(view->rowCount() == 0);
        if (view->isHidden())
            continue;
        const int height = std::min(view->rowCount(), mostRowsShown) * view->definition().detailHeight;
        units::place(view, 0, y, listWidth, height);
        view->setCurrentRow(1);
        tabSequence << view;
        y += height;
    }
    if (tabSequence.isEmpty()) {
        auto *note = units::make<Label>({0, y, listWidth, 112}, this, "没有设置查询条件，将查询全部记录。");
        note->setAlignment(Qt::AlignCenter);
        y += 112;
    }

    y += margin;
    // Sets the buttons towards the right edge: three of them start at 2820 - 80 - 3 * 424 = 1468,
    // and the last ends at 2700.
    int x = listWidth - 80 - int(m_buttons.size()) * (buttonSize.width() + margin);
    for (Button *button : m_buttons) {
        units::place(button, x, y, buttonSize.width(), buttonSize.height());
        tabSequence << button;
        x += buttonSize.width() + margin;
    }
    units::resize(this, listWidth, y + buttonSize.height() + margin);
    setTabSequence(tabSequence);
}

void w_query_base::clearValues()
{
    for (const auto &[view, source] : sections()) {
        // Text still being edited is dropped first, or it could be committed later over the
        // emptied values.
        view->discardPendingText();
        for (int row = 1; row <= view->rowCount(); ++row) {
            // The taken and key fields can stay, as they count only while value1 equals taken1.
            view->setItem(row, "ymd", "全部");
            view->setItem(row, "value1", {});
            view->setItem(row, "value2", {});
        }
    }
}

// Every view must accept its text before the condition is built, because whereOf reads stored
// values only. A refusal keeps the dialog open, and nothing has been copied back by then.
void w_query_base::accept()
{
    for (const auto &[view, source] : sections()) {
        if (!view->acceptText()) {
            view->setFocus();
            return;
        }
    }
    const conditions::Where where = conditions::whereOf(
        {m_lists.bill_xh, dw_date, dw_item, dw_more, dw_yesno, dw_num, m_lists.pop_edit_flag});
    if (where.refused())
        return list_queries::showRefusal(where, {dw_date, dw_item, dw_more, dw_yesno, dw_num});
    for (const auto &[view, source] : sections()) {
        for (int row = 1; row <= view->rowCount(); ++row) {
            // Rows are matched by col_en, not by number, since copyLists may have discarded rows
            // from dw_item. A view without a source has no rows, so the null pointer is not used
            // here.
            const int sourceRow = source->findValue("col_en", view->item(row, "col_en"));
            for (const char *field : valueFields)
                source->setItem(sourceRow, field, view->item(row, field));
        }
    }
    // The opener reads this as the result text; with nothing entered it gets the text given to the
    // constructor.
    closeWith(where.text.isEmpty() ? m_allRows : where.text);
}

#include "moc_w_query_base.cpp"
