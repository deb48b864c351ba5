#pragma once

#include "sordin/drawing/records.h"

class QPainter;

// Holds one picture with its mask and its disabled look, and draws it at a point.
class qvx_nvo_bitmap
{
public:
    Bitmap hbitmap;
    Bitmap hdisable;
    Bitmap hmask; // as qvx_nvo_api::of_maskbitmap() makes it
    int il_w = 0;
    int il_h = 0;
    bool ib_transparent = false;

    void of_draw(QPainter &dc, int lx, int ly, bool isenable) const;
    void of_free();
};
