#pragma once

#include "platform/core/decimal.h"
#include "platform/ui/controls/line_edit.h"

#include <optional>

// A field that takes only what its mask allows. "###" is a number of up to three digits, "#####.00" one
// with two decimals; any other mask only limits the length.
class MaskedEdit : public LineEdit
{
    Q_OBJECT

public:
    explicit MaskedEdit(QWidget *parent, const QString &text = {}, const QString &mask = {});

    void setEditMask(const QString &mask);
    // Adds spin buttons, which the arrow keys work too. Each step raises onEdited and onModified. The
    // limits hold for stepping, not for typing.
    void setSpin(Decimal step, std::optional<Decimal> minimum = {}, std::optional<Decimal> maximum = {});
    // 0 when the text is no number.
    Decimal number() const;

protected:
    void finishEditing() override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void spin(int direction);
    void placeSpinButtons();

    std::optional<int> m_decimals; // of a number mask
    Decimal m_step;
    std::optional<Decimal> m_minimum;
    std::optional<Decimal> m_maximum;
    QList<QWidget *> m_spinButtons;
};
