/*
 * Lays out and paints a row of buttons whose sizes follow from the strip's height and look.
 * arrangement() settles the picture size and the place of the text; the buttons read it from their
 * parent in contentSize(), which serves both the layout and their own painting, so the two agree.
 * Adding an item, showing or hiding a button, a new look and a resize all lead to arrange(), which
 * places the buttons and records where paintEvent() draws the separators.
 */
#include "platform/ui/button_strip.h"

#include "platform/report/fonts.h"
#include "platform/ui/geometry.h"
#include "platform/ui/pictures.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

constexpr int margin = 3;
constexpr int separatorWidth = 7;
constexpr int easyPadding = 9;
constexpr int pictureGap = 3;

} // namespace

// Each value set in the look wins on its own: at height 50 with only a picture of 32 set, the
// result is 32 with the text below.
ButtonStrip::Arrangement ButtonStrip::arrangement() const
{
    const Arrangement byHeight = height() >= 56   ? Arrangement{32, true}
                                 : height() >= 44 ? Arrangement{22, true}
                                                  : Arrangement{16, false};
    return {m_look.picture.value_or(byHeight.picture), m_look.textBelow.value_or(byHeight.textBelow)};
}

class ButtonStrip::FlatButton : public QAbstractButton
{
public:
    FlatButton(QWidget *strip, const QString &text, const QString &picture, const QString &tip)
        : QAbstractButton(strip), tip(tip)
    {
        setText(text);
        // Must follow setText(), which makes a shortcut of an "&" in the text.
        setShortcut({});
        setIcon(pictures::icon(picture));
        // The nobr tag makes the tip rich text, so its own "<" or "&" has to be escaped to show as
        // typed.
        if (!tip.isEmpty())
            setToolTip("<nobr>" + tip.toHtmlEscaped() + "</nobr>");
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

    // The cast relies on the parent being the strip given to the constructor, so a button must not
    // be moved to another parent.
    const ButtonStrip &strip() const { return *static_cast<const ButtonStrip *>(parentWidget()); }

    // A caption of 40 by 13 under a 32-pixel picture gives 40 by 48; beside a 16-pixel picture it
    // gives 59 by 16.
    QSize contentSize() const
    {
        const auto [picture, textBelow] = strip().arrangement();
        if (!strip().look().textShown)
            return {picture, picture};
        const QSize caption = fonts::textSize(font(), text());
        if (textBelow)
            return {std::max(picture, caption.width()), picture + pictureGap + caption.height()};
        return {picture + pictureGap + caption.width(), picture};
    }

    const QString tip;

private:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (isEnabled() && (isDown() || underMouse())) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(look::accent.lighter(150));
            painter.setBrush(look::accentLight.darker(isDown() ? 112 : 100));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        }
        const auto [side, textBelow] = strip().arrangement();
        QRect content({}, contentSize());
        content.moveCenter(rect().center());
        const int indent = textBelow ? (content.width() - side) / 2 : 0;
        icon().paint(&painter, {content.left() + indent, content.top(), side, side}, Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
        if (!strip().look().textShown)
            return;
        const int taken = side + pictureGap;
        painter.setPen(palette().color(QPalette::ButtonText));
        fonts::drawText(painter, content.adjusted(textBelow ? 0 : taken, textBelow ? taken : 0, 0, 0), text(),
                        Qt::AlignHCenter);
    }
};

ButtonStrip::ButtonStrip(QWidget *parent) : Panel(parent) {}

void ButtonStrip::setLook(const Look &look)
{
    m_look = look;
    units::refit(this);
    arrange();
}

void ButtonStrip::addButton(const QString &text, const QString &picture, const QString &tip)
{
    auto *added = new FlatButton(this, text, picture, tip);
    connect(added, &QAbstractButton::clicked, this, [this, text] { onButtonClicked(text); });
    // A new child counts as hidden until it is shown, and arrange() would leave it out.
    added->show();
    m_items << added;
    arrange();
}

void ButtonStrip::addSeparator()
{
    m_items << nullptr;
    arrange();
}

QAbstractButton *ButtonStrip::button(const QString &name) const
{
    // The first match wins. Without the check for an empty name, that name would match a button
    // that has no tip.
    const auto found = std::ranges::find_if(m_items, [&](const FlatButton *item) {
        return item && !name.isEmpty() && (item->text() == name || item->tip == name);
    });
    return found == m_items.end() ? nullptr : *found;
}

void ButtonStrip::setButtonVisible(const QString &name, bool visible)
{
    if (QAbstractButton *named = button(name)) {
        named->setVisible(visible);
        arrange();
    }
}

QRect ButtonStrip::fitted(const QRect &pixels) const
{
    if (!m_look.textShown || !m_look.textBelow.value_or(false) || pixels.isEmpty())
        return pixels;
    // With a 32-pixel picture and a text 13 high, 54 pixels are needed. A strip 40 high at top 5
    // lacks 14: it could go up by 7, but stops at 0 after 5, and the other 9 go below.
    const int needed =
        arrangement().picture + pictureGap + fonts::textSize(font(), "Ag").height() + 2 * margin;
    const int missing = needed - pixels.height();
    if (missing <= 0)
        return pixels;
    const int up = std::clamp(pixels.top(), 0, missing / 2);
    return pixels.adjusted(0, -up, 0, missing - up);
}

QSize ButtonStrip::sizeHint() const
{
    return {widthWith(easyPadding), units::toPixelsY(tallHeight)};
}

void ButtonStrip::resizeEvent(QResizeEvent *event)
{
    arrange();
    Panel::resizeEvent(event);
}

void ButtonStrip::paintEvent(QPaintEvent *)
{
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, m_look.top);
    fill.setColorAt(1, m_look.bottom);
    QPainter painter(this);
    painter.fillRect(rect(), fill);
    painter.fillRect(0, height() - 1, width(), 1, look::line);
    for (const int x : std::as_const(m_separatorPositions))
        painter.fillRect(x, 2 * margin, 1, height() - 4 * margin, look::line);
}

// Asks isHidden(), not isVisible(), which is false for the buttons as long as the strip itself is
// not on screen.
int ButtonStrip::widthWith(int padding) const
{
    int total = 2 * margin;
    for (const FlatButton *item : m_items) {
        if (!item)
            total += separatorWidth;
        else if (!item->isHidden())
            total += item->contentSize().width() + 2 * padding;
    }
    return total;
}

// The buttons close up in a strip that is narrow for them.
void ButtonStrip::arrange()
{
    // Two buttons with contents 40 wide and a separator take 93 pixels plus 4 per pixel of
    // padding: 129 at ease, and in a strip 110 wide the padding drops to 4, for 109. Below padding
    // 0 nothing shrinks further, and the last buttons run past the edge.
    int padding = easyPadding;
    while (padding > 0 && widthWith(padding) > width())
        --padding;
    m_separatorPositions.clear();
    int x = margin;
    for (FlatButton *item : std::as_const(m_items)) {
        if (!item) {
            m_separatorPositions << x + separatorWidth / 2;
            x += separatorWidth;
        } else if (!item->isHidden()) {
            item->setGeometry(x, margin - 1, item->contentSize().width() + 2 * padding,
                              height() - 2 * margin + 1);
            x += item->width();
        }
    }
    update();
}

#include "moc_button_strip.cpp"
