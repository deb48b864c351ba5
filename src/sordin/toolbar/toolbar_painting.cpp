// The toolbar keeps an image of its client area. A change marks the area that it touches, and the next paint
// event paints what is marked into the image before it shows the image inside the frame, so that a burst of
// changes, such as a whole new set of buttons, is painted once.

#include "platform/report/fonts.h"
#include "sordin/drawing/edges.h"
#include "sordin/drawing/qvx_nvo_api.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The size is in logical pixels and the image in device pixels. Adding 0.49 before rounding rounds
// fractions up: 101 at a ratio of 1.25 is 126.25 and becomes 127, while an exact 125 stays 125.
QImage blankImage(const QSize &size, qreal ratio)
{
    QImage image((QSizeF(size) * ratio + QSizeF(0.49, 0.49)).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(colors::toColor(colors::buttonFace));
    return image;
}

} // namespace

void qvx_vo_toolbar::paintEvent(QPaintEvent *)
{
    // While ib_draw is false the last image is shown again. fitCanvas() has to run before m_stale
    // is tested, since a new canvas is painted whole and empties it.
    if (ib_draw && fitCanvas() && !m_stale.isEmpty()) {
        QPainter canvas(&m_canvas);
        canvas.setClipRegion(std::exchange(m_stale, {}));
        erasebkgnd(canvas);
    }
    QPainter dc(this);
    dc.drawImage(contentsRect().topLeft(), m_canvas);
    edges::draw(dc, {0, 0, width(), height()}, il_borderstyle);
}

// Paints a new canvas when the size or the screen has changed. False when there is nothing to paint on.
bool qvx_vo_toolbar::fitCanvas()
{
    const QSize size = clientRect().toQRect().size();
    if (size.isEmpty())
        return false;
    // The size is kept separately because the image reports its own in device pixels.
    if (m_canvasSize != size || m_canvas.devicePixelRatio() != devicePixelRatioF()) {
        m_canvasSize = size;
        m_canvas = blankImage(size, devicePixelRatioF());
        m_stale = {};
        // This painter has no clip, so erasebkgnd() paints every visible item.
        QPainter dc(&m_canvas);
        erasebkgnd(dc);
    }
    return true;
}

void qvx_vo_toolbar::redraw(const QRegion &area)
{
    // Changes made while painting is held back are dropped, not saved up. Whoever sets ib_draw to
    // false must mark the area afterwards, as of_settextmode() does with of_show().
    if (!ib_draw || area.isEmpty())
        return;
    // The canvas has its origin inside the frame, the widget at the frame's outer corner, hence
    // the shift for update().
    m_stale += area;
    update(area.translated(contentsRect().topLeft()));
}

void qvx_vo_toolbar::of_show()
{
    of_invalidaterect(clientRect());
}

void qvx_vo_toolbar::of_invalidaterect(const us_rect &r)
{
    redraw(r.toQRect());
}

void qvx_vo_toolbar::of_validaterect(const us_rect &r)
{
    redraw(QRegion(clientRect().toQRect()) - r.toQRect());
}

void qvx_vo_toolbar::of_drawtitlebar()
{
    redraw(titleBarRect().toQRect());
}

void qvx_vo_toolbar::of_drawobj(qvx_nvo_toolbar_obj &aobj)
{
    if (aobj.ib_visible)
        redraw(aobj.ius_r.toQRect());
}

void qvx_vo_toolbar::erasebkgnd(QPainter &dc)
{
    // The body begins where the title strip ends; a negative il_titlebar counts as 0.
    us_rect body = clientRect();
    (ib_vertical ? body.top : body.left) = std::max(0, il_titlebar);
    drawtitlebar(dc);
    paintBackground(dc, body);
    // An item that merely touches the clip is painted in full and the painter cuts it off. Without
    // a clip all visible items are due.
    for (const auto &item : invo_obj)
        if (item->ib_visible && (!dc.hasClipping() || dc.clipRegion().intersects(item->ius_r.toQRect())))
            paintItem(dc, *item);
}

void qvx_vo_toolbar::paintItem(QPainter &dc, qvx_nvo_toolbar_obj &item)
{
    // Set anew for each item, so that a font chosen by one item does not carry over to the next.
    dc.setFont(il_font);
    item.paint(dc);
}

void qvx_vo_toolbar::paintBackground(QPainter &dc, const us_rect &r)
{
    // A background picture wins over the gradient, and the gradient over the plain face. The
    // area's own offset is passed for the picture too, since title strip and body are painted in
    // separate calls.
    if (il_bmp)
        qvx_nvo_api::of_copyrect(dc, r.left, r.top, r.width(), r.height(), il_bmp, r.left, r.top, il_w, il_h);
    else if (ib_newstyle)
        paintGradient(dc, r, il_startcolor_normal, il_endcolor_normal);
    else
        dc.fillRect(r.toQRect(), colors::toColor(colors::buttonFace));
}

void qvx_vo_toolbar::paintGradient(QPainter &dc, const us_rect &r, ColorCode top, ColorCode bottom)
{
    // One gradient object serves all callers, so its colours are set before each use.
    inv_gradient.of_init({top, bottom});
    inv_gradient.of_paint(r, dc, lnv_nvo_gradient::v_single);
}

bool qvx_vo_toolbar::of_setbkbmp(const QString &abmp)
{
    // The old picture goes first, so a failed load leaves none: the result is false and the
    // background falls back to gradient or plain face.
    of_freebkbmp();
    il_bmp = m_api->of_loadresource(abmp, il_w, il_h);
    of_show();
    return il_bmp != nullptr;
}

void qvx_vo_toolbar::of_freebkbmp()
{
    m_api->of_freeresource(il_bmp);
    il_w = il_h = 0;
}

bool qvx_vo_toolbar::of_setfont(const QString &afacename, int afontsize, bool isbold, bool isitalic)
{
    if (afontsize <= 0)
        return false;
    il_font = qvx_nvo_api::of_createfont(afacename, afontsize, isbold, isitalic);
    // Setting the current mode again measures and places all items, whose text sizes depend on the
    // font.
    of_settextmode(il_textmode);
    return true;
}

void qvx_vo_toolbar::of_gettextrect(const QString &atext, us_rect &r) const
{
    // Only left and top of r are read. The marker of a mnemonic takes no room, so "&File" is as
    // wide as "File". The height comes from the font alone, so an empty text is still one line
    // high.
    r.right = r.left + QFontMetrics(il_font).size(Qt::TextSingleLine | Qt::TextShowMnemonic, atext).width();
    r.bottom = r.top + fonts::lineHeight(il_font);
}

void qvx_vo_toolbar::of_settextcolor(ColorCode acolor)
{
    il_textcolor = acolor;
    of_show();
}

void qvx_vo_toolbar::of_setgraybitmap(bool isgray)
{
    // Setting the same value again neither reaches the items nor causes a repaint.
    if (std::exchange(ib_graybitmap, isgray) == isgray)
        return;
    for (const auto &item : invo_obj)
        item->of_setgraybitmap(isgray);
    of_show();
}
