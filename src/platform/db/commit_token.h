#pragma once

#include "platform/db/transaction.h"

// Whether a transaction whose commit got no answer went through is told by a row that only that transaction
// wrote: a token in the table commit_token of its database. Other users' later changes to the rows it
// stored say nothing either way. A token whose transaction is known to be committed is removed with the next
// token that the program writes to the same database; one that was never settled goes when it is old.
namespace commit_token {

// Long enough for a note left on the screen over a holiday, after a lost commit, to be settled still.
inline constexpr int keptDays = 60;

// Into the open transaction. Null when it could not be written; the transaction's error says why.
[[nodiscard]] std::optional<QString> write(Transaction &db);
// Whether the transaction that wrote the token was committed. A commit that the server is still carrying
// out is waited for. Null when the server could not be asked. The token stays locked until the
// transaction ends.
[[nodiscard]] std::optional<bool> wasCommitted(Transaction &db, const QString &token);
// A connection to the database was opened: the next token written looks for old ones.
void connected(Transaction &db);
// Its transaction is known to be committed: the token has done its work.
void settled(Transaction &db, const QString &token);

} // namespace commit_token
