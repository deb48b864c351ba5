#pragma once

#include "business/master_data/master_kind.h"
#include "platform/db/commit_outcome.h"

#include <optional>

class RowStore;

// Saves the rows that an import has appended to a list of products or customers: all of them or none. A
// category may be given by its name, and a missing code or memory code is made. Gives what is wrong when
// nothing was saved, or the lost answer, by the row of the sheet: `sheetRows` holds that of each changed row
// in turn.
CommitOutcome saveImportedRows(RowStore &list, const MasterKind &kind, const QList<int> &sheetRows,
                               QString &problem);
