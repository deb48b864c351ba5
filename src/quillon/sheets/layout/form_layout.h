#pragma once

#include "quillon/sheets/layout/column_set.h"

// Stores the arrangement of a form's fields for a document kind, and applies a stored one. The shown
// fields close up over the places of the hidden ones.
class FormLayout
{
public:
    // Whether widths (and database names) are part of the layout, as they are in a document's head.
    enum class Widths { AsDesigned, Stored };
    enum class Outcome {
        Failed, // the layout could not be read; nothing was changed
        Stored, // the kind had none, so the form's own was stored and the user told
        Applied,
    };

    explicit FormLayout(Widths widths) : m_widths(widths) {}

    // Replaces the kind's rows by the form's columns, except those tagged "n".
    bool store(const RowStore &form, qint64 kind) const;
    // Each caption starts captionWidth + captionGap to the left of its column.
    Outcome load(RowStore &form, qint64 kind, int captionWidth, int captionGap);
    // The same without storing the form's own layout for a kind that has none: false when the kind's
    // layout could not be read.
    bool apply(RowStore &form, qint64 kind, int captionWidth, int captionGap);

    ColumnSet::MissingCaption missingCaption = ColumnSet::MissingCaption::Marked;

    // --- Of the layout last applied
    ColumnSet rows;
    QStringList is_tab_col;     // the shown columns
    QStringList is_fz_column;   // those of them with auxiliary values; the untagged ones now have the tag "1"
    int lastY = 0;              // of the last shown column
    std::optional<int> bottomY; // the greatest y of a shown column; none when no column was placed

private:
    struct Place {
        Value x, y, width;
    };

    void show(RowStore &form, int row, const Place &place, int captionOffset);

    Widths m_widths;
    std::optional<int> m_lowest; // of the shown columns so far
    bool m_placed = false;       // a stored place was given to one of them
};
