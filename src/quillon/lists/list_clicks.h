#pragma once

class RowStore;
struct Hit;

// Sorts by the column whose heading was clicked. The direction alternates with every click, whatever the
// column, and starts descending.
class HeadingSort
{
public:
    void click(RowStore &list, const Hit &hit);

private:
    int ii_times = 0;
};

// Highlights rows as a list box does, by the Ctrl and Shift keys that are down.
class RowSelection
{
public:
    enum class PlainClick { HighlightsRow, ClearsHighlight };

    explicit RowSelection(PlainClick plainClick) : m_plainClick(plainClick) {}
    void click(RowStore &list, int row);

private:
    PlainClick m_plainClick;
    int il_lastrow = 0; // the anchor of a Shift range
};
