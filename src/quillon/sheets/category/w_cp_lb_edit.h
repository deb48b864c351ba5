#pragma once

#include "quillon/sheets/category/w_lb_edit_base.h"

// The edit dialog of the product categories.
class w_cp_lb_edit : public w_lb_edit_base
{
    Q_OBJECT

public:
    w_cp_lb_edit();
};
