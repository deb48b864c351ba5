#include "quillon/frame/w_pic.h"

#include "platform/ui/controls/picture.h"
#include "platform/ui/geometry.h"

REGISTER_WINDOW(w_pic);

w_pic::w_pic() : Window(Kind::Popup)
{
    setWindowFlag(Qt::FramelessWindowHint);
    units::resize(this, 2098, 1256);
    setOpensMaximized(true);
    setBackground(colors::buttonFace);
    setIcon("AppIcon!");
    p_1 = units::make<Picture>({32, 12, 1989, 1188}, this, "pic_back3.jpg");
    p_1->setStretched(true);
}

void w_pic::activated()
{
    if (const Window *parent = opener()) {
        setWindowState(Qt::WindowNoState); // a maximized window keeps the screen's size
        resize(parent->contentsRect().size());
    }
}

void w_pic::resized(int width, int height)
{
    units::place(p_1, 0, 0, width, height);
}

#include "moc_w_pic.cpp"
