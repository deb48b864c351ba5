#pragma once

#include "platform/core/colors.h"
#include "sordin/drawing/records.h"

#include <array>
#include <vector>

class QPaintDevice;
class QPainter;

// Fills a rectangle with a gradient of two to four colours. Users share a painter, so each sets its
// colours with of_init() right before of_paint().
class lnv_nvo_gradient
{
public:
    // A corner type names the corner of the first colour; the others follow clockwise. A double type runs
    // to the second colour and on to the third, or back to the first when only two were given.
    enum Type {
        c_top_left = 1,
        c_top_right,
        c_bottom_right,
        c_bottom_left,
        h_double,
        h_single,
        v_double,
        v_single
    };

    // A list of fewer than four repeats its last colour.
    void of_init(const std::vector<ColorCode> &al_colors);
    void of_paint(const us_rect &aus_rect, QPainter &aul_hdc, int ai_type) const;
    void of_paint(QPainter &aul_hdc, int ai_type) const; // the painter's whole device
    void of_paint(QPaintDevice &al_handle, int ai_type) const;

    static void of_component(ColorCode al_input, int &ai_red, int &ai_green, int &ai_blue);

private:
    void of_horzsingle(QPainter &dc, const us_rect &r) const;
    void of_vertsingle(QPainter &dc, const us_rect &r) const;
    void of_horzdouble(QPainter &dc, const us_rect &r) const;
    void of_vertdouble(QPainter &dc, const us_rect &r) const;
    void of_corner(QPainter &dc, const us_rect &r, int quarterTurns) const;
    ColorCode doubleEndColor() const { return m_colors[ii_max > 2 ? 2 : 0]; }

    std::array<ColorCode, 4> m_colors{};
    size_t ii_max = 0;
};
