#include "quillon/admin/catalogue_window.h"

#include "context/context.h"
#include "context/main_frame.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"

#include <algorithm>

CatalogueWindow::CatalogueWindow(Kind kind, const QString &title, const QSize &size,
                                 const QString &functionList)
    : Window(kind), dw_1(makeList("d_menu_main")), dw_2(makeList(functionList))
{
    setWindowTitle(title);
    setIcon("AppIcon!");
    setBackground(colors::buttonFace);
    units::resize(this, size.width(), size.height());
    link(*dw_1, "moduleid", *dw_2, [this] { return !functionsMayGo || functionsMayGo(); });
}

void CatalogueWindow::opened()
{
    centerOnScreen();
    dw_1->retrieve();
}

DataView *CatalogueWindow::makeList(const QString &definition)
{
    auto *list = new DataView(this, definition);
    list->setTransaction(&sqlca());
    list->setScrollBars(true, true);
    return list;
}

Button *CatalogueWindow::makeButton(int x, int y, const QString &text, std::function<void()> clicked)
{
    auto *button = units::make<Button>({x, y, 389, 100}, this, text);
    button->onClicked.replace(std::move(clicked));
    return button;
}

void CatalogueWindow::link(DataView &master, const QString &key, DataView &detail,
                           std::function<bool()> mayDrop)
{
    master.onClicked.extend([&master, key, &detail, mayDrop](const Hit &hit) {
        if (hit.row < 1)
            return;
        // Another click into the same row, to edit one of its cells, must not cost the detail its edits.
        if (master.isHighlighted(hit.row) && detail.holdsEdits())
            return;
        if (mayDrop && detail.holdsEdits() && !mayDrop())
            return;
        master.highlightOnly(hit.row);
        const bool isNew = master.originalItem(hit.row, key).isNull();
        detail.retrieve({isNew ? master.item(hit.row, key) : master.originalItem(hit.row, key)});
    });
}

CommitOutcome CatalogueWindow::saveTogether(std::initializer_list<DataView *> lists,
                                            const std::function<bool()> &further)
{
    const CommitOutcome refused(CommitOutcome::Kind::NotStored);
    // Checked first, since a refused text shows a message, and nothing may be locked by then.
    if (!std::ranges::all_of(lists, &DataView::acceptText))
        return refused;
    Transaction::Scope work(sqlca());
    if (!std::ranges::all_of(lists, &DataView::write) || (further && !further()))
        return refused;
    const CommitOutcome outcome = work.commit();
    outcome.match(
        [&] {
            for (DataView *list : lists)
                list->markSaved();
            // What the main window offers follows the catalogue.
            if (MainFrame *frame = context().mainFrame)
                events::post(frame->frameWindow(), "ue_functionschanged");
        },
        [] {}, [] {});
    return outcome;
}

#include "moc_catalogue_window.cpp"
