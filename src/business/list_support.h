#pragma once

#include <QString>

class RowStore;
class w_onedw_parent;

// What every business list adds to its base window, whichever list sheet that is.
namespace business {

// For the constructor: a click highlights, printing is allowed, the print copy is hidden, and the toolbar
// also passes on ue_sort and ue_printpreview.
void setUpList(w_onedw_parent &sheet);
// From now on the highlight follows the current row, so that 删除 takes the row that the user is in.
void highlightCurrentRow(RowStore &list);

// For ue_preprint: dw_prn becomes the list as it is shown, under the title (by default the function's name),
// with page numbers, and shrunk to the paper's width.
void fillPrintCopy(w_onedw_parent &sheet, const QString &title = {});
// For ue_printpreview: previews that same copy.
void previewPrintCopy(w_onedw_parent &sheet);

// A required code or name is kept without the blanks at its ends, as a customer's is, so that two that look
// alike are one.
void trimEnds(RowStore &rows, int row, const QString &column);
// Gives memory_code the initials of the name, in the changed rows that have no code.
void fillMemoryCodes(RowStore &list, const QString &nameColumn);
// For a list with a memory_code, when a name is retyped. A code that the user chose stays.
void followName(RowStore &list, int row, const QString &oldName, const QString &newName);

} // namespace business
