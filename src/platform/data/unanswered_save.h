#pragma once

#include "platform/data/row_store.h"

#include <list>

// A save whose commit got no answer may or may not be stored. The save writes a token into its transaction,
// and this remembers what it sent, so that the next save can ask for the token, and neither stores the rows
// a second time nor takes them for stored when they are not. What other users have done to the rows since
// does not change the answer.
class UnansweredSave
{
public:
    // What becomes of a stored row that the user has since taken off the screen, as a new one.
    enum class Dropped { Stays, IsDeleted };

    // What the user is told, once, when the answer to a commit is lost.
    static constexpr auto lostAnswerText =
        "提交时与数据库的连接中断，不知道是否已经保存。\n再次保存即可查明：已经保存的不会重复保存。";

    // Inside the save's transaction, before its commit. False when the token could not be written; the
    // transaction's error says why.
    [[nodiscard]] bool stamp(Transaction &db);
    // After the commit's good answer.
    void committed();
    // After a commit whose answer was lost, for each store of the transaction. `drawn` names the columns
    // that the save filled itself.
    void note(RowStore &store, const QStringList &drawn = {}, Dropped dropped = Dropped::Stays);
    // A commit's answer was lost, and no save has looked since.
    bool isOpen() const { return !m_writes.empty(); }
    void forget();

    // To be called before the next save draws or writes anything. If the noted rows are stored, they become
    // the originals, so that only later edits are left to write; if not, they are written as they are. The
    // error, if the server could not be asked; the next save asks again.
    [[nodiscard]] std::optional<DbError> settle();

private:
    struct Write {
        RowStore *store;
        QStringList drawn;
        Dropped dropped;
        RowStore sent;
        RowStore stored; // the same rows after the database's defaults and rounding
    };

    static void takeOver(const Write &write);
    static void takeOverRow(const Write &write, int sentRow, int row);

    Transaction *m_db = nullptr;
    QString m_token; // of the save under way, or of the one whose answer was lost
    std::list<Write> m_writes;
};
