/*
 * Builds the module buttons, one below the other, and reports the chosen module by its caption. A
 * click and of_selectbutton take the same way: mark() checks the button, then onSelected raises
 * the caption. mark() alone lets the owner follow a choice made elsewhere without a loop, because
 * setChecked raises no click. Sizes are in pixels, except what buttonsHeight gives.
 */
#include "tabrel/navigation/module_bar.h"

#include "platform/report/fonts.h"
#include "platform/ui/pictures.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

constexpr int margin = 10;
constexpr int buttonHeight = 64;
constexpr int buttonPitch = 68;
constexpr int pictureSize = 48;

class ModuleButton : public QAbstractButton
{
public:
    ModuleButton(QWidget *bar, const QString &caption, const QString &picture) : QAbstractButton(bar)
    {
        setText(caption);
        setIcon(pictures::icon(picture));
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

private:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked() || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, isChecked() ? 240 : 40));
            painter.drawRoundedRect(rect(), 8, 8);
        }
        icon().paint(&painter, {margin, (height() - pictureSize) / 2, pictureSize, pictureSize});
        painter.setFont(fonts::standard(12, isChecked()));
        painter.setPen(isChecked() ? look::accent.darker(140) : QColor(Qt::white));
        fonts::drawText(painter, rect().adjusted(pictureSize + 2 * margin, 0, 0, 0), text());
    }
};

} // namespace

ModuleBar::ModuleBar(QWidget *parent) : Panel(parent) {}

void ModuleBar::of_additem(const QString &caption, const QString &picture)
{
    auto *button = new ModuleButton(this, caption, picture);
    // count() is still without the new button, so the first one lies at 10 and the second at 78.
    button->setGeometry(margin, margin + count() * buttonPitch, width() - 2 * margin, buttonHeight);
    button->show();
    m_buttons << button;
    // The new button is counted by now, which makes the index start at 1.
    connect(button, &QAbstractButton::clicked, this, [this, index = count()] { of_selectbutton(index); });
}

void ModuleBar::of_selectbutton(int index)
{
    // An index outside 1 to count() gives a null pointer, and nothing happens.
    if (const QAbstractButton *button = m_buttons.value(index - 1)) {
        // Qt toggles a checkable button on each click, so a click on the checked one has just
        // unchecked it. It must be checked again even though the module stays the same.
        mark(button->text());
        onSelected(button->text());
    }
}

void ModuleBar::mark(const QString &caption)
{
    for (QAbstractButton *button : std::as_const(m_buttons))
        button->setChecked(button->text() == caption);
}

QString ModuleBar::selectedText() const
{
    const auto selected = std::ranges::find_if(m_buttons, &QAbstractButton::isChecked);
    return selected == m_buttons.end() ? QString() : (*selected)->text();
}

int ModuleBar::buttonsHeight() const
{
    return units::fromPixelsY(2 * margin + count() * buttonPitch);
}

void ModuleBar::resized(int, int)
{
    for (QAbstractButton *button : std::as_const(m_buttons))
        button->resize(width() - 2 * margin, buttonHeight);
}

void ModuleBar::paintEvent(QPaintEvent *)
{
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, look::accent);
    fill.setColorAt(1, look::accent.darker(165));
    QPainter(this).fillRect(rect(), fill);
}
