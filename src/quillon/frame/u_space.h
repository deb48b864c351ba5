#pragma once

#include <QWidget>

// The etched gap between two groups of buttons of the frame toolbar. It stays hidden until the toolbar has
// placed it.
class u_space : public QWidget
{
    Q_OBJECT

public:
    explicit u_space(QWidget *window);

protected:
    void paintEvent(QPaintEvent *event) override;
};
