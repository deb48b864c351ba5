#pragma once

#include "platform/report/band_sequence.h"

#include <QRectF>

#include <functional>

class QPainter;
class RowLook;

// Paints the bands of a row store, the same for screen, preview and paper. Coordinates are pixels at 96 dpi
// with their fractions: scale the painter for anything else. Make one for each pass of painting.
class BandPainter
{
public:
    struct Options {
        // Adds what is never printed: highlights, buttons and drop-down arrows.
        bool interactive = false;
        QString pressedButton;
        int pressedRow = 0;
        std::optional<ColorCode> gridLineColor; // in place of the definition's
        std::optional<ColorCode> highlightColor;
        bool centresParagraphs = false;
    };

    BandPainter(QPainter &painter, const RowStore &store, Options options);

    // `area` starts at the band's origin and is what its colour fills; a grid fills only its columns.
    // Objects outside the painter's clip are skipped, and so are those that `wanted` does not want.
    void paint(const BandRef &band, const QRectF &area,
               const std::function<bool(const Element &)> &wanted = {});
    // One object of the band alone, as if the band started at `origin`.
    void paintObject(const BandRef &band, const Element &element, const QPointF &origin);

    // Where an element lies in a band that starts at `origin`.
    static QRectF box(const Element &element, const QPointF &origin);
    // The gap that an element's text keeps from its sides.
    static qreal padding(const Definition &definition, const Element &element);
    static Qt::Alignment alignment(const Element &element);
    // The text of a field as its box shows it in a row. A number wider than the box shows as `tooWide`:
    // cut at either end, it would read as another number.
    static QString shownText(const Element &element, const RowLook &look, const QRectF &box);
    static constexpr auto tooWide = "###";
    // The equal parts of a radio-button column: side by side, or stacked when there is the height.
    static QList<QRectF> radioBoxes(const Element &element, const QRectF &box);

private:
    bool isHighlighted(const BandRef &band, int row) const;
    QColor highlightColor() const;
    bool isPressed(const Element &button, int row) const;
    void paintBackground(const BandRef &band, const QRectF &area);
    void paintGridLines(const BandRef &band, const QRectF &area);
    void paintElement(const Element &element, int row, const QPointF &origin, bool highlighted);
    void paintLine(const Element &element, const QPointF &origin, const QColor &color);
    void paintButton(const Element &element, const RowLook &look, const QRectF &box, bool pressed);
    void paintField(const Element &element, const RowLook &look, QRectF box);
    void paintText(const Element &element, const QString &text, const QRectF &box);
    void paintCheckBox(const Element &element, const Value &value, const QRectF &box);
    void paintRadioButtons(const Element &element, const Value &value, const QRectF &box);

    QPainter &m_painter;
    const RowStore &m_store;
    const Definition &m_definition;
    Options m_options;
    std::vector<int> m_columnEdges; // of a grid, ascending
};

// Whether a cell's value is the data of a check box, radio button or list entry.
bool matchesCode(const Value &value, const QString &data);
// The detail objects that make up the columns of a grid, from left to right; nothing for other styles.
std::vector<const Element *> gridColumns(const Definition &definition);
