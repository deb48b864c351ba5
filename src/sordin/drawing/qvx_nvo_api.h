#pragma once

#include "platform/core/colors.h"
#include "sordin/drawing/qvx_vo_resource.h"
#include "sordin/drawing/records.h"

#include <QFont>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

// The drawing service: a cache through which all holders of a picture name share one bitmap and its
// variants, and the primitives of hand drawing, which leave the painter as they found it.
class qvx_nvo_api
{
public:
    // Names are compared exactly. A blank name, or a picture that cannot be read, gives null.
    Bitmap of_loadresource(const QString &bmpname, int &awidth, int &aheight);
    // Lets go of the handle; true when it was one of the cache's.
    bool of_freeresource(Bitmap &ahandle);
    // Past the cache. Without a registered user only bitmap files load.
    Bitmap of_loadbitmap(const QString &bmpname, int &cx, int &cy) const;
    void of_registerresource(bool registered);
    int of_mm() const; // pictures in the cache

    // Variants of the top-left lw x lh pixels, made once for a cached bitmap. A mask is white where the
    // picture is transparent and black where it is opaque; the silhouette is black where it is dark.
    Bitmap of_maskbitmap(const Bitmap &hbitmap, int lw, int lh, ColorCode atransparentcolor);
    Bitmap of_graybitmap(const Bitmap &hbitmap, int lw, int lh, ColorCode transparentcolor);
    Bitmap of_disablebitmap(const Bitmap &hbitmap, int lw, int lh, ColorCode atransparentcolor);
    static Bitmap of_createbitmap(ColorCode bkcolor, ColorCode fgcolor); // an 8 x 8 checker

    // Repeats the sw x sh corner of the bitmap over the destination, starting at its pixel (sx, sy).
    static void of_copyrect(QPainter &dc, int dx, int dy, int dw, int dh, const Bitmap &hbitmap, int sx,
                            int sy, int sw, int sh);
    static void of_drawtransparent(QPainter &dc, int dx, int dy, int dw, int dh, const Bitmap &abmp,
                                   const Bitmap &amask, bool isenabled);
    static void of_drawgradual(QPainter &hdc, const us_rect &r, ColorCode color1, ColorCode color2,
                               bool bvertical);
    // `uformat` holds Qt's alignment and text flags; "&" underlines the next character.
    static void of_drawtext(QPainter &hdc, const us_rect &r, const QString &ls, int uformat, ColorCode color,
                            bool isenabled);
    // A triangle of |lw| rows, pointing down, or up for a negative lw.
    static void of_drawarrow(QPainter &dc, int lx, int ly, int lw, ColorCode acolor, bool isenabled);
    static void of_fillrect(QPainter &dc, const us_rect &r); // the dither of a checked button
    static QFont of_createfont(const QString &afacename, int asize, bool isbold, bool isitalic);

    static QString of_getdirectory(); // of the executable, with the closing slash
    static int of_or(int a, int b) { return a | b; }
    static bool of_ptinrect(const us_rect &r, const us_point &lp);

private:
    using Shared = std::weak_ptr<const QImage>;

    struct qvx_us_resource {
        QString filename;
        bool stock = false;
        int width = 0;
        int height = 0;
        Shared hbitmap, hmask, hgray, hdisable;

        bool holds(const Bitmap &handle) const;
        bool isHeld() const;
    };

    // `recolor` gets each pixel, and whether it has the key colour.
    Bitmap variant(Shared qvx_us_resource::*slot, const Bitmap &source, QSize size, ColorCode key,
                   const std::function<QRgb(QRgb pixel, bool keyed)> &recolor);

    std::vector<qvx_us_resource> ius_bmp;
    int il_opencount = 0;
    std::optional<qvx_vo_resource> m_stockPictures;
};

// The application's one service, made on first use. Whoever copies the pointer keeps it beyond a release.
const std::shared_ptr<qvx_nvo_api> &g_api();
void releaseDrawingService();
