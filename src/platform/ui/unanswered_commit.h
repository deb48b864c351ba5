#pragma once

#include "platform/db/commit_outcome.h"

#include <QObject>

#include <functional>

class QEvent;
class Transaction;
class Window;

// A commit whose answer was lost is found out before anything else happens in the window whose action made
// it: the user's next input there, its close, and the connection's next write from anywhere. The user is
// told in one box whether it went through; if the server still cannot be asked, that is told instead, and
// what was to happen does not. Nor does it where a deletion was found out: a further deletion takes a
// further press.
namespace unanswered_commit {

// The texts of that box; one found out at a window's close, which may take the changes with it, does not
// say that they are still shown.
QString settledText(const QString &what, bool stored, bool stillShown = true);
// Follows it where a deletion found out has ended the press that found it out.
QString pressEndedText();

// What a window says where its own commit's outcome is not known; what is on the screen stays as it is.
void tellNotKnown(const Transaction &db);
// Says `stored` or `notStored` (nothing for an empty text) as the outcome has it, or tellNotKnown(), and
// gives whether it was stored.
bool tell(const CommitOutcome &outcome, const Transaction &db, const QString &stored,
          const QString &notStored);

// Joins the open transaction of `db`: where its commit's answer is lost and it is found out later that it
// went through, `road` runs while `owner` lives, as the owner's own road runs after an answered commit. Parts
// are settled in the order in which they joined.
void onceFoundStored(Transaction &db, const QObject &owner, std::function<void()> road);
// For such a road while it runs: the box that tells the commit found stored goes on with `lines`, as the
// owner's own box names what it stored after an answered commit.
void tellAlso(const QStringList &lines);

// What a commit site does once its commit's outcome is known (`stored` or not): clearing its fields,
// flags on other rows, what its lists and trees show. It is one road for an answered commit and for one
// found out later, so that the database and the screen end the same either way.
using Settling = std::function<void(bool stored)>;
// Commits the open transaction of `db` and settles it with `settling`: at once where the outcome is known,
// a commit not stored rolled back first; otherwise when the next action finds it out, while `owner` lives.
// The site still tells its own outcome.
CommitOutcome commit(Transaction &db, const QObject &owner, Settling settling);
// The second half of it, for a site whose commit is made further down, as by a row store's save: joins the
// open transaction of `db`, so that `settling` runs where its commit is found out later. The site settles
// an outcome known at once itself.
void onceFoundOut(Transaction &db, const QObject &owner, Settling settling);

// For every connection.
void install();
// Before an event reaches its receiver: false swallows it. Input that begins something goes on once the
// box has been closed; a press whose release the box has taken is finished by delivered().
bool mayDeliver(QObject *receiver, const QEvent &event);
// After an event that mayDeliver() let through has reached its receiver, which may be gone by then.
void delivered(const QObject *receiver, const QEvent &event);
// Before the window is asked whether it may close: false keeps it open.
bool mayClose(const Window &window);
// A commit found not stored at an input is told once that input has run, when it is known whether its window
// still shows the changes, or before whatever the input shows first: a box, a file dialog, a window, a close.
void tellHeldBack();

} // namespace unanswered_commit
