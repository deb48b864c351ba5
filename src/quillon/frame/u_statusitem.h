#pragma once

#include "platform/ui/controls/panel.h"

class Label;
class Picture;

// One cell of the status bar: a small picture, a second one that takes its place to flash, and a text.
// It starts hidden.
class u_statusitem : public Panel
{
public:
    explicit u_statusitem(QWidget *parent);

    Picture *lv_flash;
    Picture *lv_bitmap;
    Label *st_text;

    void of_resize(int v_width, int v_height);
    // A blank name hides that picture.
    void of_setbitmap(const QString &bmp, const QString &bmp_flash);
    // True changes to the other picture, false back to the normal one.
    void wf_setposion(bool ab_flag);

protected:
    void paintEvent(QPaintEvent *event) override;
};
