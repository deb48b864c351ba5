/*
 * Makes fonts sized in pixels, measures text in them, and splits and draws it in boxes. Measuring
 * and drawing share the same steps: lines() splits and wraps, advance() gives widths, and
 * lineHeight() and centredBaseline() work from the pixel size instead of the font's own metrics,
 * so a change to one of them moves both. drawText() chooses how many lines to show and how far
 * apart, then hands each to drawLine(), which aligns it and cuts it at the sides.
 */
#include "platform/report/fonts.h"

#include "platform/core/units.h"
#include "platform/report/text_face.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <array>
#include <map>
#include <tuple>

namespace fonts {

namespace {

constexpr auto standardFace = "Noto Sans CJK SC";
constexpr int standardPixels = 12;
constexpr qreal glyphCentre = 0.4; // of the font size, above the baseline

int pixelSize(const QFont &font)
{
    // A font set in points reports no pixel size, so it is converted: 9 points give 9 * 96 / 72 =
    // 12.
    return font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96 / 72);
}

int pixelsFor(int height)
{
    if (height == 0)
        return standardPixels;
    // The minus sign turns a negative height positive: -9 gives 12. The lower bound matters
    // because Qt refuses a pixel size of zero.
    return std::clamp(height < 0 ? qRound(height * -96.0 / 72) : units::toPixelsY(height), 1, 2000);
}

// The text's width in the font. A label measures its text to fit it and again to place it, at every paint:
// the last few widths are kept.
qreal advance(const QFont &font, const QString &text)
{
    struct Measured {
        QFont font;
        QString text;
        qreal width = 0;
    };
    constexpr int kept = 8;
    static thread_local std::array<Measured, kept> recent;
    static thread_local int next = 0;
    for (const Measured &each : recent) {
        // Slots not yet filled hold a null text, which must not pass for a measured empty one.
        if (each.text == text && each.font == font && !each.text.isNull())
            return each.width;
    }
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    // A null text is stored as an empty one, so that its slot counts as filled.
    recent[next] = {font, text.isNull() ? QString("") : text, width};
    // The slots are reused in turn: the ninth new text replaces the first.
    next = (next + 1) % kept;
    return width;
}

QStringList wrapped(const QFont &font, const QString &paragraph, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    QStringList result;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The line has no extent until its width is set, so this must come before its start and
        // length are read.
        line.setLineWidth(width);
        QString text = paragraph.mid(line.textStart(), line.textLength());
        // Spaces at a break would otherwise count in the width and push right-aligned text away
        // from the edge.
        while (text.endsWith(' '))
            text.chop(1);
        result << text;
    }
    layout.endLayout();
    return result;
}

// The font in faces whose glyphs a PDF names by the characters drawn; it draws and measures alike.
QFont forPdf(const QFont &font)
{
    QStringList families;
    for (const QString &family : font.families())
        families << text_face::familyFor(family);
    QFont result = font;
    result.setFamilies(families);
    return result;
}

void drawLine(QPainter &painter, const QRectF &box, const QString &text, int flags)
{
    // Negative when the text is wider than the box.
    const qreal spare = box.width() - advance(painter.font(), text);
    QPointF start(box.left(), centredBaseline(painter.font(), box));
    // Applied even when negative: a text of 130 in a box of 100 starts 30 left of it and loses its
    // beginning. A centred one that is too wide starts at the left edge and loses its end.
    if (flags & Qt::AlignRight)
        start.rx() += spare;
    else if (flags & Qt::AlignHCenter && spare > 0)
        start.rx() += qFloor(spare / 2);
    if (spare >= 0) {
        painter.drawText(start, text);
        return;
    }
    painter.save();
    // Clips at the sides only: the room of one box height above and below spares glyphs that reach
    // out of a tight line.
    painter.setClipRect(box.adjusted(0, -box.height(), 0, box.height()), Qt::IntersectClip);
    painter.drawText(start, text);
    painter.restore();
}

} // namespace

QFont font(const QString &face, int height, int weight, bool italic, bool underline)
{
    static std::map<std::tuple<QString, int, bool, bool, bool>, QFont> made;
    // The key holds this instead of the weight, so weights 600 and 700 share one font.
    const bool bold = weight >= 600;
    const auto [entry, isNew] = made.try_emplace({face, height, bold, italic, underline});
    QFont &result = entry->second;
    if (isNew) {
        // The standard face comes second, to supply characters that the named face lacks.
        result.setFamilies({QFontDatabase::hasFamily(face) ? face : standardFace, standardFace});
        result.setPixelSize(pixelsFor(height));
        result.setBold(bold);
        result.setItalic(italic);
        result.setUnderline(underline);
        // Widths that do not depend on the scale, so that paper and screen break lines alike.
        result.setHintingPreference(QFont::PreferVerticalHinting);
        // Shaping swaps in glyphs that belong to no character, such as the standard face's digits after a
        // Latin letter, and a PDF reader cannot search or copy those. Scripts that need shaping keep it.
        result.setStyleStrategy(QFont::PreferNoShaping);
    }
    return result;
}

QFont standard(int points, bool bold)
{
    return font(standardFace, -points, bold ? 700 : 400);
}

int lineHeight(const QFont &font)
{
    // 12 pixels give 14.4, so 14.
    return qRound(pixelSize(font) * 1.2);
}

qreal centredBaseline(const QFont &font, const QRectF &box)
{
    // For 12 pixels and a box centred at 10, 10 + 4.8 gives 15. Whole pixels keep the lines of
    // neighbouring cells level.
    return qRound(box.center().y() + pixelSize(font) * glyphCentre);
}

QStringList lines(const QFont &font, const QString &text, qreal wrapWidth)
{
    QString plain = text;
    // The pair must go first, or its two characters would give two line ends.
    plain.replace("\r\n", "\n").replace('\r', '\n').replace('\t', ' ');
    QStringList result;
    for (const QString &paragraph : plain.split('\n')) {
        // A width of 0 turns wrapping off. An empty text still gives one empty line, so textSize()
        // has a height for it.
        if (wrapWidth > 0 && advance(font, paragraph) > wrapWidth)
            result << wrapped(font, paragraph, wrapWidth);
        else
            result << paragraph;
    }
    return result;
}

QSize textSize(const QFont &font, const QString &text, qreal wrapWidth)
{
    const QStringList all = lines(font, text, wrapWidth);
    qreal width = 0;
    for (const QString &line : all)
        width = std::max(width, advance(font, line));
    // The width is rounded up so that a box of this size does not cut the text.
    return {qCeil(width), int(all.size()) * lineHeight(font)};
}

QFont fitted(const QFont &font, const QString &text, qreal width)
{
    QFont result = font;
    // From 12 pixels it tries 12, 11 and 10. If none fits, the smallest tried is returned and
    // drawText() cuts the rest.
    for (int size = pixelSize(font); size >= pixelSize(font) * 0.8; --size) {
        result.setPixelSize(size);
        if (textSize(result, text).width() <= width)
            return result;
    }
    return result;
}

void drawText(QPainter &painter, const QRectF &box, const QString &text, int flags)
{
    if (text.isEmpty() || box.width() <= 0)
        return;
    const int size = pixelSize(painter.font());
    const int natural = lineHeight(painter.font());
    // Counted by font size, not line height, since lines may close up: a height of 25 holds two
    // lines of 12. Even a box lower than the font gets one.
    const int room = std::max(1, qFloor(box.height() / size));
    // With room for one line, wrapping would drop all words after the first break; unwrapped, the
    // text runs on to the box's edge.
    const bool wraps = (flags & Qt::TextWordWrap) && room > 1;
    const QStringList shown = lines(painter.font(), text, wraps ? box.width() : 0).mid(0, room);
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    if (pdf) {
        painter.save();
        // Set after the split, so the line breaks come from the original font; drawLine() then
        // measures in this one.
        painter.setFont(forPdf(painter.font()));
    }

    // Lines close up, as far as touching, before one is left out.
    const qreal step = std::min<qreal>(natural, box.height() / shown.size());
    // Not negative, as the step is at most an equal share of the height. One line of 14 in a box
    // of 40 leaves 26 and starts 13 down when centred.
    const qreal spare = box.height() - step * shown.size();
    qreal top = box.top() + (flags & Qt::AlignTop ? 0 : flags & Qt::AlignBottom ? spare : spare / 2);
    for (const QString &line : shown) {
        drawLine(painter, {box.left(), top, box.width(), step}, line, flags);
        top += step;
    }
    if (pdf)
        painter.restore();
}

} // namespace fonts
