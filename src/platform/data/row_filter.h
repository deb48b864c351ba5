#pragma once

#include "platform/data/row_source.h"

// One flag for each slot, set where the source's row meets the condition. The likes of a lookup, which run
// on every keystroke, are answered by scanning the stored text.
std::vector<quint8> matchingRows(const Expression &condition, const RowSource &source, size_t slotCount);
