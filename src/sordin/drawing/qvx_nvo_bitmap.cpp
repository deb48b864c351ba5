/*
 * Draws the normal or the disabled picture in the stored size, through the mask when
 * ib_transparent is set and as a plain copy otherwise.
 */
#include "sordin/drawing/qvx_nvo_bitmap.h"

#include "sordin/drawing/qvx_nvo_api.h"

void qvx_nvo_bitmap::of_draw(QPainter &dc, int lx, int ly, bool isenable) const
{
    // The disabled look is already in hdisable, so of_drawtransparent() is told true in both
    // cases.
    const Bitmap &picture = isenable ? hbitmap : hdisable;
    if (ib_transparent)
        qvx_nvo_api::of_drawtransparent(dc, lx, ly, il_w, il_h, picture, hmask, true);
    else
        qvx_nvo_api::of_copyrect(dc, lx, ly, il_w, il_h, picture, 0, 0, il_w, il_h);
}

void qvx_nvo_bitmap::of_free()
{
    hbitmap = hmask = hdisable = nullptr;
}
