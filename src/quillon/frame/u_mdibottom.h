#pragma once

#include <QWidget>

// The stripes of a size grip in the corner beside the status bar. It only decorates, and starts hidden.
class u_mdibottom : public QWidget
{
public:
    explicit u_mdibottom(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
