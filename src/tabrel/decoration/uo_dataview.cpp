/*
 * Gives a view its colours from the "colors" section of a skin file, pairing each key with a
 * pointer to the Decoration member that it sets.
 */
#include "tabrel/decoration/uo_dataview.h"

#include "platform/core/ini.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"

void uo_dataview::attachskin(DataView &view, const QString &skinFile)
{
    static constexpr std::pair<const char *, SkinColor> keys[] = {
        {"line", wm_linecolor},      {"border", wm_dw_bordercolor},     {"back", wm_dw_backcolor},
        {"alter", wm_dw_altercolor}, {"selected", wm_dw_selectedcolor}, {"selectrow", wm_dw_selectrowcolor},
        {"hover", wm_dw_hovercolor}};
    for (const auto &[key, member] : keys) {
        // Text that QColor cannot parse is invalid and empties the member, so no colour of an
        // earlier skin stays behind.
        const QColor color(ini::read(skinFile, "colors", key).trimmed());
        view.modifyDecoration().*member =
            color.isValid() ? std::optional(colors::fromColor(color)) : std::nullopt;
    }
}

void uo_dataview::dwabout()
{
    dialogs::message("关于", "列表装饰：行号、标题、跨列标题和皮肤颜色。");
}
