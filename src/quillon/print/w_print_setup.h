#pragma once

#include "platform/ui/window.h"

class Button;
class DataView;
class LineEdit;
class MaskedEdit;
class RadioButton;

// Asks which pages of a list to print, and how often. It is opened with Parcel::of<DataView *>(list) and
// closes with "mode&range&copies" (mode 1: all pages, 2: the range, 3: the current page) or with "-1".
class w_print_setup : public Window
{
    Q_OBJECT

public:
    w_print_setup();

    RadioButton *rb_all, *rb_curr, *rb_range;
    LineEdit *sle_page_range;
    MaskedEdit *em_copy;
    Button *cb_1, *cb_2, *cb_3;

private:
    using Check = bool (w_print_setup::*)();

    void makePageChoice();
    void makeButtons();
    void checkSoon(Check check);
    bool checkRange();
    bool checkCopies();
    void previewList();
    void confirm();

    Check m_dueCheck = nullptr;
};
