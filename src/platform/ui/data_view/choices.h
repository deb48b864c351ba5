#pragma once

#include "platform/data/row_store.h"

namespace dataview {

// What a column offers to choose from: its code table, or the rows of its drop-down list. Entries count
// from 1 and 0 means none. Not to be kept across an event.
class Choices
{
public:
    Choices(const RowStore &store, const Element &element);

    int count() const; // without the rows that the list's filter hides
    QString display(int entry) const;
    Value data(int entry) const;

    int findData(const QString &text) const;
    // The first entry after `after`, wrapping around, whose display starts so in any letter case.
    int findPrefix(const QString &prefix, int after) const;
    // The data that a text stands for, as a display or as data, also in rows that are filtered out.
    std::optional<Value> dataOf(const QString &text) const;

private:
    Value cell(int entry, const QString &column) const;
    int find(int last, const std::function<bool(int)> &matches) const;

    const EditStyle &m_style;
    const RowStore *m_list;
};

// A code table or a drop-down.
bool hasList(const EditStyle &style);
// Whether the style has a text to put a caret in.
bool takesText(const EditStyle &style);

} // namespace dataview
