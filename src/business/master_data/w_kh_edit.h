#pragma once

#include "business/master_data/master_form.h"

// Edits a customer.
class w_kh_edit : public MasterForm
{
    Q_OBJECT

public:
    w_kh_edit();
};
