#pragma once

#include "platform/data/row_store.h"
#include "platform/ui/window.h"

class Button;
class DataView;
class DropDownList;
class Label;
class LineEdit;
class MaskedEdit;
class RadioButton;

// Sets paper, feed direction, pages and copies of a list, and prints it. It is opened with
// Parcel::of<DataView *>(list), and both 打印 and 取消 close it with 1.
class w_printsetup_nomal : public Window
{
    Q_OBJECT

public:
    w_printsetup_nomal();

    // Set before opening, it names the document kind whose stored settings are shown and saved.
    qint64 il_bill_xh = 0;

    Q_INVOKABLE virtual void ue_postopen();
    int wf_save(); // 1, or -1 after a message
    void wf_page_range(const RadioButton *who);

    Label *st_printer;
    RadioButton *rb_sys, *rb_self, *rb_portrait, *rb_landscape;
    DropDownList *ddlb_sys;
    MaskedEdit *em_width, *em_height, *em_copies;
    RadioButton *rb_all, *rb_current_page, *rb_pages;
    LineEdit *sle_page_range;
    Button *cb_1, *cb_appli, *cb_2, *cb_4;
    // Hidden: the print offsets, in tenths of a millimetre, and their calibration page.
    MaskedEdit *em_left, *em_up;
    DataView *dw_1;

protected:
    void opened() override;

private:
    void makePaperControls();
    void makePageControls();
    void makeOffsetControls();
    void makeButtons();

    int paperSize() const;
    PrintSettings::Orientation orientation() const;
    std::optional<QString> chosenRange() const;
    void apply();
    void print();

    QPointer<DataView> idw_dw;
    RowStore dw_bill_info;
    int il_row = 0;
    QString is_page_range = "a"; // "a" all pages, "c" the current one, "p" those typed
};
