#pragma once

class RowStore;

// The print settings that bill_info holds for a kind of document or list.
namespace stored_paper {

// Taken for a margin that holds nothing.
constexpr int defaultMargin = 25;

// Whether the row says anything about the paper. A row that holds nothing there was made without anybody
// choosing, and a print keeps the paper of its own layout.
bool isChosen(const RowStore &rows, int row);

} // namespace stored_paper
