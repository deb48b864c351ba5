/*
 * Styles a label as a link; the click handler reads the url member when it runs, so a later change
 * of it counts.
 */
#include "platform/ui/controls/link.h"

#include "platform/ui/desktop.h"

Link::Link(QWidget *parent, const QString &text, const QString &url) : Label(parent, text), url(url)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setTextColor(colors::fromColor(palette().color(QPalette::Link)));
    setCursor(Qt::PointingHandCursor);
    onClicked.replace([this] { desktop::open(QUrl::fromUserInput(this->url)); });
}

#include "moc_link.cpp"
