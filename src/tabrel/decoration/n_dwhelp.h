#pragma once

#include "platform/ui/decoration.h"

class DataView;

// Decorates any data view. Decorations are switched on while an instance lives.
class n_dwhelp
{
public:
    // Also gives the view a border; -1 brings the usual colour back.
    static void of_setlinecolor(DataView &adw, qint64 colorvalue);
    static void of_settextvcenter(DataView &adw, bool ab_switch);
    // Takes the line colour and the centring off again, but leaves the border.
    static void of_dw_destroy(DataView &adw);
    // From now on the view shows only what would be printed.
    static void of_setdwprinting(DataView &adw_dw);

private:
    Decoration::Switch m_switch;
};
