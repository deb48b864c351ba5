#include "platform/ui/menu_view.h"

#include "platform/ui/pictures.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTimer>

namespace {

// Shortcuts are only shown here; the application serves them, since Qt would not in a hidden menu.
QString caption(const Menu &item)
{
    if (item.isSeparator())
        return {};
    if (item.shortcut.isEmpty() || item.text.contains('\t'))
        return item.text;
    return item.text + '\t' + item.shortcut.toString(QKeySequence::PortableText);
}

std::optional<Menu::Look> lookOf(const Menu *menu)
{
    while (menu && !menu->look)
        menu = menu->parentItem();
    return menu ? menu->look : std::nullopt;
}

// Never the colours of the control that the menu pops up over.
QPalette paletteOf(const Menu &menu)
{
    QPalette palette = QApplication::palette();
    if (const auto look = lookOf(&menu)) {
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Text, colors::toColor(look->text));
        palette.setColor(QPalette::Base, colors::toColor(look->background));
        palette.setColor(QPalette::Highlight, colors::toColor(look->highlight));
    }
    return palette;
}

// The named face at the look's size and weight, or the application's face where it is not installed.
QFont fontOf(const Menu &menu)
{
    QFont font = QApplication::font();
    const auto look = lookOf(&menu);
    if (!look)
        return font;
    if (!look->face.isEmpty() && QFontDatabase::hasFamily(look->face))
        font.setFamily(look->face);
    if (look->textSize > 0)
        font.setPointSize(look->textSize);
    font.setWeight(QFont::Weight(std::clamp(look->weight, 1, 1000)));
    return font;
}

QString pictureOf(const Menu &item)
{
    const auto look = lookOf(&item);
    return item.picture.isEmpty() && look && look->pictures ? item.toolbar.picture : item.picture;
}

} // namespace

MenuView::MenuView(Menu &menu, Chosen chosen, QWidget *parent)
    : QMenu(parent), m_menu(&menu), m_chosen(std::move(chosen))
{
    setPalette(paletteOf(menu));
    setFont(fontOf(menu));
    connect(this, &QMenu::aboutToShow, this, &MenuView::fill);
}

QAction *MenuView::makeAction(Menu &item, const Chosen &chosen, QWidget *owner)
{
    if (!item.items().empty())
        return (new MenuView(item, chosen, owner))->menuAction();
    auto *action = new QAction(owner);
    action->setSeparator(item.isSeparator());
    connect(action, &QAction::triggered, &item, [&item, chosen] { chosen(item); });
    return action;
}

void MenuView::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    if (isEmpty()) // it would hold the keyboard and the mouse without being seen
        QTimer::singleShot(0, this, &QMenu::close);
}

void MenuView::fill()
{
    clear();
    qDeleteAll(findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    if (!m_menu)
        return;
    m_menu->onAboutToShow();
    for (const auto &item : m_menu->items()) {
        if (!item->visible)
            continue;
        QAction *action = makeAction(*item, m_chosen, this);
        action->setText(caption(*item));
        action->setEnabled(item->enabled);
        action->setCheckable(item->checked);
        action->setChecked(item->checked);
        if (!item->checked)
            action->setIcon(pictures::icon(pictureOf(*item)));
        addAction(action);
    }
}
