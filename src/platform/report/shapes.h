#pragma once

#include "platform/data/definition.h"

#include <QRectF>

class QPainter;

// The small drawn parts of a layout: borders, check boxes, arrows and buttons. Sizes are pixels at 96 dpi.
namespace shapes {

constexpr qreal markSize = 13; // of a check box or radio button
constexpr qreal arrowWidth = 17;

inline const QColor accent(0x2f, 0x74, 0xc9);

// Rules are filled strips, one pixel thick unless told otherwise, that end at the given x or y. They stay
// crisp on a screen.
void horizontalRule(QPainter &painter, qreal left, qreal right, qreal y, const QColor &color,
                    qreal thickness = 1);
void verticalRule(QPainter &painter, qreal x, qreal top, qreal bottom, const QColor &color,
                  qreal thickness = 1);
void frame(QPainter &painter, const QRectF &box, const QColor &color); // inside the box

void border(QPainter &painter, const QRectF &box, Border border);
void card(QPainter &painter, const QRectF &box, const QColor &edge, const QColor &fill); // rounded
void checkBox(QPainter &painter, const QRectF &mark, bool checked);
void radioButton(QPainter &painter, const QRectF &mark, bool checked);
QRectF arrowBox(const QRectF &cell);
void dropDownArrow(QPainter &painter, const QRectF &box, const QColor &color);
void buttonFace(QPainter &painter, const QRectF &box, bool pressed);
// A picture by its name. A file fills the box; a theme icon keeps its shape.
void picture(QPainter &painter, const QRectF &box, const QString &name);

} // namespace shapes
