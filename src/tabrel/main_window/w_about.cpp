/*
 * Fills a fixed modal box once, in the constructor, from the program name in the run's context and
 * three settings of the group "maker". Nothing is refreshed afterwards; the members only keep hold
 * of the controls.
 */
#include "tabrel/main_window/w_about.h"

#include "context/context.h"
#include "platform/core/settings.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls/link.h"

REGISTER_WINDOW(w_about);

namespace {

constexpr Setting makerNotice{"maker", "notice"};
constexpr Setting makerEmail{"maker", "email"};
constexpr Setting makerWebSite{"maker", "web_site"};

// Shared by the e-mail and web site rows, so that both values line up at 379, clear of the
// captions, which end at 55 + 302 = 357.
constexpr int addressLeft = 379;
constexpr int addressWidth = 1280;

} // namespace

w_about::w_about() : Window(Kind::Modal)
{
    setOuterSize(1719, 952);
    setWindowTitle("关于本软件");
    setBackground(colors::buttonFace);
    setFont(fonts::standard(10));

    st_1 = units::make<Label>({23, 48, 1650, 88}, this, context().gs_appname);
    st_1->setFont(fonts::standard(14));
    st_1->setAlignment(Qt::AlignHCenter);
    st_3 = units::make<Label>({73, 272, 1580, 52}, this, makerNotice.value());

    units::make<Label>({55, 528, 302, 52}, this, "电子邮箱:")->setAlignment(Qt::AlignRight);
    st_2 = units::make<Label>({addressLeft, 528, addressWidth, 52}, this, makerEmail.value());
    st_2->setTextColor(colors::rgb(0, 0, 255));

    // Trimmed first, so that a setting of blanks counts as empty too and hides the link.
    const QString webSite = makerWebSite.value().trimmed();
    units::make<Label>({55, 684, 302, 52}, this, "网址：")->setAlignment(Qt::AlignRight);
    shl_1 = units::make<Link>({addressLeft, 684, addressWidth, 52}, this, webSite, webSite);
    shl_1->setVisible(!webSite.isEmpty());
}

#include "moc_w_about.cpp"
