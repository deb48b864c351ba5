/*
 * Shows a Menu as a QMenu that is filled anew whenever it is about to open. Items with items of
 * their own become nested views that share one callback, so a choice at any depth arrives at the
 * same place. The static paint functions add the look's colours, title band and picture column,
 * and rely on the margin that fill() reserves for the band.
 */
#include "platform/ui/menu_view.h"

#include "platform/ui/pictures.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

namespace {

// Shortcuts are only shown here; the application serves them, since Qt would not in a hidden menu.
QString caption(const Menu &item)
{
    if (item.isSeparator())
        return {};
    // Qt shows what follows a tab as the shortcut, so a text that has one already keeps it. "Save"
    // with Ctrl+S becomes "Save\tCtrl+S".
    if (item.shortcut.isEmpty() || item.text.contains('\t'))
        return item.text;
    return item.text + '\t' + item.shortcut.toString(QKeySequence::PortableText);
}

std::optional<Menu::Look> lookOf(const Menu *menu)
{
    // Copied, so that a view can keep its look whatever happens to the item's own.
    const Menu::Look *look = menu->lookInForce();
    return look ? std::optional(*look) : std::nullopt;
}

// Never the colours of the control that the menu pops up over.
QPalette paletteOf(const Menu &menu)
{
    QPalette palette = QApplication::palette();
    if (const auto look = lookOf(&menu)) {
        // The disabled group is left out, so that disabled items keep the application's text
        // colour.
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
    // Held to the range that Qt accepts for a weight; 0, for example, becomes 1.
    font.setWeight(QFont::Weight(std::clamp(look->weight, 1, 1000)));
    return font;
}

// Null for any other widget and for a menu without a look, which lets the paint functions be
// called for all of them.
const MenuView *lookingView(const QWidget *widget)
{
    const auto *view = dynamic_cast<const MenuView *>(widget);
    return view && view->look() ? view : nullptr;
}

QString pictureOf(const Menu &item)
{
    const auto look = lookOf(&item);
    // The item's own picture comes first. That of the toolbar button needs a look that asks for
    // pictures.
    return item.picture.isEmpty() && look && look->pictures ? item.toolbar.picture : item.picture;
}

} // namespace

MenuView::MenuView(Menu &menu, Chosen chosen, QWidget *parent)
    : QMenu(parent), m_menu(&menu), m_chosen(std::move(chosen))
{
    setPalette(paletteOf(menu));
    setFont(fontOf(menu));
    m_look = lookOf(&menu);
    connect(this, &QMenu::aboutToShow, this, &MenuView::fill);
}

QString MenuView::title() const
{
    if (!m_menu || !m_menu->parentItem())
        return {};
    return Menu::nameOf(m_menu->text);
}

int MenuView::titleBandHeight() const
{
    if (!m_look || title().isEmpty())
        return 0;
    // fill() reserves this height above the items and paintPanel() paints the band into it, so
    // both have to use this one value.
    return fontMetrics().height() + 8;
}

bool MenuView::paintPanel(const QStyleOption &option, QPainter &painter, const QWidget *widget)
{
    const MenuView *view = lookingView(widget);
    if (!view)
        return false;
    const Menu::Look &look = *view->look();
    painter.save();
    painter.fillRect(option.rect, colors::toColor(look.background));
    if (const int band = view->titleBandHeight()) {
        // Lies inside the one-pixel frame. A panel 200 wide with a band of 24 gives 198x23 at 1,1,
        // ending just above the first item.
        const QRect area(option.rect.left() + 1, option.rect.top() + 1, option.rect.width() - 2, band - 1);
        // The points run from right to left, so a gradient is palest at the right and full where
        // the title's text begins.
        painter.fillRect(area, Menu::Look::shade(look.titleBackground, look.titleGradient, area.topRight(),
                                                 area.topLeft()));
        QFont bold = view->font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(colors::toColor(0x08000009)); // the title's text
        painter.drawText(area.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, view->title());
    }
    painter.setPen(option.palette.window().color().darker(160));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter.restore();
    return true;
}

int MenuView::pictureColumnWidth(const QStyleOptionMenuItem &item)
{
    // As the style lays out its column: beside the item's frame, as wide as the widest picture, and never
    // narrower than it draws a check box.
    constexpr int frame = 4;
    const int least = qRound(21 * item.fontMetrics.fontDpi() / 96.0);
    const int tall =
        item.menuItemType == QStyleOptionMenuItem::Separator ? 0 : int(item.rect.height() * 0.79);
    // A row 30 high gives 23, so at 96 dpi with pictures 16 wide the column is 4 + 23 + 1 = 28. A
    // separator's low row does not count towards it.
    return frame + std::max({tall, item.maxIconWidth, least}) + 1;
}

void MenuView::paintItemBackground(const QStyleOptionMenuItem &item, QPainter &painter, const QWidget *widget)
{
    const MenuView *view = lookingView(widget);
    if (!view)
        return;
    const Menu::Look &look = *view->look();
    QRect column = item.rect;
    column.setWidth(pictureColumnWidth(item));
    if (item.direction == Qt::RightToLeft)
        column.moveRight(item.rect.right());
    // The whole row first, as the column is painted over part of it.
    painter.fillRect(item.rect, colors::toColor(look.background));
    painter.fillRect(column, Menu::Look::shade(look.pictureBackground, look.pictureGradient, column.topLeft(),
                                               column.topRight()));
}

QAction *MenuView::makeAction(Menu &item, const Chosen &chosen, QWidget *owner)
{
    // The action belongs to the new view and goes when that view is deleted.
    if (!item.items().empty())
        return (new MenuView(item, chosen, owner))->menuAction();
    auto *action = new QAction(owner);
    action->setSeparator(item.isSeparator());
    // With the item as context, the connection ends when the item is destroyed. The callback is
    // captured by copy because the caller's may be a temporary.
    connect(action, &QAction::triggered, &item, [&item, chosen] { chosen(item); });
    return action;
}

void MenuView::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    // Closed from the event loop, since the menu is still in the middle of being shown here.
    if (isEmpty()) // it would hold the keyboard and the mouse without being seen
        QTimer::singleShot(0, this, &QMenu::close);
}

void MenuView::fill()
{
    clear();
    // clear() does not delete the views of sub-items, because they own their actions themselves;
    // they would pile up with each showing.
    qDeleteAll(findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    if (!m_menu)
        return;
    m_look = lookOf(m_menu);
    setContentsMargins(0, titleBandHeight(), 0, 0);
    // Runs before the items are read, so a handler may still add, remove or change them for this
    // showing.
    m_menu->onAboutToShow();
    for (const auto &item : m_menu->items()) {
        if (!item->visible)
            continue;
        QAction *action = makeAction(*item, m_chosen, this);
        action->setText(caption(*item));
        action->setEnabled(item->enabled);
        // Checkable only while checked, so that other items show no empty box. The mark takes the
        // picture's place in the column, hence no icon beside it.
        action->setCheckable(item->checked);
        action->setChecked(item->checked);
        if (!item->checked)
            action->setIcon(pictures::icon(pictureOf(*item)));
        addAction(action);
    }
}
