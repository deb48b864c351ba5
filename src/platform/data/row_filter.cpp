/*
 * Computes the filter flags in one of two ways. If the condition comes down to text searches on
 * text columns, each runs over a whole column of stored text and a hit in one of them is enough;
 * otherwise the condition is evaluated row by row.
 */
#include "platform/data/row_filter.h"

#include <algorithm>

namespace {

// UTF-8 can be searched bytewise, since no character's bytes occur inside another's.
bool contains(std::string_view text, std::string_view literal)
{
    if (literal.empty())
        return true;
    // Chinese characters share their first byte far more often than their last.
    for (size_t end = literal.size(); end <= text.size(); ++end) {
        // The index end - 1 and back() both rely on the empty literal having returned above.
        if (text[end - 1] == literal.back() && text.substr(0, end).ends_with(literal))
            return true;
    }
    return false;
}

bool matches(std::string_view text, std::string_view literal, const TextSearch &search)
{
    if (search.openStart)
        return search.openEnd ? contains(text, literal) : text.ends_with(literal);
    return search.openEnd ? text.starts_with(literal) : text == literal;
}

void scan(const CellColumn &cells, const TextSearch &search, std::vector<quint8> &matching)
{
    const std::string literal = search.literal.toStdString();
    for (Slot slot = 0; slot < matching.size(); ++slot) {
        // A slot without text stays unset, and one that an earlier search has hit is not compared
        // again, so its flag cannot be lost.
        if (const auto text = cells.utf8(slot); text && !matching[slot])
            matching[slot] = matches(*text, literal, search);
    }
}

} // namespace

std::vector<quint8> matchingRows(const Expression &condition, const RowSource &source, size_t slotCount)
{
    std::vector<quint8> matching(slotCount);
    const QList<TextSearch> searches = condition.textSearches();
    const auto isScannable = [&](const TextSearch &search) { return source.isTextColumn(search.handle); };
    if (!searches.isEmpty() && std::ranges::all_of(searches, isScannable)) {
        for (const TextSearch &search : searches)
            scan(*source.cells(search.handle), search, matching);
    } else {
        const SlotList &rows = source.rows();
        // The flag belongs to the slot rows[i], while matches() takes the row's number counted
        // from 1. Slots outside the list stay 0.
        for (size_t i = 0; i < rows.size(); ++i)
            matching[rows[i]] = condition.matches(source, int(i) + 1);
    }
    return matching;
}
