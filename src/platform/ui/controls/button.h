#pragma once

#include "platform/ui/controls/clickable.h"

#include <QPushButton>

// A command button. Window::setDefaultButton() and setCancelButton() give it Enter or Esc.
class Button : public Clickable<QPushButton>
{
    Q_OBJECT

public:
    explicit Button(QWidget *parent, const QString &text = {});

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
