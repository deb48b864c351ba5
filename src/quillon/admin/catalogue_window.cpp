/*
 * Provides the base for windows over the function catalogue: a module list that fills a function
 * list, and a save that writes several lists in one transaction. saveTogether() records why a save
 * failed in m_refusal, m_listTold and m_listFailure, and told() turns these into at most one
 * message after the transaction has ended. The three fields describe the latest save only, so its
 * outcome has to be told before another save starts.
 */
#include "quillon/admin/catalogue_window.h"

#include "context/context.h"
#include "context/main_frame.h"
#include "platform/db/server_action.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/util/database_functions.h"

#include <algorithm>

namespace {

// While a save writes its lists, what the database says of one is the save's to tell, in its one box.
class HeldErrors
{
public:
    // Swaps the error handler of each list for one that stores the error in `held`; a later error
    // overwrites an earlier one. Both `held` and the lists must outlive this object, whose
    // destructor puts the handlers back on an early return too.
    HeldErrors(std::initializer_list<DataView *> lists, std::optional<DbError> &held)
    {
        for (DataView *list : lists) {
            m_kept.append({list, list->onDatabaseError.handler()});
            list->onDatabaseError.replace([&held](const DbError &error) { held = error; });
        }
    }
    HeldErrors(const HeldErrors &) = delete;
    ~HeldErrors()
    {
        for (const auto &[list, handler] : m_kept)
            list->onDatabaseError.replace(handler);
    }

private:
    QList<std::pair<DataView *, std::function<void(const DbError &)>>> m_kept;
};

} // namespace

CatalogueWindow::CatalogueWindow(Kind kind, const QString &title, const QSize &size,
                                 const QString &functionList)
    : Window(kind), dw_1(makeList("d_menu_main")), dw_2(makeList(functionList))
{
    setWindowTitle(title);
    setIcon("AppIcon!");
    setBackground(colors::buttonFace);
    units::resize(this, size.width(), size.height());
    // functionsMayGo is looked up at the time of the click, as a derived constructor sets it only
    // after this one has run.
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
        // Asked before the highlight moves, so that a refusal leaves both lists as they were.
        if (mayDrop && detail.holdsEdits() && !mayDrop())
            return;
        master.highlightOnly(hit.row);
        // The detail rows in the database carry the stored key, not one still being edited: a
        // module stored as 3 and changed to 5 is looked up as 3. A new row has no stored key, so
        // its current value is used.
        const bool isNew = master.originalItem(hit.row, key).isNull();
        detail.retrieve({isNew ? master.item(hit.row, key) : master.originalItem(hit.row, key)});
    });
}

CommitOutcome CatalogueWindow::saveTogether(std::initializer_list<DataView *> lists,
                                            const std::function<bool()> &further,
                                            const std::function<bool()> &checks)
{
    const CommitOutcome refused(CommitOutcome::Kind::NotStored);
    // Cleared at the start, or the reason of an earlier save could be told for this one.
    m_refusal.clear();
    m_listTold = false;
    m_listFailure.reset();
    // Checked first, since a refused text shows a message, and nothing may be locked by then.
    if (!std::ranges::all_of(lists, &DataView::acceptText)) {
        m_listTold = true;
        return refused;
    }
    Transaction::Scope work(sqlca());
    // A deletion that a check refuses comes back as one that the database refused.
    for (DataView *list : lists) {
        QSet<quint64> deleted;
        for (int row = 1; row <= list->rowCount(Buffer::Deleted); ++row)
            deleted << list->rowId(row, Buffer::Deleted);
        // The row ids are noted now for use if the transaction is not stored. Rows return only
        // when the write was described as "删除"; after an ordinary save they stay in the deleted
        // buffer, to be written by the next one. The list is held by a QPointer because it may be
        // gone by then.
        if (!deleted.isEmpty())
            sqlca().ifNotStored(list, [list = QPointer<DataView>(list), deleted](const QString &what) {
                if (list && what == "删除")
                    list->putBack(deleted);
            });
    }
    if (checks && !checks())
        return refused;
    {
        // The block ends with the writes, so the lists have their own error handlers back before
        // `further` runs.
        const HeldErrors held(lists, m_listFailure);
        if (!std::ranges::all_of(lists, &DataView::write))
            return refused;
    }
    if (further && !further())
        return refused;
    const CommitOutcome outcome = work.commit();
    outcome.match(
        [&] {
            for (DataView *list : lists)
                list->markSaved();
            // What the frame offers follows the catalogue.
            if (MainFrame *frame = context().mainFrame)
                events::post(frame->frameWindow(), "ue_functionschanged");
        },
        [] {}, [] {});
    return outcome;
}

bool CatalogueWindow::refuse(const QString &why)
{
    m_refusal = why;
    return false;
}

bool CatalogueWindow::told(const CommitOutcome &outcome, const QString &failed)
{
    // The branches stand for stored, not stored and not known. The last also gives false, although
    // the work may turn out to be stored, so false does not prove that the database is unchanged.
    return outcome.match([] { return true; },
                         [&] {
                             if (const QString text = untold(failed); !text.isEmpty())
                                 dialogs::message("提示", text);
                             return false;
                         },
                         [] {
                             unanswered_commit::tellNotKnown(sqlca());
                             return false;
                         });
}

QString CatalogueWindow::untold(const QString &failed) const
{
    // A held list error comes before the transaction's own. A refusal outranks both, and a list
    // that has already spoken leaves nothing to say. A lost server is mentioned only if toBeTold()
    // asks for it. Otherwise the database's words follow `failed` only where isRefusal() accepts
    // the error, as in "保存失败：" with the text on the next line.
    const DbError error = m_listFailure.value_or(sqlca().error());
    if (!m_refusal.isEmpty())
        return m_refusal;
    if (m_listTold)
        return {};
    if (error.isLostServer() && !error.unanswered)
        return server_action::toBeTold(error) ? failed + "：\n" + error.text : QString();
    return isRefusal(error) ? failed + "：\n" + error.text : failed;
}

#include "moc_catalogue_window.cpp"
