// The drawing service's primitives.

#include "platform/report/fonts.h"
#include "sordin/drawing/edges.h"
#include "sordin/drawing/qvx_nvo_api.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

namespace {

// Draws once in the colour or, disabled, engraved: a highlight one pixel off with a shadow on top.
void drawInState(bool enabled, ColorCode color, const std::function<void(int offset, QColor)> &draw)
{
    if (!enabled)
        draw(1, colors::toColor(edges::highlight));
    draw(0, colors::toColor(enabled ? color : edges::shadow));
}

QImage throughMask(const QImage &picture, const QImage &mask, const std::function<QRgb(QRgb)> &recolor)
{
    QImage result(picture.size().boundedTo(mask.size()), QImage::Format_ARGB32);
    result.setDevicePixelRatio(picture.devicePixelRatio());
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = recolor(picture.pixel(x, y));
            const int opacity = 255 - qGray(mask.pixel(x, y));
            result.setPixel(x, y, qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), opacity));
        }
    }
    return result;
}

// Most full-colour pictures have a plain square outline, so the shadow keeps a trace of their light and
// dark parts to tell them apart.
QRgb shadowOf(QRgb pixel)
{
    const int level = qGray(colors::toColor(edges::shadow).rgb()) + qGray(pixel) * 3 / 8;
    return qRgb(level, level, level);
}

} // namespace

void qvx_nvo_api::of_copyrect(QPainter &dc, int dx, int dy, int dw, int dh, const Bitmap &hbitmap, int sx,
                              int sy, int sw, int sh)
{
    if (!hbitmap || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    const QImage tile = hbitmap->copy({{0, 0}, QSize(sw, sh) * hbitmap->devicePixelRatio()});
    dc.drawTiledPixmap(dx, dy, dw, dh, QPixmap::fromImage(tile), sx % sw, sy % sh);
}

void qvx_nvo_api::of_drawtransparent(QPainter &dc, int dx, int dy, int dw, int dh, const Bitmap &abmp,
                                     const Bitmap &amask, bool isenabled)
{
    if (!abmp || !amask || dw <= 0 || dh <= 0)
        return;
    const auto draw = [&](int offset, const std::function<QRgb(QRgb)> &recolor) {
        const QRectF source({0, 0}, QSizeF(dw, dh) * abmp->devicePixelRatio());
        dc.drawImage(QRectF(dx + offset, dy + offset, dw, dh), throughMask(*abmp, *amask, recolor), source);
    };
    if (isenabled) {
        draw(0, std::identity());
        return;
    }
    draw(1, [](QRgb) { return colors::toColor(edges::highlight).rgb(); });
    draw(0, shadowOf);
}

void qvx_nvo_api::of_drawgradual(QPainter &hdc, const us_rect &r, ColorCode color1, ColorCode color2,
                                 bool bvertical)
{
    if (r.isEmpty())
        return;
    const QColor from = colors::toColor(color1);
    const QColor to = colors::toColor(color2);
    const int length = bvertical ? r.height() : r.width();
    for (int i = 0; i < length; ++i) {
        const auto between = [&](int start, int end) { return start + (end - start) * i / length; };
        const QColor color(between(from.red(), to.red()), between(from.green(), to.green()),
                           between(from.blue(), to.blue()));
        hdc.fillRect(bvertical ? QRect(r.left, r.top + i, r.width(), 1)
                               : QRect(r.left + i, r.top, 1, r.height()),
                     color);
    }
}

void qvx_nvo_api::of_drawtext(QPainter &hdc, const us_rect &r, const QString &ls, int uformat,
                              ColorCode color, bool isenabled)
{
    // Qt aligns the font's whole line box; widen the rectangle by what that has beyond our line.
    const QFontMetrics metrics = hdc.fontMetrics();
    const int line = fonts::lineHeight(hdc.font());
    const int above = metrics.ascent() - qRound(fonts::centredBaseline(hdc.font(), QRectF(0, 0, 1, line)));
    const int below = metrics.height() - line - above;
    const QRect box = r.toQRect().adjusted(0, -above, 0, below);

    hdc.save();
    drawInState(isenabled, color, [&](int offset, const QColor &pen) {
        hdc.setPen(pen);
        hdc.drawText(box.translated(offset, offset), uformat | Qt::TextShowMnemonic, ls);
    });
    hdc.restore();
}

void qvx_nvo_api::of_drawarrow(QPainter &dc, int lx, int ly, int lw, ColorCode acolor, bool isenabled)
{
    const int rows = std::abs(lw);
    drawInState(isenabled, acolor, [&](int offset, const QColor &color) {
        for (int fromTip = 0; fromTip < rows; ++fromTip) {
            const int y = ly + (lw < 0 ? fromTip : rows - 1 - fromTip);
            dc.fillRect(lx + rows - 1 - fromTip + offset, y + offset, 2 * fromTip + 1, 1, color);
        }
    });
}

void qvx_nvo_api::of_fillrect(QPainter &dc, const us_rect &r)
{
    dc.fillRect(r.toQRect(), QBrush(*of_createbitmap(colors::buttonFace, edges::highlight)));
}

QFont qvx_nvo_api::of_createfont(const QString &afacename, int asize, bool isbold, bool isitalic)
{
    return fonts::font(afacename, -asize, isbold ? 700 : 400, isitalic);
}
