#pragma once

#include "business/master_data/master_form.h"

// Edits a product.
class w_cp_edit : public MasterForm
{
    Q_OBJECT

public:
    w_cp_edit();
};
