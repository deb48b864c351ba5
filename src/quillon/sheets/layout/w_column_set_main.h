#pragma once

#include "quillon/sheets/list/w_column_set.h"

// Edits the stored layout of a form: its captions, and which fields are shown, remember their values or
// serve as query conditions. The fields that the system needs cannot be hidden.
class w_column_set_main : public w_column_set
{
    Q_OBJECT

public:
    w_column_set_main();
};
