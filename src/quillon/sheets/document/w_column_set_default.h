#pragma once

#include "quillon/sheets/list/w_column_set.h"

class RowStore;

// Edits the texts that the head of a new document starts with.
class w_column_set_default : public w_column_set
{
    Q_OBJECT

public:
    w_column_set_default();

    // Writes the kind's default values into the current row.
    static void fill(RowStore &head, int kind);

protected:
    bool check() override { return true; }
};
