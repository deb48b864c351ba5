/*
 * Registers the query dialog that answers 1=1 when nothing is entered.
 */
#include "quillon/sheets/conditions/w_query.h"

REGISTER_WINDOW(w_query);

#include "moc_w_query.cpp"
