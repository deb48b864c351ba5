/*
 * Draws the fixed parts of a layout straight onto the caller's painter. Straight rules, and the
 * frames and borders built from them, are filled strips that leave the painter's pen and brush
 * alone. Rounded and slanted shapes set a pen and brush of their own, so each opens a Smooth
 * first, which hands the painter back as it was. Pictures are read from disk through a cache that
 * all calls share.
 */
#include "platform/report/shapes.h"

#include "platform/core/paths.h"
#include "platform/core/picture_table.h"

#include <QCache>
#include <QPainter>

namespace shapes {
namespace {

const QColor outline(0x9f, 0xad, 0xbf);

// Smooth drawing while it lives; the painter's state is then put back.
class Smooth
{
public:
    explicit Smooth(QPainter &painter) : m_painter(painter)
    {
        painter.save();
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    }
    // A copy would restore the painter a second time and undo a state that somebody else had
    // saved.
    Smooth(const Smooth &) = delete;
    ~Smooth() { m_painter.restore(); }

private:
    QPainter &m_painter;
};

// The path of a one-pixel outline that lies on whole pixels.
QRectF outlinePath(const QRectF &box)
{
    // A pen one pixel wide reaches half a pixel to either side of its path. A box from 10 to 30
    // gives a path from 10.5 to 29.5, so the line fills the pixels 10 to 11 and 29 to 30 and stays
    // inside the box.
    return QRectF(box.toRect()).adjusted(0.5, 0.5, -0.5, -0.5);
}

struct Picture {
    QImage image;
    bool isIcon = false;
};

// Returns a copy, because the cache owns its entries and may delete them at a later insert; the
// copied QImage shares its pixels.
Picture loadPicture(const QString &name, int pixels)
{
    constexpr int cachedKilobytes = 64 * 1024;
    static QCache<QString, Picture> cache(cachedKilobytes);
    // The size is part of the key because the file chosen can depend on it.
    const QString key = paths::programFolder() + u'\n' + name + u'\n' + QString::number(pixels);
    if (const Picture *known = cache.object(key))
        return *known;
    const QString file = pictureFile(name, pixels);
    // A file other than the one the name itself resolves to counts as an icon.
    const Picture picture{QImage(file), file != paths::resolve(name)};
    // The cost is in kilobytes, like the limit: 40000 bytes count as 39 + 1 = 40. The added one
    // gives small and failed images a cost too; a failed load is kept as a null image and not
    // tried again. The cache may drop the new entry at once if it is too large, hence the separate
    // local picture.
    cache.insert(key, new Picture(picture), picture.image.sizeInBytes() / 1024 + 1);
    return picture;
}

} // namespace

void horizontalRule(QPainter &painter, qreal left, qreal right, qreal y, const QColor &color, qreal thickness)
{
    painter.fillRect(QRectF(left, y - thickness, right - left, thickness), color);
}

void verticalRule(QPainter &painter, qreal x, qreal top, qreal bottom, const QColor &color, qreal thickness)
{
    painter.fillRect(QRectF(x - thickness, top, thickness, bottom - top), color);
}

void frame(QPainter &painter, const QRectF &box, const QColor &color)
{
    // A rule ends at the coordinate it is given, so the top and left ones are moved by one to lie
    // inside: for a box from 0 to 10 they fill 0 to 1, the others 9 to 10.
    horizontalRule(painter, box.left(), box.right(), box.top() + 1, color);
    horizontalRule(painter, box.left(), box.right(), box.bottom(), color);
    verticalRule(painter, box.left() + 1, box.top(), box.bottom(), color);
    verticalRule(painter, box.right(), box.top(), box.bottom(), color);
}

void border(QPainter &painter, const QRectF &box, Border border)
{
    switch (border) {
    case Border::None:
        break;
    case Border::Box: // neighbours share the line between them
        // A cell that starts at x = 50 draws its left line from 49 to 50, just where the cell
        // ending at 50 draws its right one.
        frame(painter, box.adjusted(-1, -1, 0, 0), Qt::black);
        break;
    case Border::Underline:
        horizontalRule(painter, box.left(), box.right(), box.bottom(), Qt::darkGray);
        break;
    case Border::Lowered:
        frame(painter, box, outline);
        break;
    case Border::Raised:
        // White goes on all four sides first; the two darker rules must follow, as they paint over
        // its bottom and right.
        frame(painter, box, Qt::white);
        horizontalRule(painter, box.left(), box.right(), box.bottom(), outline);
        verticalRule(painter, box.right(), box.top(), box.bottom(), outline);
        break;
    }
}

void card(QPainter &painter, const QRectF &box, const QColor &edge, const QColor &fill)
{
    constexpr qreal radius = 8;
    const Smooth smooth(painter);
    painter.setPen(edge);
    painter.setBrush(fill);
    painter.drawRoundedRect(outlinePath(box), radius, radius);
}

void checkBox(QPainter &painter, const QRectF &mark, bool checked)
{
    const Smooth smooth(painter);
    const QRectF box = outlinePath(mark);
    painter.setPen(checked ? accent : outline.darker(115));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 2, 2);
    if (!checked)
        return;
    // The offsets are fixed pixels that suit a mark of markSize; a larger box would not enlarge
    // the tick.
    const QPointF tick[] = {box.topLeft() + QPointF(2.8, 6.2), box.topLeft() + QPointF(5.2, 8.8),
                            box.topLeft() + QPointF(9.4, 3.4)};
    painter.setPen(QPen(accent.darker(120), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(tick, std::size(tick));
}

void radioButton(QPainter &painter, const QRectF &mark, bool checked)
{
    const Smooth smooth(painter);
    const QRectF box = outlinePath(mark);
    painter.setPen(checked ? accent : outline.darker(115));
    painter.setBrush(Qt::white);
    painter.drawEllipse(box);
    if (!checked)
        return;
    // The accent pen is still set and adds half a pixel around the dot.
    painter.setBrush(accent);
    painter.drawEllipse(box.center(), 2.8, 2.8);
}

QRectF arrowBox(const QRectF &cell)
{
    // A cell from 0 to 100 gives a box from 83 to 100; one narrower than the arrow gives the whole
    // cell instead of reaching out to the left.
    return {QPointF(std::max(cell.left(), cell.right() - arrowWidth), cell.top()), cell.bottomRight()};
}

void dropDownArrow(QPainter &painter, const QRectF &box, const QColor &color)
{
    const Smooth smooth(painter);
    const QPointF middle = box.center();
    const QPointF chevron[] = {middle + QPointF(-4, -2), middle + QPointF(-0.5, 2), middle + QPointF(3, -2)};
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(chevron, std::size(chevron));
}

void buttonFace(QPainter &painter, const QRectF &box, bool pressed)
{
    const Smooth smooth(painter);
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0, pressed ? QColor(0xc9, 0xda, 0xf0) : QColor(Qt::white));
    face.setColorAt(1, pressed ? QColor(0xdc, 0xe8, 0xf7) : QColor(0xe4, 0xea, 0xf2));
    painter.setPen(pressed ? accent : outline);
    painter.setBrush(face);
    painter.drawRoundedRect(outlinePath(box), 3, 3);
}

void picture(QPainter &painter, const QRectF &box, const QString &name)
{
    if (name.isEmpty())
        return;
    const Picture picture = loadPicture(name, qRound(std::min(box.width(), box.height())));
    if (picture.image.isNull())
        return;
    QRectF target = box;
    if (picture.isIcon) {
        // An icon of 32 by 32 in a box of 40 by 20 becomes 20 by 20 and is then centred, from 10
        // to 30 across.
        target.setSize(QSizeF(picture.image.size()).scaled(box.size(), Qt::KeepAspectRatio));
        target.moveCenter(box.center());
    }
    const Smooth smooth(painter);
    painter.drawImage(QRectF(target.toRect()), picture.image);
}

} // namespace shapes
