#include "quillon/print/w_preview.h"

#include "context/context.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/print/s_preview.h"

REGISTER_WINDOW(w_preview);

void w_preview::copyList()
{
    const auto *request = parameter().get<s_preview>();
    if (!request || !request->adw_dw)
        return;
    dw_print->cloneFrom(*request->adw_dw);

    // The offsets are not used: a list sheet keeps margins in the same fields, in another unit.
    int left = 0, up = 0;
    RowStore settings("d_bill_info", &sqlca());
    dw_print->of_setdatastore(nullptr, &settings);
    dw_print->ue_loadprinter(left, up, request->al_bill_xh);
    dw_print->of_setdatastore(nullptr, nullptr);
}

#include "moc_w_preview.cpp"
