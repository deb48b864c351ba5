#pragma once

#include <QWidget>

// The double line, grey above white, along the top and the bottom edge of the frame toolbar.
class u_menuseperator : public QWidget
{
    Q_OBJECT

public:
    explicit u_menuseperator(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
