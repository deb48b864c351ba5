/*
 * Hides the toolbar and the lookup's uo_src on construction, then moves the record to the place
 * that this frees.
 */
#include "quillon/sheets/edit/w_pop_base.h"

#include "platform/ui/geometry.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/uo_select.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

REGISTER_WINDOW(w_pop_base);

w_pop_base::w_pop_base()
{
    dw_toolbar->hide();
    lookup->uo_src->hide();
    units::move(dw_browse, 27, 48);
}

#include "moc_w_pop_base.cpp"
