#pragma once

#include <functional>

class RowStore;

// Taking the screen's colours and borders off a list, for paper.
namespace plain_look {

enum class Hidden { Keep, Collapse }; // Collapse moves hidden objects to the corner, without width

// White bands, and visible objects black on white with no border other than a box or an underline. An
// object whose visibility is an expression stays as it is. `progress` hears how many objects are done.
void removeColors(RowStore &list, Hidden hidden, const std::function<void(int)> &progress = {});
// Visible objects white and without any border; check boxes are hidden.
void flatten(RowStore &list);

} // namespace plain_look
