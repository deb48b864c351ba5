#pragma once

class RowStore;

// The orientation, paper size and margins of a list, kept in the row of bill_info that names the list's
// definition. The margins are in layout units.
namespace page_settings {

void load(RowStore &list);
bool save(const RowStore &list); // commits; tells the user of a failure

} // namespace page_settings
