/*
 * Sets up the base window with d_column_set_main and a fixed order.
 */
#include "quillon/sheets/layout/w_column_set_main.h"

REGISTER_WINDOW(w_column_set_main);

w_column_set_main::w_column_set_main() : w_column_set("栏目设置", "d_column_set_main", Order::Fixed) {}

#include "moc_w_column_set_main.cpp"
