#include "quillon/frame/u_logo.h"

#include "platform/core/settings.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls/link.h"
#include "platform/ui/geometry.h"
#include "quillon/util/help.h"

#include <QPainter>

namespace {

constexpr Setting supportSite{"web", "support_site"};

} // namespace

u_logo::u_logo(QWidget *parent) : Panel(parent)
{
    units::resize(this, 320, 164);
    setBackground(colors::buttonFace);
    shl_1 = units::make<Link>({23, 56, 325, 48}, this, "在线帮助", supportPage());
    // The frame makes the link as high as the corner, from below the link's top: a centred line would have
    // its underline below the corner's edge.
    shl_1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont face = fonts::font("宋体", -9, 400, false, true);
    shl_1->setFont(face);
    shl_1->setTextColor(colors::rgb(128, 0, 0));
    shl_1->onClicked.replace([] { openAddress(supportPage()); });
}

QString u_logo::supportPage()
{
    QString site = supportSite.value().trimmed();
    while (site.endsWith('/'))
        site.chop(1);
    return site.isEmpty() ? QString() : site + "/support.htm";
}

void u_logo::paintEvent(QPaintEvent *event)
{
    Panel::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(units::toPixelsX(5), 0, 1, height(), QColor(0, 128, 128));
    painter.fillRect(units::toPixelsX(14), 0, 1, height(), Qt::white);
}

#include "moc_u_logo.cpp"
