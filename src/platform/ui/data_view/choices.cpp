/*
 * Presents a code table and a drop-down's rows as one list numbered from 1, with a display and a
 * data value for each entry. The lookups all run through find(), which takes the first match, and
 * only dataOf() goes on into the filtered rows.
 */
#include "platform/ui/data_view/choices.h"

#include "platform/report/band_painter.h"

namespace dataview {

bool hasList(const EditStyle &style)
{
    return style.kind == EditStyle::Kind::CodeList || style.kind == EditStyle::Kind::DropDown;
}

bool takesText(const EditStyle &style)
{
    if (hasList(style))
        return style.allowEdit;
    return style.kind == EditStyle::Kind::Edit || style.kind == EditStyle::Kind::Mask;
}

Choices::Choices(const RowStore &store, const Element &element)
    : m_style(element.edit),
      m_list(m_style.kind == EditStyle::Kind::DropDown ? store.dropDownList(element.name) : nullptr)
{}

int Choices::count() const
{
    return m_list ? m_list->rowCount() : int(m_style.codes.size());
}

// The filtered rows are numbered after the others.
Value Choices::cell(int entry, const QString &column) const
{
    // With 10 rows in view, entry 12 is row 2 of the filtered buffer.
    return entry <= count() ? m_list->item(entry, column)
                            : m_list->item(entry - count(), column, Buffer::Filtered);
}

QString Choices::display(int entry) const
{
    return m_list ? cell(entry, m_style.displayColumn).toText() : m_style.codes.value(entry - 1).display;
}

Value Choices::data(int entry) const
{
    return m_list ? cell(entry, m_style.dataColumn) : Value(m_style.codes.value(entry - 1).data);
}

int Choices::find(int last, const std::function<bool(int)> &matches) const
{
    for (int entry = 1; entry <= last; ++entry) {
        if (matches(entry))
            return entry;
    }
    return 0;
}

int Choices::findData(const QString &text) const
{
    return find(count(), [&](int entry) { return matchesCode(data(entry), text); });
}

int Choices::findPrefix(const QString &prefix, int after) const
{
    // With 5 entries and `after` 4, the steps visit 5, 1, 2, 3, 4, so the present entry is tried
    // last. An empty list never gets to the modulo, as find() then takes no step.
    const auto entryAt = [&](int step) { return (after + step - 1) % count() + 1; };
    const int step =
        find(count(), [&](int n) { return display(entryAt(n)).startsWith(prefix, Qt::CaseInsensitive); });
    return step > 0 ? entryAt(step) : 0;
}

std::optional<Value> Choices::dataOf(const QString &text) const
{
    const int all = count() + (m_list ? m_list->rowCount(Buffer::Filtered) : 0);
    int entry = find(all, [&](int n) { return display(n) == text; });
    // A display anywhere in the list goes before matching data, so a text that is one entry's
    // display and another's code means the former.
    if (entry == 0 && !text.isEmpty())
        entry = find(all, [&](int n) { return matchesCode(data(n), text); });
    return entry > 0 ? std::optional(data(entry)) : std::nullopt;
}

} // namespace dataview
