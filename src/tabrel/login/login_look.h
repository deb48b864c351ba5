#pragma once

#include "platform/ui/controls/picture_button.h"

// What the three login windows look like.
namespace login_look {

// In layout units. The banner carries the program's name, and has room for one white line below that.
constexpr int bannerHeight = 384;
constexpr QRect subtitleBox{507, 224, 1400, 88};

void paintBackground(QWidget &window);

} // namespace login_look

// A flat button. The one that leads on is filled with the accent colour.
class LoginButton : public PictureButton
{
public:
    enum class Role { LeadsOn, Other };

    LoginButton(QWidget *parent, Role role, const QString &text, const QString &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Role m_role;
};
