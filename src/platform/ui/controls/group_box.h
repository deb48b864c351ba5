#pragma once

#include "platform/ui/controls/control.h"

// A titled frame. The controls in it are its siblings, not its children; it hides none and takes no clicks.
class GroupBox : public Control<QWidget>
{
    Q_OBJECT

public:
    explicit GroupBox(QWidget *parent, const QString &text = {});

    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
