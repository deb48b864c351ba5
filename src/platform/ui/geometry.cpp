/*
 * Places widgets in layout units and reads their place back. Each placement notes two rectangles
 * on the widget, the units it was given and the pixels it took. geometry() returns the given units
 * as long as the pixels still match, and converts the present pixels otherwise. The partial
 * setters fill in the other parts from geometry(), so repeated calls do not add up rounding
 * errors.
 */
#include "platform/ui/geometry.h"

#include "platform/ui/window.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace units {

namespace {

constexpr auto givenProperty = "givenUnits";
constexpr auto takenProperty = "takenPixels";

// A window's top margin is left out of its client area; for other widgets, and for null, the
// origin is 0, 0.
QPoint clientOrigin(const QWidget *widget)
{
    return qobject_cast<const Window *>(widget) ? QPoint(0, widget->contentsMargins().top()) : QPoint();
}

QPoint parentOrigin(const QWidget *widget)
{
    return widget->isWindow() ? QPoint() : clientOrigin(widget->parentWidget());
}

QRect pixelsOf(const QWidget *widget)
{
    return {widget->pos() - parentOrigin(widget), widget->size()};
}

bool isDocked(const QWidget *widget)
{
    return !widget->isWindow() && qobject_cast<const Window *>(widget);
}

void apply(QWidget *widget, QRect given, bool moves)
{
    if (isDocked(widget)) // it fills the dock
        return;
    given.setSize(given.size().expandedTo({0, 0}));
    QRect pixels = toPixels(given);
    if (const auto *control = dynamic_cast<const Fitting *>(widget))
        pixels = control->fitted(pixels);
    // Noted first: the widget's own resize handler may ask for it.
    widget->setProperty(givenProperty, given);
    // The pixels after fitting, as these are what geometry() will find: a control that made itself
    // larger still reports the size it was given.
    widget->setProperty(takenProperty, pixels);

    if (!widget->isWindow()) {
        // Units count from the parent's client area, Qt from the parent's corner. With a top
        // margin of 24, a control at pixel 10 goes to 34.
        widget->setGeometry(pixels.translated(parentOrigin(widget)));
        return;
    }
    // resize() and refit() leave a top-level window where it stands on the screen.
    if (moves)
        widget->move(pixels.topLeft());
    // A window of fixed size would ignore resize(), so both of its limits are moved along.
    if (widget->minimumSize() == widget->maximumSize())
        widget->setFixedSize(pixels.size());
    else
        widget->resize(pixels.size());
}

} // namespace

QRect geometry(const QWidget *widget)
{
    const QRect pixels = pixelsOf(widget);
    const QRect measured = fromPixels(pixels);
    if (!widget->property(givenProperty).isValid())
        return measured;
    const QRect given = widget->property(givenProperty).toRect();
    const QRect taken = widget->property(takenProperty).toRect();
    // Each part is judged alone: if something else changed only the width, the width is measured
    // while x, y and height stay as given.
    const auto pick = [&](auto part) {
        return (pixels.*part)() == (taken.*part)() ? (given.*part)() : (measured.*part)();
    };
    return {pick(&QRect::x), pick(&QRect::y), pick(&QRect::width), pick(&QRect::height)};
}

void place(QWidget *widget, int x, int y, int width, int height)
{
    apply(widget, {x, y, width, height}, true);
}

void move(QWidget *widget, int x, int y)
{
    apply(widget, {QPoint(x, y), geometry(widget).size()}, true);
}

void resize(QWidget *widget, int width, int height)
{
    apply(widget, {geometry(widget).topLeft(), QSize(width, height)}, false);
}

void setWidth(QWidget *widget, int width)
{
    resize(widget, width, geometry(widget).height());
}

void setHeight(QWidget *widget, int height)
{
    resize(widget, geometry(widget).width(), height);
}

void refit(QWidget *widget)
{
    // A widget that was never placed has nothing to fit again and is left alone.
    if (widget->property(givenProperty).isValid())
        apply(widget, geometry(widget), false);
}

QSize screenSize()
{
    return fromPixels(QGuiApplication::primaryScreen()->geometry()).size();
}

QPoint toScreen(const QWidget *widget, const QPoint &point)
{
    return widget->mapToGlobal(clientOrigin(widget) + QPoint(toPixelsX(point.x()), toPixelsY(point.y())));
}

QPoint fromScreen(const QWidget *widget, const QPoint &pixels)
{
    const QPoint local = widget->mapFromGlobal(pixels) - clientOrigin(widget);
    return {fromPixelsX(local.x()), fromPixelsY(local.y())};
}

QPoint popupPosition(const QRect &cell, const QSize &size, const QRect &screen)
{
    // With a cell from 700 to 719, a popup 200 high and a screen from 0 to 767, 919 lies past the
    // end and 500 is still on the screen, so the popup starts at 500. If it fits neither way, it
    // goes below.
    const bool above =
        cell.bottom() + size.height() > screen.bottom() && cell.top() - size.height() >= screen.top();
    // The left edge is applied last, so a popup wider than the screen starts there. The + 1 is
    // there because right() is the last pixel inside.
    return {std::max(screen.left(), std::min(cell.left(), screen.right() + 1 - size.width())),
            above ? cell.top() - size.height() : cell.bottom() + 1};
}

} // namespace units
