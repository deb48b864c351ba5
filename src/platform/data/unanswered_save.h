#pragma once

#include "platform/data/row_store.h"

// What the rows of a store that wrote in a transaction become once it is known whether the transaction's
// lost commit went through. If it did, the rows that it sent become the originals, and only the edits made
// since are left to write; if not, they stay as edits, to be written as they are. What other users have
// done to the rows since does not change the answer.
namespace unanswered_save {

// What becomes of a stored row that the user has since taken off the screen, as a new one.
enum class Dropped { Stays, IsDeleted };

// The store has written in its open transaction. `drawn` names the columns that the save filled itself,
// which a failed save may have emptied again on the screen. A store that writes takes part by itself, with
// neither; this call gives its own rule, whether it comes before the write or after.
void takesPart(RowStore &store, const QStringList &drawn = {}, Dropped dropped = Dropped::Stays);
// As the store takes part by itself.
void takesPartAsUsual(RowStore &store);

} // namespace unanswered_save
