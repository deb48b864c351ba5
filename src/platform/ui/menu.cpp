/*
 * Holds a tree of menu items and turns the choice of one into a call of its handler. Each item
 * owns those below it and is pointed back to by them, and a change travels up from signal to
 * signal as far as the root. For a popup, choose() runs the view and merely notes the item; the
 * handler runs after the view has gone.
 */
#include "platform/ui/menu.h"

#include "platform/ui/dispatch.h"
#include "platform/ui/geometry.h"
#include "platform/ui/menu_view.h"
#include "platform/ui/window.h"

#include <QRegularExpression>

struct Menu::Private {
    std::vector<std::unique_ptr<Menu>> items;
    Menu *parent = nullptr;
    // Both pointers turn null by themselves when their window is destroyed, and window() then
    // looks further.
    QPointer<Window> owner;
    QPointer<Window> poppedUpIn;
};

namespace {

// Depth first: an item is tested before those below it, and they before its next sibling, so of
// several matches the first in that order wins. The starting menu itself is not tested.
template <class Predicate>
Menu *findBelow(const Menu &menu, const Predicate &wanted)
{
    for (const auto &item : menu.items()) {
        if (wanted(*item))
            return item.get();
        if (Menu *deeper = findBelow(*item, wanted))
            return deeper;
    }
    return nullptr;
}

// Null when the menu closes without a choice, or when the chosen item has been deleted since.
QPointer<Menu> choose(Menu &menu, QWidget *over, const QPoint &screenPoint)
{
    const dispatch::NestedLoop nested;
    const dispatch::Hold hold;
    QPointer<Menu> chosen;
    MenuView view(
        menu, [&](Menu &item) { chosen = &item; }, over);
    view.exec(screenPoint);
    return chosen;
}

} // namespace

QBrush Menu::Look::shade(ColorCode colour, bool gradient, QPointF from, QPointF to)
{
    const QColor full = colors::toColor(colour);
    if (!gradient)
        return full;
    // Moves each part towards white: 0 becomes 0.6, 0.5 becomes 0.8 and 1 stays 1.
    const auto paler = [](float part) { return part * 0.4f + 0.6f; };
    QLinearGradient shading(from, to);
    shading.setColorAt(0, QColor::fromRgbF(paler(full.redF()), paler(full.greenF()), paler(full.blueF())));
    shading.setColorAt(1, full.darker(105)); // so that a pale colour shades visibly too
    return shading;
}

Menu::Menu(QString name, QString text)
    : name(std::move(name)), text(std::move(text)), d(std::make_unique<Private>())
{}

Menu::~Menu() = default;

Menu &Menu::add(std::unique_ptr<Menu> item)
{
    Menu &added = *d->items.emplace_back(std::move(item));
    added.d->parent = this;
    connect(&added, &Menu::changed, this, &Menu::changed);
    Q_EMIT changed();
    return added;
}

Menu &Menu::add(const QString &name, const QString &text, std::function<void()> clicked)
{
    auto item = std::make_unique<Menu>(name, text);
    if (clicked)
        item->onClicked.replace(std::move(clicked));
    return add(std::move(item));
}

void Menu::addSeparator()
{
    add({}, "-");
}

void Menu::remove(const Menu *item)
{
    // Looks at the direct items only. Erasing deletes the item with all below it, so the caller's
    // pointer is void afterwards.
    if (std::erase_if(d->items, [=](const auto &own) { return own.get() == item; }) > 0)
        Q_EMIT changed();
}

const std::vector<std::unique_ptr<Menu>> &Menu::items() const
{
    return d->items;
}

Menu *Menu::find(const QString &name)
{
    return findBelow(*this,
                     [&](const Menu &item) { return item.name.compare(name, Qt::CaseInsensitive) == 0; });
}

QString Menu::nameOf(const QString &text)
{
    static const QRegularExpression accessKey(R"([\[(]&.[\])])");
    // "&File\tAlt+F" is cut to "&File" and ends as "File"; an access key in brackets goes as a
    // whole, with its letter.
    QString name = text.section('\t', 0, 0);
    name.remove(accessKey);
    return name.remove('&').trimmed();
}

const Menu::Look *Menu::lookInForce() const
{
    for (const Menu *item = this; item; item = item->parentItem()) {
        if (item->look)
            return &*item->look;
    }
    return nullptr;
}

Menu *Menu::parentItem() const
{
    return d->parent;
}

Menu *Menu::itemForShortcut(const QKeySequence &keys)
{
    // Items without a shortcut hold an empty sequence too and would match.
    if (keys.isEmpty())
        return nullptr;
    return findBelow(*this, [&](const Menu &item) { return item.enabled && item.shortcut == keys; });
}

void Menu::click()
{
    const dispatch::HandlerScope running;
    if (enabled)
        onClicked();
}

Window *Menu::window() const
{
    if (d->owner)
        return d->owner;
    // An owner set on this item comes first, then whatever the items above answer, and the popup's
    // window last.
    Window *above = d->parent ? d->parent->window() : nullptr;
    return above ? above : d->poppedUpIn.data();
}

void Menu::setWindow(Window *window)
{
    d->owner = window;
}

void Menu::popup(QWidget *over, const QPoint &at)
{
    // Set before the menu shows, so that handlers run by it can already ask for window().
    d->poppedUpIn = Window::of(over);
    if (const QPointer<Menu> chosen = choose(*this, over, units::toScreen(over, at)))
        chosen->click();
}

void Menu::popupAtPointer(QWidget *over)
{
    popup(over, input::pointerPosition(over));
}

#include "moc_menu.cpp"
