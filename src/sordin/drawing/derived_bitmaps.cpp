// The drawing service's masks, grey copies, silhouettes and patterns.

#include "sordin/drawing/qvx_nvo_api.h"

#include <algorithm>

namespace {

constexpr int lightFrom = 192;

int brightness(QRgb pixel)
{
    return (30 * qRed(pixel) + 59 * qGreen(pixel) + 11 * qBlue(pixel)) / 100;
}

QRgb gray(int level, int alpha = 255)
{
    return qRgba(level, level, level, alpha);
}

} // namespace

Bitmap qvx_nvo_api::variant(Shared qvx_us_resource::*slot, const Bitmap &source, QSize size, ColorCode key,
                            const std::function<QRgb(QRgb, bool)> &recolor)
{
    if (!source || size.isEmpty())
        return nullptr;
    const auto record =
        std::ranges::find(ius_bmp, source, [](const auto &candidate) { return candidate.hbitmap.lock(); });
    const bool cached = record != ius_bmp.end();
    if (cached && !((*record).*slot).expired())
        return ((*record).*slot).lock();

    const bool useKey = !(cached && record->stock);
    const QRgb keyPixel = colors::toColor(key).rgb();
    QImage image =
        source->convertToFormat(QImage::Format_ARGB32).copy({{0, 0}, size * source->devicePixelRatio()});
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            image.setPixel(x, y, recolor(pixel, useKey && pixel == keyPixel));
        }
    }
    Bitmap made = std::make_shared<const QImage>(std::move(image));
    if (cached)
        (*record).*slot = made;
    return made;
}

Bitmap qvx_nvo_api::of_maskbitmap(const Bitmap &hbitmap, int lw, int lh, ColorCode atransparentcolor)
{
    return variant(&qvx_us_resource::hmask, hbitmap, {lw, lh}, atransparentcolor,
                   [](QRgb pixel, bool keyed) { return gray(keyed ? 255 : 255 - qAlpha(pixel)); });
}

Bitmap qvx_nvo_api::of_graybitmap(const Bitmap &hbitmap, int lw, int lh, ColorCode transparentcolor)
{
    return variant(&qvx_us_resource::hgray, hbitmap, {lw, lh}, transparentcolor, [](QRgb pixel, bool keyed) {
        return keyed ? pixel : gray(brightness(pixel), qAlpha(pixel));
    });
}

Bitmap qvx_nvo_api::of_disablebitmap(const Bitmap &hbitmap, int lw, int lh, ColorCode atransparentcolor)
{
    return variant(&qvx_us_resource::hdisable, hbitmap, {lw, lh}, atransparentcolor,
                   [](QRgb pixel, bool keyed) {
                       return gray(keyed || brightness(pixel) >= lightFrom ? 255 : 255 - qAlpha(pixel));
                   });
}

Bitmap qvx_nvo_api::of_createbitmap(ColorCode bkcolor, ColorCode fgcolor)
{
    QImage checker(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < checker.height(); ++y)
        for (int x = 0; x < checker.width(); ++x)
            checker.setPixelColor(x, y, colors::toColor((x + y) % 2 == 0 ? fgcolor : bkcolor));
    return std::make_shared<const QImage>(std::move(checker));
}
