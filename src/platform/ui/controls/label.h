#pragma once

#include "platform/ui/controls/panel.h"

// A plain text on the background of its window. It wraps when it is high enough for a second line, and
// otherwise shrinks a little rather than lose its end.
class Label : public Panel
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent, const QString &text = {});

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Without a vertical part, one line is centred and several start at the top.
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
