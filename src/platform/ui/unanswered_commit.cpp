#include "platform/ui/unanswered_commit.h"

#include "platform/db/server_action.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>

namespace unanswered_commit {
namespace {

bool findingOut = false;
// What is found out is found out for a window's close: what it showed may be gone once the box is read.
bool closing = false;
// The window that the input being looked at acts on, while its lost commits are found out.
QPointer<Window> inputFor;

// A commit found not stored at an input is told once the input has run, or before anything that it shows
// or closes, so that whether the changes are still on the screen (the input may have closed the window or
// thrown its edits away) is known when the box says it.
struct HeldBack {
    QString what;
    QPointer<Window> window;
};
std::optional<HeldBack> heldBack;
// What the roads of the commit being found out have to add to the box that tells it stored.
QStringList alsoTold;
// A deletion has been found out, done or not: the press that found it out was meant for it, as a retry or
// to see what became of it, and ends there, so that it deletes no other row.
bool deletionSettled = false;
// A press is being judged: a deletion found out now ends it.
bool pressing = false;

void tellHeldBackFor(const Window *closingWindow)
{
    if (!heldBack)
        return;
    const HeldBack told = *std::exchange(heldBack, std::nullopt);
    const Window *shown = told.window.data();
    const bool gone = !shown || !shown->isOpen() ||
                      (closingWindow && (closingWindow == shown || closingWindow->isAncestorOf(shown)));
    // A window that cannot tell whether it still shows the edits is not said to.
    const std::optional<bool> holds = gone ? std::optional(false) : shown->holdsChanges();
    dialogs::message("提示", settledText(told.what, false, holds.value_or(false)));
}

bool findOut(Transaction &db)
{
    if (findingOut)
        return true;
    const QScopedValueRollback busy(findingOut, true);
    const QString what = db.lostCommit() ? db.lostCommit()->what : QString("保存");
    const bool told = db.lostCommit() && db.lostCommit()->told;
    alsoTold.clear();
    const std::optional<Transaction::Settled> stored = db.settleLostCommit();
    const QString also = alsoTold.isEmpty() ? QString() : '\n' + std::exchange(alsoTold, {}).join('\n');
    // The write that follows reports a server that cannot be asked.
    if (!told)
        return stored.has_value();
    if (!stored) {
        if (server_action::toBeTold(db.error()))
            dialogs::message("提示",
                             db.error().text + "\n上次的" + what + "是否已经完成还不知道，修改仍在屏幕上。",
                             dialogs::Icon::Stop);
        return false;
    }
    deletionSettled = deletionSettled || what == "删除";
    const QString ended = what == "删除" && pressing ? '\n' + pressEndedText() : QString();
    // A creation's step that went through and whose work has been taken back since leaves nothing made.
    if (*stored == Transaction::Settled::StoredButDeletedSince && what == "创建")
        dialogs::message("提示", settledText(what, false));
    else if (*stored == Transaction::Settled::StoredButDeletedSince)
        dialogs::message("提示", "上次的" + what + "已经完成，但数据随后已被其他用户删除。" + also + ended);
    else if (*stored == Transaction::Settled::NotStored && inputFor && what != "删除")
        heldBack = HeldBack{what, inputFor};
    else
        dialogs::message("提示",
                         settledText(what, *stored == Transaction::Settled::Stored, !closing) + also + ended);
    return true;
}

// A window with its docked ones and whatever it lies in acts as one; an unknown place, as every window.
bool actsWith(const QWidget *widget, const LostCommit &lost)
{
    if (!widget)
        return false;
    if (const auto *where = qobject_cast<const QWidget *>(lost.where.data()))
        return where->window() == widget->window();
    return qobject_cast<const Window *>(widget->window()) != nullptr;
}

// `foundOut` tells whether a lost commit was found out for the widget, and so a box shown.
bool settleFor(const QWidget *widget, bool *foundOut = nullptr)
{
    for (Transaction *db : Transaction::withLostCommit()) {
        const std::optional<LostCommit> &lost = db->lostCommit();
        if (!lost || !lost->told || !actsWith(widget, *lost))
            continue;
        if (!db->findOutLostCommit())
            return false;
        if (foundOut)
            *foundOut = true;
    }
    return true;
}

// A press whose release the box has taken, which the pressed control is still to have.
struct UnfinishedClick {
    QPointer<QObject> receiver;
    std::unique_ptr<QMouseEvent> release;
};
UnfinishedClick unfinished;

void noteUnfinishedClick(QObject *receiver, const QEvent &event)
{
    if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonDblClick)
        return;
    const auto &press = static_cast<const QMouseEvent &>(event);
    if (QGuiApplication::mouseButtons() & press.button())
        return; // the user still holds the button, and its release is still to come
    unfinished = {receiver, std::make_unique<QMouseEvent>(
                                QEvent::MouseButtonRelease, press.position(), press.scenePosition(),
                                press.globalPosition(), press.button(), QGuiApplication::mouseButtons(),
                                QGuiApplication::keyboardModifiers(), press.pointingDevice())};
}

// A modifier pressed alone is the first half of a shortcut, such as Ctrl+S or the window manager's Alt+F4:
// the box would take the rest, which is what finds out and then goes on.
bool isModifierAlone(const QEvent &event)
{
    switch (static_cast<const QKeyEvent &>(event).key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

bool beginsSomething(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
        return !isModifierAlone(event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

} // namespace

QString settledText(const QString &what, bool stored, bool stillShown)
{
    if (what == "删除")
        return stored ? "上次的删除已经完成，数据已经删除。" : "上次的删除没有完成，数据仍然保留。";
    if (what == "导入")
        return stored ? "上次的导入已经完成。" : "上次的导入没有完成，没有导入任何数据，可以再次导入。";
    // What a creation was given is made again from nothing, in the window or in a new one.
    if (what == "创建")
        return stored ? "上次的创建已经完成。" : "上次的创建没有完成，可以再次创建。";
    if (stored)
        return "上次的" + what + "已经完成。";
    return stillShown ? "上次的" + what + "没有完成，修改仍在屏幕上，可以再次" + what + "。"
                      : "上次的" + what + "没有完成。";
}

QString pressEndedText()
{
    return "这一次的操作没有执行，需要时请再操作一次。";
}

void tellNotKnown(const Transaction &db)
{
    // The lost server is told with it, and not again in the same action.
    std::ignore = server_action::toBeTold(db.error());
    dialogs::message("提示", db.error().text);
}

bool tell(const CommitOutcome &outcome, const Transaction &db, const QString &stored,
          const QString &notStored)
{
    const auto say = [](const QString &text) {
        if (!text.isEmpty())
            dialogs::message("提示", text);
    };
    return outcome.match(
        [&] {
            say(stored);
            return true;
        },
        [&] {
            // A wait on another session is the one cause that the user can do something about: wait.
            say(notStored.isEmpty() || !db.error().isHeldByAnother() ? notStored
                                                                     : notStored + '\n' + db.error().text);
            return false;
        },
        [&] {
            tellNotKnown(db);
            return false;
        });
}

void onceFoundStored(Transaction &db, const QObject &owner, std::function<void()> road)
{
    db.takesPart(&owner, [owner = QPointer(&owner), road = std::move(road)] {
        return [owner, road](bool stored) {
            if (stored && owner)
                road();
            return true;
        };
    });
}

void tellAlso(const QStringList &lines)
{
    alsoTold << lines;
}

void onceFoundOut(Transaction &db, const QObject &owner, Settling settling)
{
    db.takesPart(&owner, [owner = QPointer(&owner), settling = std::move(settling)] {
        return [owner, settling](bool stored) {
            if (owner)
                settling(stored);
            return true;
        };
    });
}

CommitOutcome commit(Transaction &db, const QObject &owner, Settling settling)
{
    onceFoundOut(db, owner, settling);
    const CommitOutcome outcome = db.commit();
    outcome.match([&] { settling(true); },
                  [&] {
                      db.rollback();
                      settling(false);
                  },
                  [] {});
    return outcome;
}

void install()
{
    Transaction::setLostCommitCheck(findOut);
}

bool mayDeliver(QObject *receiver, const QEvent &event)
{
    if (beginsSomething(event))
        tellHeldBack();
    if (findingOut || Transaction::withLostCommit().isEmpty() || !beginsSomething(event) ||
        !receiver->isWidgetType())
        return true;
    bool foundOut = false;
    const auto *widget = static_cast<QWidget *>(receiver);
    const QScopedValueRollback forInput(inputFor, QPointer(Window::of(widget)));
    deletionSettled = false;
    const QScopedValueRollback judging(pressing, true);
    if (!settleFor(widget, &foundOut) || std::exchange(deletionSettled, false))
        return false;
    if (foundOut && !heldBack)
        noteUnfinishedClick(receiver, event);
    return true;
}

void delivered(const QObject *receiver, const QEvent &event)
{
    // A button acts at its release, and a key is done with at its release; what they post, such as a
    // toolbar's command, runs first.
    if (heldBack && (event.type() == QEvent::MouseButtonRelease || event.type() == QEvent::KeyRelease ||
                     event.type() == QEvent::Shortcut))
        dispatch::enqueue(qApp, tellHeldBack);
    // A receiver that its press has destroyed is only compared, and its click is forgotten.
    if (unfinished.release && !unfinished.receiver)
        unfinished = {};
    if (!unfinished.release || unfinished.receiver.data() != receiver || !beginsSomething(event))
        return;
    const UnfinishedClick click = std::exchange(unfinished, {});
    QCoreApplication::sendEvent(click.receiver, click.release.get());
}

bool mayClose(const Window &window)
{
    // A popup, such as the progress window, holds nothing that a commit could have stored.
    if (findingOut || window.kind() == Window::Kind::Popup)
        return true;
    tellHeldBackFor(&window);
    const QScopedValueRollback forClose(closing, true);
    return settleFor(&window);
}

void tellHeldBack()
{
    tellHeldBackFor(nullptr);
}

} // namespace unanswered_commit
