#pragma once

#include "platform/ui/controls/panel.h"

class Link;

// The corner at the right end of the classic frame's toolbar: two etched lines and a link to the online
// support page.
class u_logo : public Panel
{
    Q_OBJECT

public:
    explicit u_logo(QWidget *parent);

    Link *shl_1;

    // The page that the link opens; empty while no support site is set.
    static QString supportPage();

protected:
    void paintEvent(QPaintEvent *event) override;
};
