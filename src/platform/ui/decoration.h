#pragma once

#include "platform/core/colors.h"

#include <QPointer>
#include <QWidget>

#include <optional>

// Drawing options of a data view on the screen. They are never printed, and show only while a Switch lives.
struct Decoration {
    struct Title {
        QString text;
        QString face;
        int points = 9;
        int height = 0; // pixels; never less than the text needs
    };
    struct Span {
        QStringList columns;
        Title title;
    };

    class Switch
    {
    public:
        Switch();
        Switch(const Switch &) = delete;
        ~Switch();

        static bool isOn();
    };

    bool lineNumbers = false;
    bool centresParagraphs = false; // a single line is always centred
    bool asPrinted = false;         // without highlights, buttons and the cursor
    std::optional<ColorCode> gridLines, border, background, evenRows, currentCell, highlightedRows,
        hoveredRow;
    QList<Title> titles;         // one under the other, above the header
    QList<Span> spans;           // side by side, just above their columns
    QPointer<QWidget> tipWindow; // tips appear over it, and not at the pointer
};
