/*
 * Registers the goods and customer category windows with REGISTER_WINDOW.
 */
#include "business/categories/category_windows.h"

REGISTER_WINDOW(w_cp_lb);
REGISTER_WINDOW(w_kh_lb);
REGISTER_WINDOW(w_kh_lb_edit);

#include "moc_category_windows.cpp"
