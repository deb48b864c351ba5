#pragma once

#include "quillon/sheets/edit/w_edit_base.h"

// The record edit window without its toolbar: the record takes the toolbar's place. Its commands remain
// the window's events, for the menus and buttons of a descendant to raise.
class w_pop_base : public w_edit_base
{
    Q_OBJECT

public:
    w_pop_base();
};
