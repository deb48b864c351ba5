/*
 * Configures the shared MasterForm for products in cp_tbl, adding no behaviour of its own.
 */
#include "business/master_data/w_cp_edit.h"

REGISTER_WINDOW(w_cp_edit);

// Products may share a cp_mc as long as their cp_gg differs.
w_cp_edit::w_cp_edit()
    : MasterForm({.title = "货品编辑",
                  .definition = "d_cp_edit",
                  .layout = 10001,
                  .table = "cp_tbl",
                  .codeColumn = "cp_bm",
                  .nameColumn = "cp_mc",
                  .categoryTable = "cp_lb_tbl",
                  .categoryList = "d_cp_lb_lookup",
                  .noun = "货品",
                  .identity = {"cp_gg"}})
{}

#include "moc_w_cp_edit.cpp"
