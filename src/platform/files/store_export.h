#pragma once

#include "platform/files/table_file.h"

class RowStore;
struct Element;

// The rows of a store as a table or a file.
namespace files {

// Whether a table of the stored values also carries the totals that the screen shows, as shownTable()
// does. A list whose rows are stored keeps them out, so that its file reads back as its rows.
enum class Totals { Left, Shown };

// Every column of the result set in its order, with the stored values and its name as its heading. This
// is the form that importFile() reads back.
Table storedTable(const RowStore &store, Totals totals = Totals::Left);
[[nodiscard]] bool saveStore(const RowStore &store, const QString &path, Format format,
                             const WriteOptions &options = {}, QString *error = nullptr,
                             Totals totals = Totals::Left);

// The columns and computed fields of the detail band, in the definition's order, hidden ones included.
QList<const Element *> detailElements(const RowStore &store);
// Those of them that are visible, from left to right (in a form, from top to bottom first).
QList<const Element *> shownElements(const RowStore &store);
// The text object "<name>_t"; null when there is none.
const Element *headingOf(const RowStore &store, const Element &element);

enum class Cells { Typed, AsText };
// What the elements show, under their headings: codes are looked up, fields computed and passwords
// masked. Typed keeps numbers and dates as such. A group's trailer and the summary follow as rows of their
// own where the screen shows them, each total under the column that it stands beneath.
Table shownTable(const RowStore &store, const QList<const Element *> &elements, Cells cells = Cells::Typed);

} // namespace files
