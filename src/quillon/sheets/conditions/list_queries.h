#pragma once

#include <QString>

#include <initializer_list>

class DataView;
namespace conditions {
struct Where;
}

// What the windows that list records by category or by condition have in common.
namespace list_queries {

// The condition on columnset_tbl for the columns of a document kind that can be queried.
QString queryColumnsOf(int kind);

// Asks before a list is retrieved without any condition.
bool confirmAll();

// Tells why the conditions cannot be asked, with the cursor on the condition in whichever of the lists holds
// it.
void showRefusal(const conditions::Where &where, std::initializer_list<DataView *> lists);

} // namespace list_queries
