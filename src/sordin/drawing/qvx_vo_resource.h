#pragma once

#include "sordin/drawing/records.h"

#include <QString>

// Turns a stock name, an icon or a picture file of any format into a bitmap.
class qvx_vo_resource
{
public:
    static constexpr int stockSize = 16;

    // A file comes in its own size, a stock picture in stockSize and as sharp as the screen can show it.
    // What cannot be read gives no bitmap and the size 0.
    Bitmap wf_load(const QString &rsname, int &lw, int &lh) const;
    // Stock pictures and icons bring their own transparency, so no colour of theirs is keyed out.
    static bool isStock(const QString &name);
};
