#pragma once

#include "platform/ui/window.h"

class Label;
class Link;

// The about box: the program's name, and the maker's notice and addresses from the installation's settings.
class w_about : public Window
{
    Q_OBJECT

public:
    w_about();

    Label *st_1;
    Label *st_3;
    Label *st_2;
    Link *shl_1;
};
