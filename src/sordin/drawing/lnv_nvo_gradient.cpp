#include "sordin/drawing/lnv_nvo_gradient.h"

#include "sordin/drawing/qvx_nvo_api.h"

#include <QPainter>
#include <QVector3D>

#include <algorithm>

void lnv_nvo_gradient::of_init(const std::vector<ColorCode> &al_colors)
{
    if (al_colors.empty())
        return;
    ii_max = al_colors.size();
    for (size_t slot = 0; slot < m_colors.size(); ++slot)
        m_colors[slot] = al_colors[std::min(slot, ii_max - 1)];
}

void lnv_nvo_gradient::of_paint(const us_rect &aus_rect, QPainter &aul_hdc, int ai_type) const
{
    if (aus_rect.isEmpty())
        return;
    switch (ai_type) {
    case c_top_left:
    case c_top_right:
    case c_bottom_right:
    case c_bottom_left:
        return of_corner(aul_hdc, aus_rect, ai_type - c_top_left);
    case h_double:
        return of_horzdouble(aul_hdc, aus_rect);
    case h_single:
        return of_horzsingle(aul_hdc, aus_rect);
    case v_double:
        return of_vertdouble(aul_hdc, aus_rect);
    case v_single:
        return of_vertsingle(aul_hdc, aus_rect);
    }
}

void lnv_nvo_gradient::of_paint(QPainter &aul_hdc, int ai_type) const
{
    of_paint({0, 0, aul_hdc.device()->width(), aul_hdc.device()->height()}, aul_hdc, ai_type);
}

void lnv_nvo_gradient::of_paint(QPaintDevice &al_handle, int ai_type) const
{
    QPainter dc(&al_handle);
    of_paint(dc, ai_type);
}

void lnv_nvo_gradient::of_component(ColorCode al_input, int &ai_red, int &ai_green, int &ai_blue)
{
    colors::toColor(al_input).getRgb(&ai_red, &ai_green, &ai_blue);
}

void lnv_nvo_gradient::of_horzsingle(QPainter &dc, const us_rect &r) const
{
    qvx_nvo_api::of_drawgradual(dc, r, m_colors[0], m_colors[1], false);
}

void lnv_nvo_gradient::of_vertsingle(QPainter &dc, const us_rect &r) const
{
    qvx_nvo_api::of_drawgradual(dc, r, m_colors[0], m_colors[1], true);
}

// The halves of a double gradient meet at half the far edge's coordinate, though never outside the rectangle.
void lnv_nvo_gradient::of_horzdouble(QPainter &dc, const us_rect &r) const
{
    const int split = std::clamp(r.right / 2, r.left, r.right);
    of_horzsingle(dc, {r.left, r.top, split, r.bottom});
    qvx_nvo_api::of_drawgradual(dc, {split, r.top, r.right, r.bottom}, m_colors[1], doubleEndColor(), false);
}

void lnv_nvo_gradient::of_vertdouble(QPainter &dc, const us_rect &r) const
{
    const int split = std::clamp(r.bottom / 2, r.top, r.bottom);
    of_vertsingle(dc, {r.left, r.top, r.right, split});
    qvx_nvo_api::of_drawgradual(dc, {r.left, split, r.right, r.bottom}, m_colors[1], doubleEndColor(), true);
}

// Two triangles that share the diagonal from the top left to the bottom right.
void lnv_nvo_gradient::of_corner(QPainter &dc, const us_rect &r, int quarterTurns) const
{
    std::array<QVector3D, 4> clockwise;
    for (size_t slot = 0; slot < m_colors.size(); ++slot) {
        int red, green, blue;
        of_component(m_colors[slot], red, green, blue);
        clockwise[(slot + quarterTurns) % 4] = QVector3D(red, green, blue);
    }
    const auto [topLeft, topRight, bottomRight, bottomLeft] = clockwise;

    QImage blend(r.width(), r.height(), QImage::Format_RGB32);
    for (int y = 0; y < blend.height(); ++y) {
        for (int x = 0; x < blend.width(); ++x) {
            const float across = float(x) / r.width();
            const float down = float(y) / r.height();
            const QVector3D color = topLeft * (1 - std::max(across, down)) +
                                    bottomRight * std::min(across, down) +
                                    (across > down ? topRight : bottomLeft) * std::abs(across - down);
            blend.setPixel(x, y, qRgb(qRound(color.x()), qRound(color.y()), qRound(color.z())));
        }
    }
    dc.drawImage(r.left, r.top, blend);
}
