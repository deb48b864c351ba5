/*
 * Configures the shared MasterForm for customers in contacts_tbl, adding no behaviour of its own.
 */
#include "business/master_data/w_kh_edit.h"

REGISTER_WINDOW(w_kh_edit);

// No identity columns are given, so kh_mc alone must tell customers apart.
w_kh_edit::w_kh_edit()
    : MasterForm({.title = "客户编辑",
                  .definition = "d_kh_edit",
                  .layout = 10002,
                  .table = "contacts_tbl",
                  .codeColumn = "kh_bm",
                  .nameColumn = "kh_mc",
                  .categoryTable = "kh_lb_tbl",
                  .categoryList = "d_kh_lb_lookup",
                  .noun = "客户"})
{}

#include "moc_w_kh_edit.cpp"
