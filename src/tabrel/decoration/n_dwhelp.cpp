/*
 * Writes single fields of a view's Decoration. Nothing is kept here, so each call acts only on the
 * view passed in.
 */
#include "tabrel/decoration/n_dwhelp.h"

#include "platform/ui/data_view.h"

void n_dwhelp::of_setlinecolor(DataView &adw, qint64 colorvalue)
{
    adw.setBordered(true);
    Decoration &decoration = adw.modifyDecoration();
    // A negative value empties both options, while 0 still counts as a colour.
    decoration.gridLines = decoration.border =
        colorvalue < 0 ? std::nullopt : std::optional(ColorCode(colorvalue));
}

void n_dwhelp::of_settextvcenter(DataView &adw, bool ab_switch)
{
    adw.modifyDecoration().centresParagraphs = ab_switch;
}

void n_dwhelp::of_dw_destroy(DataView &adw)
{
    Decoration &decoration = adw.modifyDecoration();
    decoration.centresParagraphs = false;
    decoration.gridLines = decoration.border = std::nullopt;
}

void n_dwhelp::of_setdwprinting(DataView &adw_dw)
{
    adw_dw.modifyDecoration().asPrinted = true;
}
