/*
 * Loads pictures and lets their holders share them. A request first searches ius_bmp, then loads
 * through m_stockPictures while a user is registered, or from a BMP file otherwise. The records
 * keep weak references, so a bitmap dies with its last holder, and of_freeresource() sweeps out
 * the records that nobody holds any more.
 */
#include "sordin/drawing/qvx_nvo_api.h"

#include "platform/core/paths.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

std::shared_ptr<qvx_nvo_api> service;

} // namespace

const std::shared_ptr<qvx_nvo_api> &g_api()
{
    if (!service)
        service = std::make_shared<qvx_nvo_api>();
    return service;
}

void releaseDrawingService()
{
    service.reset();
}

bool qvx_nvo_api::qvx_us_resource::holds(const Bitmap &handle) const
{
    return hbitmap.lock() == handle || hmask.lock() == handle || hgray.lock() == handle ||
           hdisable.lock() == handle;
}

bool qvx_nvo_api::qvx_us_resource::isHeld() const
{
    return !(hbitmap.expired() && hmask.expired() && hgray.expired() && hdisable.expired());
}

Bitmap qvx_nvo_api::of_loadresource(const QString &bmpname, int &awidth, int &aheight)
{
    if (bmpname.trimmed().isEmpty())
        return nullptr;
    for (const qvx_us_resource &record : ius_bmp) {
        // A record whose main bitmap has expired may linger, for instance while a variant is still
        // held. It is passed over and a new record is added, so a name can occur twice.
        if (record.filename == bmpname && !record.hbitmap.expired()) {
            awidth = record.width;
            aheight = record.height;
            return record.hbitmap.lock();
        }
    }
    Bitmap bitmap = of_loadbitmap(bmpname, awidth, aheight);
    if (bitmap)
        ius_bmp.push_back({bmpname, qvx_vo_resource::isStock(bmpname), awidth, aheight, bitmap});
    return bitmap;
}

bool qvx_nvo_api::of_freeresource(Bitmap &ahandle)
{
    // An expired slot locks to null and would equal a null handle, so the handle itself is tested
    // first.
    const bool cached =
        ahandle && std::ranges::any_of(ius_bmp, [&](const auto &record) { return record.holds(ahandle); });
    // The reset comes before the sweep: if this handle is the last holder, its record would
    // otherwise still count as held and stay.
    ahandle.reset();
    std::erase_if(ius_bmp, [](const qvx_us_resource &record) { return !record.isHeld(); });
    return cached;
}

Bitmap qvx_nvo_api::of_loadbitmap(const QString &bmpname, int &cx, int &cy) const
{
    if (m_stockPictures)
        return m_stockPictures->wf_load(bmpname, cx, cy);
    QImage image(paths::resolve(bmpname), "BMP");
    if (image.isNull())
        return nullptr;
    cx = image.width();
    cy = image.height();
    return std::make_shared<const QImage>(std::move(image));
}

void qvx_nvo_api::of_registerresource(bool registered)
{
    il_opencount += registered ? 1 : -1;
    // The loader exists while the count is above 0: after two registrations and one release, 1 is
    // left and it stays.
    if (il_opencount <= 0)
        m_stockPictures.reset();
    else if (!m_stockPictures)
        m_stockPictures.emplace();
}

int qvx_nvo_api::of_mm() const
{
    return int(std::ranges::count_if(ius_bmp, &qvx_us_resource::isHeld));
}

QString qvx_nvo_api::of_getdirectory()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.endsWith('/') ? folder : folder + '/';
}

bool qvx_nvo_api::of_ptinrect(const us_rect &r, const us_point &lp)
{
    // With left 0 and right 10, x = 9 is inside and x = 10 is not; an empty rectangle contains no
    // point.
    return r.toQRect().contains(lp.x, lp.y);
}
