#pragma once

#include "platform/ui/window.h"

class Picture;

// A borderless background picture as large as its opener's client area.
class w_pic : public Window
{
    Q_OBJECT

public:
    w_pic();

    Picture *p_1;

protected:
    void activated() override;
    void resized(int width, int height) override;
};
