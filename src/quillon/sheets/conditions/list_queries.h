#pragma once

#include <QString>

// What the windows that list records by category or by condition have in common.
namespace list_queries {

// The condition on columnset_tbl for the columns of a document kind that can be queried.
QString queryColumnsOf(int kind);

// Asks before a list is retrieved without any condition.
bool confirmAll();

} // namespace list_queries
