#pragma once

#include <QImage>
#include <QRect>

#include <memory>

// The plain values of hand drawing. All coordinates and sizes are pixels.

struct us_point {
    int x = 0;
    int y = 0;
};

// The left and top edges are inside, the right and bottom edges just outside.
struct us_rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    us_rect inset(int by) const { return {left + by, top + by, right - by, bottom - by}; }
    us_rect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    QRect toQRect() const { return isEmpty() ? QRect() : QRect(left, top, width(), height()); }

    bool operator==(const us_rect &) const = default;
};

// A picture that lives as long as anybody holds it; null is none. On a dense screen the image has more
// dots than pixels, and says so in its device pixel ratio.
using Bitmap = std::shared_ptr<const QImage>;
