#pragma once

#include "platform/ui/window.h"
#include "quillon/frame/function_rights.h"

class Button;
class CheckBox;
class DropDownList;
class Label;
class MaskedEdit;
class RadioButton;
class dw_keysearch;

// Shows a list as it will print. It is opened with Parcel::of<RowStore *>(list) and works on a copy, so the
// list may change or go. It takes the place of an earlier preview.
class w_print_preview : public Window
{
    Q_OBJECT

public:
    w_print_preview();

    Q_INVOKABLE virtual void ue_set_page();
    Q_INVOKABLE virtual void ue_check(); // fits the copy to the window

    // Its further events: ue_set_page, and ue_setting, which asks for the pages and copies to print.
    dw_keysearch *dw_print;
    DropDownList *ddlb_pre;
    MaskedEdit *em_font, *em_page;
    MaskedEdit *em_up, *em_down, *em_left, *em_right;
    CheckBox *cbx_rule;
    RadioButton *rb_1, *rb_2;
    Button *cb_font_1, *cb_font_2, *cb_apply;
    Button *cb_first, *cb_prior, *cb_next, *cb_last, *cb_print, *cb_option, *cb_1, *cb_exit;

protected:
    // Fills dw_print from the window's parameter.
    virtual void copyList();

    void opened() override;
    void resized(int width, int height) override;

private:
    void makeZoomControls();
    void makeMarginControls();
    void makeCommands();
    void makeCopy();
    void closeEarlierPreviews();

    void showPages();
    void applyViewZoom();

    Label *st_printHint; // shown only to a role that may print
    void stepFontZoom(int step);
    void applyFontZoom();
    void applyMargins();
    void removeColors();
    void choosePagesAndCopies();

    function_rights::Held m_held; // of the opener's function
};
