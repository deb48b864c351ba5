#pragma once

#include "platform/core/units.h"

#include <QWidget>

// A widget's place in layout units. What was set reads back exactly until the widget is moved otherwise.
// A negative size counts as 0.
namespace units {

QRect geometry(const QWidget *widget);
void place(QWidget *widget, int x, int y, int width, int height);
void move(QWidget *widget, int x, int y);
void resize(QWidget *widget, int width, int height);
void setWidth(QWidget *widget, int width);
void setHeight(QWidget *widget, int height);
QSize screenSize();

// A point of a widget's client area, which in a window starts below the menu bar, on the screen.
QPoint toScreen(const QWidget *widget, const QPoint &point);
QPoint fromScreen(const QWidget *widget, const QPoint &pixels);
// Where a popup of `size` drops down from a cell, all in screen pixels: under the cell, or above it when
// the screen ends first, and never beyond the screen's left or right edge.
QPoint popupPosition(const QRect &cell, const QSize &size, const QRect &screen);

// For a control that takes other pixels than it is given, so that its text stays whole.
class Fitting
{
public:
    virtual QRect fitted(const QRect &pixels) const = 0;

protected:
    ~Fitting() = default;
};
// Places a placed control again, after something that fitted() depends on has changed.
void refit(QWidget *widget);

// Makes a control and places it: cb_ok = units::make<Button>({40, 900, 300, 100}, this, "确定");
template <class Control, class... Args>
Control *make(const QRect &where, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)...);
    place(control, where.x(), where.y(), where.width(), where.height());
    return control;
}

} // namespace units
