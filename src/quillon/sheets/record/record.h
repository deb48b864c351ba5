#pragma once

#include <QList>

#include <functional>

class DataView;
class QObject;
class RowStore;

// What the windows that edit one record at a time do with it.
namespace record {

enum class Step { First, Prior, Next, Last };
// Makes that row current, if there is one.
void move(RowStore &rows, Step step);

// Gives a stored row its stored values back, and removes a new one.
void discard(RowStore &rows, int row);

// Appends a row with the values of the current one and makes it current; 0 when there is none to copy.
int appendCopy(RowStore &rows);

// The results of save().
constexpr int savedNew = 1;
constexpr int savedStored = 2;
constexpr int notSaved = -1;
constexpr int notKnown = -2; // told already; the next step finds out

// Writes and commits every change of the rows; on failure it rolls back and they keep their changes. The
// result tells whether the current row was new and edited.
int save(RowStore &rows);
// The same, and where the commit's answer is lost and it is found out later to have gone through,
// `foundStored` gets the result that the save would have given, while `owner` lives.
int save(RowStore &rows, const QObject &owner, const std::function<void(int result)> &foundStored);

// Before a save's first write: `road` runs where its commit's answer is lost and it is found out later that
// it went through, while `owner` lives, once the rows have become what was stored, so that the window goes on
// as after a save that it was told of.
void onceFoundStored(const QObject &owner, const QList<RowStore *> &rows, std::function<void()> road);

// The results of askToSave().
constexpr int goOn = 1;
constexpr int stay = -1;
constexpr int droppedNewRow = -2;

// A record whose every value is back to what it was, by Esc or by typing it again, holds no edit: its row
// goes back to as read, or to new. For the form of one record; a document marks its head for its lines
// itself.
void forgetTakenBackEdits(RowStore &rows, int row);

// The question before closing, about the form's current row. Yes runs `save`, which tells whether it
// succeeded, and No discards the row. A new row in which nothing was entered goes unasked. `dropping` is
// set just before a new row is removed.
int askToSave(DataView &form, const std::function<bool()> &save, bool &dropping);

} // namespace record
