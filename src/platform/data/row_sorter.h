#pragma once

#include "platform/data/row_source.h"

// The source's rows in the order of the keys. Equal rows keep their order, null comes first, and texts
// go by the collation.
SlotList sortedRows(const RowSource &source, const QList<SortKey> &keys);
