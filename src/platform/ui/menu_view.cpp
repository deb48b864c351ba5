#include "platform/ui/menu_view.h"

#include "platform/ui/pictures.h"

#include <QApplication>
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

} // namespace

MenuView::MenuView(Menu &menu, Chosen chosen, QWidget *parent)
    : QMenu(parent), m_menu(&menu), m_chosen(std::move(chosen))
{
    setPalette(QApplication::palette()); // not the colours of the control that it pops up over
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
            action->setIcon(pictures::icon(item->picture));
        addAction(action);
    }
}
