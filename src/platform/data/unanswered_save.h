#pragma once

#include "platform/data/row_store.h"

#include <list>

// A save whose commit got no answer may or may not be stored. This remembers what it sent, so that the next
// save can look, and neither stores new rows a second time nor takes them for stored when they are not.
class UnansweredSave
{
public:
    // What becomes of a stored row that the user has since taken off the screen, as a new one.
    enum class Dropped { Stays, IsDeleted };

    // After write(), for each store of the transaction. `drawn` names the columns that the save filled
    // itself.
    void note(RowStore &store, const QStringList &drawn = {}, Dropped dropped = Dropped::Stays);
    void forget() { m_writes.clear(); }

    // To be called before the next save draws or writes anything. If the noted rows are stored, they become
    // the originals, so that only later edits are left to write. The error, if that save must not go on: the
    // server could not be asked, or (once) its rows are neither clearly ours nor clearly absent.
    [[nodiscard]] std::optional<DbError> settle();

private:
    struct Write {
        RowStore *store;
        QStringList drawn;
        Dropped dropped;
        RowStore sent;
        RowStore stored; // the same rows after the database's defaults and rounding
    };
    struct Findings {
        bool allStored = true;
        bool newKeyInUse = false;
    };

    [[nodiscard]] static bool look(const Write &write, Findings &findings);
    static void takeOver(const Write &write);
    static void takeOverRow(const Write &write, int sentRow, int row);

    std::list<Write> m_writes;
};
