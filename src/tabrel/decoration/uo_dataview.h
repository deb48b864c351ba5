#pragma once

#include "platform/ui/decoration.h"

class DataView;

// The skins of data views: their colours by name, and the files that hold them.
class uo_dataview
{
public:
    using SkinColor = std::optional<ColorCode> Decoration::*;
    static constexpr SkinColor wm_linecolor = &Decoration::gridLines;
    static constexpr SkinColor wm_dw_bordercolor = &Decoration::border;
    static constexpr SkinColor wm_dw_backcolor = &Decoration::background;
    static constexpr SkinColor wm_dw_altercolor = &Decoration::evenRows;
    static constexpr SkinColor wm_dw_selectedcolor = &Decoration::currentCell;
    static constexpr SkinColor wm_dw_selectrowcolor = &Decoration::highlightedRows;
    static constexpr SkinColor wm_dw_hovercolor = &Decoration::hoveredRow;

    // Between these two, views show their decorations.
    void startdwhelper() { m_switch.emplace(); }
    void stopdwhelper() { m_switch.reset(); }

    // Gives the view the colours of a skin file, and the usual ones for what the file does not name.
    static void attachskin(DataView &view, const QString &skinFile);
    static void dwabout();

private:
    std::optional<Decoration::Switch> m_switch;
};
