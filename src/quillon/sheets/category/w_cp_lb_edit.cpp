/*
 * Binds the shared category edit dialog to the product categories' object and table.
 */
#include "quillon/sheets/category/w_cp_lb_edit.h"

#include "quillon/sheets/category/category_kind.h"

REGISTER_WINDOW(w_cp_lb_edit);

w_cp_lb_edit::w_cp_lb_edit() : w_lb_edit_base(productCategories.editObject, productCategories.table) {}

#include "moc_w_cp_lb_edit.cpp"
