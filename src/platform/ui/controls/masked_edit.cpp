/*
 * Turns a mask into a validator for typing and, once setSpin() has been called, lets the field be
 * stepped by buttons or arrow keys. Both ways go through spin(), which reads the text as a number,
 * moves it and writes it back if the validator accepts the result.
 */
#include "platform/ui/controls/masked_edit.h"

#include <QAbstractButton>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

constexpr int spinWidth = 11;

class SpinButton : public QAbstractButton
{
public:
    SpinButton(QWidget *parent, int direction) : QAbstractButton(parent), m_direction(direction)
    {
        // Taking no focus, a pressed button does not pull it out of the field.
        setFocusPolicy(Qt::NoFocus);
        setAutoRepeat(true);
        setCursor(Qt::ArrowCursor);
    }

private:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), isDown() ? look::accentLight : palette().color(QPalette::Button));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::ButtonText));
        painter.translate(QRectF(rect()).center());
        // The triangle points up; a direction of -1 flips it.
        painter.scale(1, m_direction);
        painter.drawPolygon(QPolygonF({{-3, 2}, {3, 2}, {0, -2}}));
    }

    int m_direction;
};

} // namespace

MaskedEdit::MaskedEdit(QWidget *parent, const QString &text, const QString &mask) : LineEdit(parent, text)
{
    setEditMask(mask);
}

void MaskedEdit::setEditMask(const QString &mask)
{
    static const QRegularExpression numberMask(R"(^([#0]+)(?:\.([#0]+))?$)");
    const auto match = numberMask.match(mask);
    QString pattern = mask.isEmpty() ? ".*" : QString(".{0,%1}").arg(mask.size());
    m_decimals.reset();
    if (match.hasMatch()) {
        // Without a point the second group is missing and its length is 0. So "###" gives
        // [0-9]{0,3}, and "#####.00" gives [0-9]{0,5}(\.[0-9]{0,2})?.
        m_decimals = match.capturedLength(2);
        pattern = QString("[0-9]{0,%1}").arg(match.capturedLength(1));
        if (*m_decimals > 0)
            pattern += QString(R"((\.[0-9]{0,%1})?)").arg(*m_decimals);
    }
    // setValidator() does not delete the validator it replaces, which would pile up with each new
    // mask.
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    // Digits must not turn into an input method's candidates.
    setAttribute(Qt::WA_InputMethodEnabled, !m_decimals);
}

void MaskedEdit::setSpin(Decimal step, std::optional<Decimal> minimum, std::optional<Decimal> maximum)
{
    m_step = step;
    m_minimum = minimum;
    m_maximum = maximum;
    // A later call changes just the step and the limits.
    if (!m_spinButtons.isEmpty())
        return;
    for (const int direction : {1, -1}) {
        auto *button = new SpinButton(this, direction);
        connect(button, &QAbstractButton::clicked, this, [this, direction] { spin(direction); });
        button->show();
        m_spinButtons << button;
    }
    setTextMargins(-1, 0, spinWidth - 3, 0);
    placeSpinButtons();
}

Decimal MaskedEdit::number() const
{
    return Decimal::parse(text()).value_or(0);
}

void MaskedEdit::spin(int direction)
{
    Decimal next = number() + m_step * direction;
    // A missing limit falls back to next itself and changes nothing. A step of 5 from 10 with a
    // maximum of 12 ends at 12.
    next = std::max(next, m_minimum.value_or(next));
    next = std::min(next, m_maximum.value_or(next));
    QString shown = (m_decimals ? next.rounded(*m_decimals) : next).toString();
    int caret = 0;
    // A result the mask cannot hold is dropped without an event: with "###", 999 plus 1 needs a
    // fourth digit.
    if (isReadOnly() || shown == text() || validator()->validate(shown, caret) != QValidator::Acceptable)
        return;
    setText(shown);
    onEdited();
    onModified();
}

void MaskedEdit::finishEditing()
{
    // Rounded before the base class finishes, so that it meets the final text. An empty field
    // stays empty and does not become 0.
    if (m_decimals && !text().isEmpty())
        setText(number().rounded(*m_decimals).toString());
    LineEdit::finishEditing();
}

void MaskedEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_spinButtons.isEmpty() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))
        spin(event->key() == Qt::Key_Up ? 1 : -1);
    else
        LineEdit::keyPressEvent(event);
}

void MaskedEdit::resizeEvent(QResizeEvent *event)
{
    LineEdit::resizeEvent(event);
    placeSpinButtons();
}

void MaskedEdit::placeSpinButtons()
{
    // A field 24 high gives each button a height of 10, the upper one at 2 and the lower one at
    // 12.
    QRect place(width() - spinWidth - 2, 2, spinWidth, (height() - 4) / 2);
    for (QWidget *button : std::as_const(m_spinButtons)) {
        button->setGeometry(place);
        place.translate(0, place.height());
    }
}

#include "moc_masked_edit.cpp"
