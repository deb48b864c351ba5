/*
 * Carries the column layout of a list to and from the stored rows of a document kind. load()
 * retrieves the rows, lets columnPlaces() work out an x for the shown columns, applies them row by
 * row and notes the rightmost column. wasRearranged() compares the list with that note, so it
 * needs a load() that applied something. capture() and remove() work on row stores of their own,
 * which leaves m_rows as load() read it.
 */
#include "quillon/sheets/list/list_layout.h"

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/input.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/util/string_functions.h"

#include <algorithm>

namespace {

// A place below 0 is a sum that went past the 32 bits of the table's column. Read as the unsigned figure
// that it was, it gives the order again.
qint64 unwrapped(qint64 place)
{
    // For example, -5 becomes 4294967291 and sorts after 700, where the unwrapped sum belongs.
    return place < 0 ? place + (qint64(1) << 32) : place;
}

// Gives true for an element that it skips as well, because false makes the caller give up the
// whole capture.
bool captureColumn(RowStore &rows, int kind, const RowStore &list, const Element &element)
{
    const Element *heading = list.object(element.name + "_t");
    const Column *column = list.column(element.column.isEmpty() ? element.name : element.column);
    if (element.kind != Element::Kind::Column || element.tag == "n" || !heading || !column)
        return true;

    // The heading's text is taken just for a new row of the detail band, so captions already
    // stored survive a capture.
    const int storedRow = rows.findValue("col_en", element.name);
    const bool takesCaption = storedRow < 1 && element.band == Band::Detail;
    const bool shown = element.visible && element.visible.expression.isEmpty();
    QList<std::pair<const char *, Value>> fields = {{"bill_xh", kind},
                                                    {"col_en", element.name},
                                                    {"dddw_data", takesCaption ? "0" : "1"},
                                                    {"db_col", column->dbName},
                                                    {"col_font", element.font.face},
                                                    {"col_fontheight", element.font.height.value},
                                                    {"data_type", column->typeName().left(3)},
                                                    {"print_flag", shown ? 1 : 0}};
    // A column dragged wider than a layout keeps is stored as wide as it may be.
    if (shown)
        fields.append({{"col_x", element.x},
                       {"col_y", element.y},
                       {"col_w", std::min(element.width, ListLayout::widestColumn)}});
    if (takesCaption)
        fields.append({{"col_cn", heading->text}, {"col_org", heading->text}});

    const int row = storedRow < 1 ? rows.insertRow() : storedRow;
    // Stops at the first field that the row refuses; capture() then saves nothing.
    return std::ranges::all_of(
        fields, [&](const auto &field) { return rows.setItem(row, field.first, field.second); });
}

} // namespace

// The list is held by reference and must outlive this object.
ListLayout::ListLayout(RowStore &list) : m_list(list), m_rows("d_column_set", &sqlca()) {}

bool ListLayout::isSensibleWidth(const Value &width)
{
    // A value without an integer in it passes too, since no stored width is a legitimate state
    // that storedWidth() turns into the default.
    const std::optional<qint64> units = width.maybeInteger();
    return !units || (*units >= 0 && *units <= widestColumn);
}

QString ListLayout::widthRange()
{
    return QString("宽度应在 0 到 %1 之间").arg(widestColumn);
}

ListLayout::Loaded ListLayout::load(int kind)
{
    const WaitPointer waiting;
    const Retrieved read = m_rows.retrieve({kind});
    if (!read.any())
        return read.none() ? Loaded::NothingStored : Loaded::Failed;
    const int count = read.count();
    // Reached only when rows were read, so an empty or failed load leaves the marks of the
    // previous one in place.
    is_last_col.clear();
    il_last_x = 0;
    const std::vector<std::optional<int>> places = columnPlaces();
    for (int row = 1; row <= count; ++row) {
        if (!f_str_isnull(m_rows.item(row, "col_cn")))
            applyRow(row, places[size_t(row - 1)]);
    }
    // What the user may change is what the list shows, wherever the other columns have put it.
    if (const Element *last = m_list.object(is_last_col)) {
        il_last_x = last->x;
        il_last_w = last->width;
    }
    return Loaded::Applied;
}

bool ListLayout::isShownColumn(int row) const
{
    return !f_str_isnull(m_rows.item(row, "col_cn")) && !m_rows.text(row, "col_en").startsWith("l_") &&
           m_rows.item(row, "print_flag") != Value(0);
}

int ListLayout::storedWidth(int row) const
{
    const Value width = m_rows.item(row, "col_w");
    // A width of 12000 is refused, counts as 0 and gives 500, while 300 stays 300.
    const int units = isSensibleWidth(width) ? width.toInt() : 0;
    return units == 0 ? defaultWidth : units;
}

// The stored places of the shown columns, while each lies where their widths can reach. Otherwise the
// places are laid out again in their order, each column after the one before.
std::vector<std::optional<int>> ListLayout::columnPlaces() const
{
    const int count = m_rows.rowCount();
    // Rows count from 1 and places from 0. An entry stays empty for a row that is not a shown
    // column or has no place, and applyRow() then falls back on col_x.
    std::vector<std::optional<int>> places(static_cast<size_t>(count));
    std::vector<std::pair<int, qint64>> shown;
    bool inRange = true;
    for (int row = 1; row <= count; ++row) {
        const std::optional<qint64> place = m_rows.item(row, "col_x").maybeInteger();
        if (!place || !isShownColumn(row))
            continue;
        shown.emplace_back(row, *place);
        // The limit is what this many columns could span at their widest: 99990 for 10 rows. The
        // product is formed in 64 bits so that it cannot overflow.
        inRange = inRange && *place >= 0 && *place <= qint64(widestColumn) * count;
    }
    if (inRange) {
        for (const auto &[row, place] : shown)
            places[size_t(row - 1)] = int(place);
        return places;
    }
    // Take places 0, -5 and 700, where the first column is 300 wide and the third has no width.
    // The order becomes first, third, second, at 0, 300 and 800. Columns with equal places keep
    // the order of their rows.
    std::ranges::stable_sort(shown, {}, [](const auto &entry) { return unwrapped(entry.second); });
    int x = 0;
    for (const auto &[row, place] : shown) {
        places[size_t(row - 1)] = x;
        x += storedWidth(row);
    }
    return places;
}

void ListLayout::applyRow(int row, std::optional<int> place)
{
    const QString name = m_rows.text(row, "col_en");
    const auto stored = [&](const char *field) { return m_rows.item(row, field); };
    const auto applyPosition = [&](const char *field, int Element::*position) {
        if (!stored(field).isNull())
            m_list.modify(name).*position = stored(field).toInt();
    };

    // Rows named l_ carry a second end point. One whose two y values agree is left alone; the
    // others go on below, with x from col_x because columnPlaces() gives them none.
    if (name.startsWith("l_")) {
        if (stored("col_y") == stored("col_y2"))
            return;
        applyPosition("col_x2", &Element::x2);
        applyPosition("col_y2", &Element::y2);
    }
    const bool shown = stored("print_flag") != Value(0);
    m_list.modify(name).visible = shown;
    if (!shown) {
        // A hidden column also loses its width, and its place and caption on the list stay as they
        // were.
        m_list.modify(name).width = 0;
        return;
    }
    if (place)
        m_list.modify(name).x = *place;
    else
        applyPosition("col_x", &Element::x);
    applyPosition("col_y", &Element::y);
    m_list.modify(name).width = storedWidth(row);
    m_list.modify(name + "_t").text = stored("col_cn").toText();
    m_list.modify(name + "_t").visible = true;

    // Of several columns at the same greatest place, the first row counts as the last column.
    if (place && *place > il_last_x) {
        is_last_col = name;
        il_last_x = *place;
    }
}

bool ListLayout::capture(int kind)
{
    // The work sits in a lambda so that the wait pointer is gone before tell() may show a message.
    const auto store = [&] {
        const WaitPointer waiting;
        RowStore rows("d_column_set", &sqlca());
        const auto captured = [&](const Element &element) {
            return captureColumn(rows, kind, m_list, element);
        };
        // The stored rows must be read before the elements are captured: captureColumn() looks for
        // them by name and would otherwise insert each column anew. Finding no rows is no failure.
        if (rows.retrieve({kind}).failed() || !std::ranges::all_of(m_list.definition().elements, captured))
            return CommitOutcome(CommitOutcome::Kind::NotStored);
        return rows.save();
    };
    return unanswered_commit::tell(store(), sqlca(), {}, "保存列失败");
}

bool ListLayout::wasRearranged() const
{
    if (is_last_col.isEmpty())
        return false;
    const Element *last = m_list.object(is_last_col);
    // A last column that has left the list counts as rearranged. Where no width was noted, the
    // column is compared with itself, so its place alone decides.
    return !last || last->x != il_last_x || last->width != il_last_w.value_or(last->width);
}

bool ListLayout::remove(int kind)
{
    const WaitPointer waiting;
    RowStore rows("d_column_setting", &sqlca());
    const Retrieved read = rows.retrieve({kind});
    // Runs from the bottom up, since deleting a row shifts the numbers of those below it. Nothing
    // reaches the database before save(), so returning on a failed read leaves the table as it
    // was.
    for (int row = read.count(); row > 0; --row)
        rows.deleteRow(row);
    if (read.failed()) {
        dialogs::message("提示", "恢复默认格式失败");
        return false;
    }
    return unanswered_commit::tell(rows.save(), sqlca(), "恢复默认格式成功，重新打开窗口生效！",
                                   "恢复默认格式失败");
}
