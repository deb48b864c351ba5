#include "quillon/controls/pub_u_button.h"

#include "platform/core/picture_table.h"
#include "platform/report/fonts.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "sordin/drawing/edges.h"
#include "sordin/drawing/qvx_nvo_api.h"

#include <QApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr ColorCode frameGrey = colors::rgb(192, 192, 192);
constexpr int defaultIconSize = 32;

// Of the images in the file, the smallest that is at least `pixels` wide, else the largest.
QImage readNearest(const QString &file, int pixels)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    QImage best;
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        const bool bigEnough = image.width() >= pixels;
        const bool bestBigEnough = !best.isNull() && best.width() >= pixels;
        if (best.isNull() || (bigEnough && (!bestBigEnough || image.width() < best.width())) ||
            (!bigEnough && !bestBigEnough && image.width() > best.width()))
            best = image;
    }
    return best;
}

QImage scaled(const QImage &image, int pixels, Qt::TransformationMode mode)
{
    if (image.isNull() || pixels <= 0 || image.size() == QSize(pixels, pixels))
        return image;
    return image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, mode);
}

void frameRect(QPainter &dc, const us_rect &r, ColorCode color)
{
    edges::drawRing(dc, r, color, color);
}

} // namespace

pub_u_button::pub_u_button(QWidget *parent) : Button(parent, "确定")
{
    units::resize(this, 315, 96);
    setFont(fonts::font("宋体", -9));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    onClicked.replace([this] { ue_click(); });
}

// Set-up comes when the owner has set the variables, before the first size event.
bool pub_u_button::event(QEvent *event)
{
    if (event->type() == QEvent::Polish && !m_constructed)
        constructor();
    return Button::event(event);
}

void pub_u_button::constructor()
{
    m_constructed = true;
    normalpicname = is_bitmap;
    of_init_draw();
    of_settext(text());
}

// --- Pictures

QImage pub_u_button::of_geticonhandle(const QString &as_iconname, int ai_size, qreal ratio)
{
    const QString lower = as_iconname.toLower();
    const int dots = ai_size > 0 ? qRound(ai_size * ratio) : 0;
    QImage picture;
    if (lower.contains(".ico")) {
        const QString file = pictureFile(as_iconname, dots > 0 ? dots : defaultIconSize);
        if (!file.isEmpty())
            picture = scaled(readNearest(file, dots), dots, Qt::SmoothTransformation);
    } else if (lower.contains(".bmp")) {
        const QString file = pictureFile(as_iconname, dots > 0 ? dots : defaultIconSize);
        if (file.isEmpty())
            return {};
        // Scaled pixel by pixel, so that the key colour stays exact.
        picture = scaled(readNearest(file, dots), dots, Qt::FastTransformation)
                      .convertToFormat(QImage::Format_ARGB32);
        if (picture.isNull())
            return {};
        const QRgb key = picture.pixel(0, 0);
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if (line[x] == key)
                    line[x] = 0;
        }
    } else if (as_iconname.contains('!')) {
        int kind = 0;
        if (of_getstockicon(as_iconname, kind) <= 0)
            return {};
        // Drawn at the button's picture size, or else at the default icon size.
        picture = readNearest(pictureFile(as_iconname, dots > 0 ? dots : qRound(defaultIconSize * ratio)), 0);
        picture.setDevicePixelRatio(ratio);
        return picture;
    }
    if (dots > 0)
        picture.setDevicePixelRatio(ratio);
    return picture;
}

int pub_u_button::of_getstockicon(const QString &as_stockbitmap, int &ai_imagetype)
{
    if (as_stockbitmap.isEmpty())
        return -1;
    ai_imagetype = 1;
    const int index = int(pictureNames().indexOf(as_stockbitmap.toLower()));
    return index >= 0 && !pictureFile(as_stockbitmap).isEmpty() ? index + 1 : 0;
}

qint64 pub_u_button::of_getmaskcolor(const QImage &bitmap)
{
    if (bitmap.isNull())
        return -1;
    return colors::fromColor(bitmap.pixelColor(0, 0));
}

void pub_u_button::of_destroyrc()
{
    h_normalpic = {};
    h_movepic = {};
    h_bmpbk = {};
}

// --- Layout

int pub_u_button::of_getpicsize()
{
    const int li_cbwidth = width();
    const int li_cbheight = height();
    if (picsize < 1) {
        const int li_refer = (std::min(li_cbwidth, li_cbheight) * 9 + 5) / 10; // nine tenths, rounded
        return li_refer / 8 * 8;
    }
    if (li_cbwidth < picsize)
        units::setWidth(this, units::fromPixelsX(picsize) + 2);
    if (li_cbheight < picsize)
        units::setHeight(this, units::fromPixelsY(picsize) + 2);
    return picsize;
}

void pub_u_button::of_getrect(int aa_align, const tagrect &ast_cbrect, tagrect &ast_picrect,
                              tagrect &ast_textrect, int ai_picsize)
{
    ast_picrect = ast_textrect = ast_cbrect;
    const int s = ai_picsize;
    const tagrect &r = ast_cbrect;
    switch (aa_align) {
    case PictureLeft:
        ast_picrect.right = r.left + s;
        ast_textrect.left = r.left + s + 1;
        break;
    case PictureTop:
        ast_picrect.bottom = r.top + s;
        ast_textrect.top = r.top + s + 1;
        break;
    case PictureRight:
        ast_picrect.left = r.right - s;
        ast_textrect.right = r.right - s - 1;
        break;
    case PictureBottom:
        ast_picrect.top = r.bottom - s;
        ast_textrect.bottom = r.bottom - s - 1;
        break;
    default:
        break;
    }
}

QWidget *pub_u_button::of_getparentwin() const
{
    if (Window *host = Window::of(this))
        return host;
    return window();
}

// --- Painting

void pub_u_button::paintEvent(QPaintEvent *)
{
    QPainter dc(this);
    ue_paint(dc);
}

void pub_u_button::of_paint(QPainter &dc)
{
    tagrect picrect;
    tagrect textrect;
    int li_x = 0;
    int li_y = 0;
    // A button with only a mouse-over picture keeps its place for it too.
    if (!h_normalpic.isNull() || !h_movepic.isNull())
        of_getrect(pic_align, winrect, picrect, textrect, ii_picsize);
    else
        textrect = winrect;

    const auto half = [](int length) { return int(length / 2.0); };
    switch (pic_align) {
    case PictureLeft:
        li_y = half(picrect.height() - ii_picsize);
        li_x = li_y;
        break;
    case PictureTop:
        li_x = half(picrect.width() - ii_picsize);
        li_y = li_x;
        break;
    case PictureRight:
        li_y = half(picrect.height() - ii_picsize);
        li_x = picrect.left - li_y;
        break;
    case PictureBottom:
        li_x = half(picrect.width() - ii_picsize);
        li_y = picrect.top - li_x;
        break;
    default:
        break;
    }
    if (ib_pushdown) {
        ++li_x;
        ++li_y;
        textrect = textrect.moved(1, 1);
    }

    if (!h_bmpbk.isNull())
        of_drawbmpbk(dc, winrect);
    else
        of_drawbk(dc, winrect);
    of_drawborder(dc, winrect);

    if ((ib_captured || ib_pushdown) && !h_movepic.isNull())
        drawPicture(dc, h_movepic, li_x, li_y, ii_picsize, false);
    else if (isEnabled() && !h_normalpic.isNull())
        drawPicture(dc, h_normalpic, li_x, li_y, ii_picsize, false);
    else if (!isEnabled() && !h_normalpic.isNull())
        drawPicture(dc, h_normalpic, li_x, li_y, 0, true);

    dc.setFont(font());
    const ColorCode caption = ib_captured ? moveinfontcolor : isEnabled() ? fontcolor : disablefontcolor;
    qvx_nvo_api::of_drawtext(dc, textrect, text(), Qt::AlignCenter | Qt::TextSingleLine, caption, true);

    if (hasFocus() && havefocusrect) {
        // Every other pixel, as a focus rectangle is drawn.
        const tagrect focusrect = winrect.inset(4);
        const QColor dot = colors::toColor(fontcolor);
        for (int x = focusrect.left; x < focusrect.right; x += 2) {
            dc.fillRect(x, focusrect.top, 1, 1, dot);
            dc.fillRect(x, focusrect.bottom - 1, 1, 1, dot);
        }
        for (int y = focusrect.top; y < focusrect.bottom; y += 2) {
            dc.fillRect(focusrect.left, y, 1, 1, dot);
            dc.fillRect(focusrect.right - 1, y, 1, 1, dot);
        }
    }
}

// Size 0 draws the picture at its own size.
void pub_u_button::drawPicture(QPainter &dc, const QImage &picture, int x, int y, int size,
                               bool disabled) const
{
    const QSizeF own = picture.deviceIndependentSize();
    const QRectF target(x, y, size > 0 ? size : own.width(), size > 0 ? size : own.height());
    if (!disabled) {
        dc.drawImage(target, picture);
        return;
    }
    QStyleOption option;
    option.initFrom(this);
    QPixmap pixmap = QPixmap::fromImage(picture);
    const QPixmap grey = style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    dc.drawPixmap(target, grey, QRectF(QPointF(0, 0), QSizeF(grey.size())));
}

void pub_u_button::of_drawbk(QPainter &dc, const tagrect &ast_rect) const
{
    const bool over = pic_align == PictureOver;
    const ColorCode color = ib_pushdown && !over   ? color_bk_down
                            : ib_captured && !over ? color_bk_in
                                                   : color_bk_out;
    dc.fillRect(ast_rect.toQRect(), colors::toColor(color));
}

void pub_u_button::of_drawborder(QPainter &dc, const tagrect &ast_rect)
{
    if (ib_pushdown) {
        if (pic_align != PictureOver)
            edges::draw(dc, ast_rect, edges::sunkenOuter);
    } else if (ib_captured) {
        if (pic_align != PictureOver)
            edges::draw(dc, ast_rect, edges::raisedInner);
    } else if (border) {
        bordercolor = colors::white;
        tagrect inner = ast_rect;
        inner.left += 1;
        inner.top += 1;
        frameRect(dc, inner, bordercolor);
        frameRect(dc, ast_rect, frameGrey);
    }
}

void pub_u_button::of_loadbkbmp(const QString &as_bmp)
{
    h_bmpbk = {};
    ii_bkw = ii_bkh = 0;
    const QString file = pictureFile(as_bmp);
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    h_bmpbk = reader.read();
    ii_bkw = h_bmpbk.width();
    ii_bkh = h_bmpbk.height();
}

// The bitmap from the top-left corner, repeated to the right while it is narrower than the button, and the
// rows below its first repeated downwards while it is lower. Pressed, it shows one column further left.
void pub_u_button::of_drawbmpbk(QPainter &dc, const tagrect &ast_rect) const
{
    const int w = ast_rect.width();
    const int h = ast_rect.height();
    const int sx = ib_pushdown ? 1 : 0;
    const int bandHeight = std::min(h, ii_bkh);
    QImage band(std::max(w, 1), std::max(bandHeight, 1), QImage::Format_ARGB32_Premultiplied);
    band.fill(colors::toColor(color_bk_out));
    {
        QPainter strip(&band);
        strip.drawImage(0, 0, h_bmpbk, sx, 0, std::min(w, ii_bkw), bandHeight);
        if (ii_bkw < w)
            for (int i = 1; (ii_bkw - sx) * i < w && ii_bkw - sx > 0; ++i)
                strip.drawImage((ii_bkw - sx) * i, 0, h_bmpbk, sx, 0, ii_bkw - sx, bandHeight);
    }
    dc.drawImage(0, 0, band);
    if (ii_bkh >= h)
        return;
    const int step = std::max(1, ii_bkh - 1);
    const int firstRow = ii_bkh >= 2 ? 1 : 0;
    for (int i = 1; step * i < h; ++i)
        dc.drawImage(0, step * i, band, 0, firstRow, w, band.height() - firstRow);
}

// --- Set-up and the small functions

void pub_u_button::of_init_draw()
{
    if (parentcolor) {
        const QWidget *host = of_getparentwin();
        color_bk_out = colors::fromColor(host->palette().color(host->backgroundRole()));
    }
    ii_picsize = of_getpicsize();
    const qreal ratio = devicePixelRatioF();
    if (!normalpicname.isEmpty())
        h_normalpic = of_geticonhandle(normalpicname, ii_picsize, ratio);
    if (!mmovepicname.isEmpty())
        h_movepic = of_geticonhandle(mmovepicname, ii_picsize, ratio);
    winrect = {0, 0, width(), height()};
    if (!bkbmpname.isEmpty())
        of_loadbkbmp(bkbmpname);
}

void pub_u_button::of_setenabled(bool val)
{
    ib_enabled = val;
    setEnabled(val);
}

void pub_u_button::of_setbitmap(const QString &bmp)
{
    normalpicname = bmp;
    of_loadbkbmp(normalpicname);
}

void pub_u_button::of_settext(const QString &txt)
{
    setText(txt);
}

void pub_u_button::wf_setvisible(bool ab_boolean)
{
    setVisible(ab_boolean);
}

// --- The mouse

void pub_u_button::ue_mousemove(Qt::MouseButtons buttons, int xpos, int ypos)
{
    const bool outside = xpos < 0 || ypos < 0 || xpos >= width() || ypos > height();
    if (!outside && !ib_captured) {
        ib_captured = true;
        if (buttons & Qt::LeftButton)
            ib_pushdown = true;
        update();
    } else if (outside && ib_captured) {
        ib_captured = false;
        ib_pushdown = false;
        update();
    }

    if (tooltiptype != PlainTooltip && tooltiptype != BalloonTooltip)
        return;
    tooltip.tipstyle =
        tooltiptype == PlainTooltip ? uo_tooltip_button::style_normal : uo_tooltip_button::style_balloontip;
    // One tool for the button, kept up to date, rather than a new one for every move.
    if (m_tooltipId <= 0 || !tooltip.controlupdate(m_tooltipId, is_tooltip))
        m_tooltipId = tooltip.controlregister(this, is_tooltip, 0);
    if (m_message)
        tooltip.showtip(this, *m_message);
}

void pub_u_button::ue_lbuttondown()
{
    ib_pushdown = true;
    setFocus(Qt::MouseFocusReason);
    update();
}

void pub_u_button::ue_lbuttonup()
{
    if (ib_pushdown)
        events::post(this, [this] { click(); });
    ib_pushdown = false;
    ib_captured = false;
    update();
}

void pub_u_button::mouseMoveEvent(QMouseEvent *event)
{
    const QScopedValueRollback<const QEvent *> message(m_message, event);
    const QPoint at = event->position().toPoint();
    ue_mousemove(event->buttons(), at.x(), at.y());
}

// A release leaves the button normal although the pointer may not have moved since, so a press first
// looks at where the pointer is.
void pub_u_button::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    {
        const QScopedValueRollback<const QEvent *> message(m_message, event);
        const QPoint at = event->position().toPoint();
        ue_mousemove(event->buttons(), at.x(), at.y());
    }
    ue_lbuttondown();
}

void pub_u_button::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        ue_lbuttonup();
}

// The second press of a double click is swallowed, so that its release finds the button not pressed.
void pub_u_button::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        ue_dbclk();
}

void pub_u_button::leaveEvent(QEvent *event)
{
    const QScopedValueRollback<const QEvent *> message(m_message, event);
    ue_mousemove({}, -1, -1);
    Button::leaveEvent(event);
}

// --- Keys, focus, enabling and size

void pub_u_button::ue_keydown(Qt::Key key)
{
    const bool space = input::isKeyDown(Qt::Key_Space);
    const bool enter = input::isKeyDown(Qt::Key_Return) || input::isKeyDown(Qt::Key_Enter);
    if (!space && !enter)
        return;
    if (!ib_pushdown) {
        ib_pushdown = true;
        update();
    } else if ((space && key != Qt::Key_Space) || (enter && key != Qt::Key_Return && key != Qt::Key_Enter)) {
        update();
    }
}

void pub_u_button::ue_keyup(Qt::Key key)
{
    ib_pushdown = false;
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        update();
}

void pub_u_button::keyPressEvent(QKeyEvent *event)
{
    ue_keydown(Qt::Key(event->key()));
    Button::keyPressEvent(event);
}

void pub_u_button::keyReleaseEvent(QKeyEvent *event)
{
    ue_keyup(Qt::Key(event->key()));
    Button::keyReleaseEvent(event);
}

void pub_u_button::focusInEvent(QFocusEvent *event)
{
    Button::focusInEvent(event);
    update();
}

// The focus rectangle goes at once, not at some later repaint.
void pub_u_button::focusOutEvent(QFocusEvent *event)
{
    Button::focusOutEvent(event);
    update();
}

void pub_u_button::ue_enable(bool /*enable*/)
{
    update();
}

void pub_u_button::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        ue_enable(isEnabled());
    Button::changeEvent(event);
}

void pub_u_button::ue_size()
{
    if (!m_constructed)
        return;
    of_destroyrc();
    of_init_draw();
}

void pub_u_button::resizeEvent(QResizeEvent *event)
{
    Button::resizeEvent(event);
    ue_size();
}

#include "moc_pub_u_button.cpp"
