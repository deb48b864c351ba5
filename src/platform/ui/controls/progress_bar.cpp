/*
 * Paints a horizontal bar by joining two cached pixmaps, the full bar and the empty one, at the
 * point the value has reached. The style draws both again when the size or the pixel ratio no
 * longer matches, or after a change event has dropped them. Bars that do not fit this scheme go
 * straight to the style.
 */
#include "platform/ui/controls/progress_bar.h"

#include <QPainter>
#include <QStyleOptionProgressBar>

ProgressBar::ProgressBar(QWidget *parent) : Control(parent)
{
    setTextVisible(false);
    setValue(0);
}

void ProgressBar::advance(int steps)
{
    // A bar that has been reset stands one below its minimum, so counting starts from the minimum.
    // The sum is made in 64 bits so that it cannot overflow before it is clamped.
    setValue(int(std::clamp<qint64>(qint64(std::max(value(), minimum())) + steps, minimum(), maximum())));
}

QPixmap ProgressBar::drawn(int shown) const
{
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    option.progress = shown;
    QPixmap pixmap(size() * devicePixelRatioF());
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
    return pixmap;
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    // A bar that is busy without a range, or whose text is shown, is the style's own to draw.
    if (minimum() >= maximum() || isTextVisible() || orientation() != Qt::Horizontal) {
        QPainter painter(this);
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (m_empty.deviceIndependentSize() != QSizeF(size()) || m_empty.devicePixelRatio() != ratio) {
        m_empty = drawn(minimum());
        m_full = drawn(maximum());
    }
    const double reached =
        double(std::clamp(value(), minimum(), maximum()) - minimum()) / double(qint64(maximum()) - minimum());
    const bool mirrored = layoutDirection() == Qt::RightToLeft || invertedAppearance();
    // At 50 of 0 to 200, a bar 300 wide splits at 75. Mirrored, it splits at 225, with the empty
    // part on the left.
    const int split = int(std::lround(width() * (mirrored ? 1 - reached : reached)));
    QPainter painter(this);
    const QRect left(0, 0, split, height()), right(split, 0, width() - split, height());
    const QPixmap &before = mirrored ? m_empty : m_full;
    const QPixmap &after = mirrored ? m_full : m_empty;
    // The target is in widget coordinates but the source in the pixmap's own pixels, hence the
    // ratio.
    painter.drawPixmap(left, before, QRectF(0, 0, split * ratio, height() * ratio));
    painter.drawPixmap(right, after, QRectF(split * ratio, 0, (width() - split) * ratio, height() * ratio));
}

void ProgressBar::changeEvent(QEvent *event)
{
    // What the style draws follows the palette, the style and the state.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::EnabledChange)
        m_empty = m_full = QPixmap();
    Control::changeEvent(event);
}

#include "moc_progress_bar.cpp"
