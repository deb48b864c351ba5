/*
 * Keeps a two-way table between widgets and ever-rising numbers; the guarded pointers in it turn
 * null when a widget dies, so an old number then finds nothing.
 */
#include "platform/ui/control_handles.h"

#include "platform/ui/dispatch.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace handles {
namespace {

struct Table {
    QHash<qint32, QPointer<QWidget>> widgets;
    QHash<const QWidget *, qint32> numbers;
    qint32 last = 0;
};

Table &table()
{
    static Table known;
    return known;
}

} // namespace

qint32 of(QWidget *widget)
{
    if (!widget)
        return 0;
    Table &known = table();
    // A new widget may get the address of a dead one that was not forgotten. The old number then
    // leads to a null pointer, not to this widget, and a fresh number replaces it.
    if (const auto found = known.numbers.constFind(widget);
        found != known.numbers.cend() && known.widgets.value(*found) == widget)
        return *found;
    const qint32 number = ++known.last;
    known.widgets.insert(number, widget);
    known.numbers.insert(widget, number);
    return number;
}

QWidget *widget(qint32 handle)
{
    return handle > 0 ? table().widgets.value(handle).data() : nullptr;
}

bool isWindow(qint32 handle)
{
    return widget(handle) != nullptr;
}

bool destroy(qint32 handle)
{
    QWidget *control = widget(handle);
    if (!control)
        return false;
    forget(control);
    control->hide();
    dispatch::retire(control);
    return true;
}

void forget(QWidget *widget)
{
    Table &known = table();
    if (const qint32 number = known.numbers.take(widget))
        known.widgets.remove(number);
}

} // namespace handles
