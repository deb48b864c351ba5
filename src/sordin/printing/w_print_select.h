#pragma once

#include "platform/ui/window.h"

class Button;
class CheckBox;
class DropDownList;
class GroupBox;
class Label;
class LineEdit;
class MaskedEdit;
class Picture;
class RadioButton;
class RowStore;

// 打印: prints a list that the opener hands over (Parcel::of<RowStore *>) on a chosen printer, with a page
// choice, odd or even pages, copies and collation. The choices stay with the list's print settings, and
// the printer is remembered as [boot] printer_defalut of config.ini.
class w_print_select : public Window
{
    Q_OBJECT

public:
    w_print_select();

    Picture *p_12, *p_11, *p_10, *p_9, *p_8, *p_6, *p_3, *p_2, *p_1;
    Label *st_8, *st_6, *st_5;
    LineEdit *sle_pagerange;
    DropDownList *ddlb_printselect;
    Button *cb_cancel, *cb_ok;
    CheckBox *cbx_pagecollate;
    Label *st_7;
    MaskedEdit *em_pagecopy;
    RadioButton *rb_pagerange, *rb_currentpage, *rb_pageall;
    Button *cb_printer_property;
    DropDownList *ddplb_printer;
    Label *st_1;
    GroupBox *gb_1, *gb_2, *gb_3;
    Picture *p_5, *p_4, *p_7;

    void wf_initwindowscontrols();
    void of_getprinterslist();

protected:
    void opened() override;

private:
    void makeControls();
    void showCollation();
    void showPrinterProperties();
    void ok();

    RowStore *idw_datawindowtoprint = nullptr;
};
