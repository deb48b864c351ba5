/*
 * Finds the paper to print on from the print settings and the run's paper. Sizes are kept as the
 * paper is fed, and millimetres() turns them for landscape.
 */
#include "platform/report/paper.h"

#include "platform/report/printers.h"

#include <algorithm>

namespace {

using Orientation = PrintSettings::Orientation;

constexpr qreal shortestSide = 10, longestSide = 5000;

QSizeF inches(qreal width, qreal height)
{
    return QSizeF(width, height) * 25.4;
}

} // namespace

const QList<Paper::Standard> &Paper::standards()
{
    static const QList<Standard> all = {
        {8, "A3", {297, 420}},
        {9, "A4", {210, 297}},
        {11, "A5", {148, 210}},
        {12, "B4", {250, 354}},
        {13, "B5", {182, 257}},
        {1, "信纸", inches(8.5, 11)},
        {2, "小号信纸", inches(8.5, 11)},
        {19, "9 号信封", inches(3.875, 8.875)},
        {20, "10 号信封", inches(4.125, 9.5)},
        {21, "11 号信封", inches(4.5, 10.375)},
        {22, "12 号信封", inches(4.75, 11)},
        {23, "14 号信封", inches(5, 11.5)},
    };
    return all;
}

Paper Paper::of(const PrintSettings &settings)
{
    Paper paper{settings.paperSize, {settings.customWidth, settings.customLength}};
    const Paper ofRun = printers::paper();
    // An unknown size number has no measurements and fails this check, as do custom sides out of
    // range; the run's paper then replaces it whole.
    if (!paper.isValid())
        paper = ofRun;
    else if (paper.size != PrintSettings::customPaper)
        paper.orientation = ofRun.orientation;
    // Comes last, so an orientation named in the settings also holds for the run's paper.
    if (settings.orientation != Orientation::Default)
        paper.orientation = settings.orientation;
    return paper;
}

bool Paper::isValid() const
{
    const QSizeF sides = fedMillimetres();
    return std::min(sides.width(), sides.height()) >= shortestSide &&
           std::max(sides.width(), sides.height()) <= longestSide;
}

QSizeF Paper::millimetres() const
{
    const QSizeF fed = fedMillimetres();
    // Paper already wider than long is not turned: a custom 300 by 200 stays as it is in
    // landscape.
    return orientation == Orientation::Landscape && fed.width() < fed.height() ? fed.transposed() : fed;
}

QSizeF Paper::fedMillimetres() const
{
    if (size == PrintSettings::customPaper)
        return custom;
    const auto found = std::ranges::find(standards(), size, &Standard::size);
    // The empty size has negative sides, which isValid() refuses.
    return found == standards().end() ? QSizeF() : found->millimetres;
}
