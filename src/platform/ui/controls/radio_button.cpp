/*
 * Groups radio buttons by the box they lie in and moves through that group with the arrow keys.
 * Checking a button clears the others through the toggled signal. Those send the signal too, but
 * clearOthers() returns at once for them, as they are no longer checked, so the chain ends.
 */
#include "platform/ui/controls/radio_button.h"

#include "platform/ui/controls/group_box.h"
#include "platform/ui/window.h"

namespace {

// The boxes are siblings of the button and not its parents, so position decides: of the boxes that
// contain the mark, the smallest wins, and null means none.
const GroupBox *innermostBoxAround(const QWidget *button)
{
    // By the mark at its left end: the text's box often reaches beyond the frame.
    const QPoint mark(button->x() + 7, button->geometry().center().y());
    const GroupBox *innermost = nullptr;
    for (const auto *box : button->parent()->findChildren<GroupBox *>(Qt::FindDirectChildrenOnly)) {
        const auto area = [](const QWidget *widget) { return widget->width() * widget->height(); };
        if (box->geometry().contains(mark) && (!innermost || area(box) < area(innermost)))
            innermost = box;
    }
    return innermost;
}

} // namespace

RadioButton::RadioButton(QWidget *parent, const QString &text, bool checked) : Clickable(parent, text, 4)
{
    // Qt's own exclusion covers all siblings of one parent, which would join separate groups into
    // one.
    setAutoExclusive(false);
    setChecked(checked);
    connect(this, &QRadioButton::toggled, this, &RadioButton::clearOthers);
}

// Top to bottom, then left to right.
QList<RadioButton *> RadioButton::members() const
{
    auto buttons = parent()->findChildren<RadioButton *>(Qt::FindDirectChildrenOnly);
    const GroupBox *own = innermostBoxAround(this);
    buttons.removeIf([=](const RadioButton *other) { return innermostBoxAround(other) != own; });
    std::ranges::sort(buttons, {},
                      [](const RadioButton *button) { return std::pair(button->y(), button->x()); });
    return buttons;
}

void RadioButton::clearOthers()
{
    // While the window is being constructed, the group boxes may not be there yet.
    const Window *window = Window::of(this);
    if (!isChecked() || (window && !window->isOpen() && !window->isVisible()))
        return;
    for (RadioButton *other : members()) {
        if (other != this)
            other->setChecked(false);
    }
}

void RadioButton::keyPressEvent(QKeyEvent *event)
{
    const bool back = event->key() == Qt::Key_Up || event->key() == Qt::Key_Left;
    if (!back && event->key() != Qt::Key_Down && event->key() != Qt::Key_Right)
        return Clickable::keyPressEvent(event);
    QList<RadioButton *> usable = members();
    usable.removeIf([this](const RadioButton *other) {
        return other != this && (!other->isEnabled() || !other->isVisible());
    });
    // Wraps at both ends: of three buttons, going back from index 0 gives (0 + 2) % 3 = 2. This
    // button is kept in the list whatever its state, so indexOf() finds it.
    RadioButton *next = usable[(usable.indexOf(this) + (back ? usable.size() - 1 : 1)) % usable.size()];
    next->setFocus(Qt::TabFocusReason);
    next->click();
}

#include "moc_radio_button.cpp"
