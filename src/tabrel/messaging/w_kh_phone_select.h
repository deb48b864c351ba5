#pragma once

#include "platform/ui/window.h"

class Button;
class LineEdit;
class dw_keysearch;

// 手机选择: the customers with their mobile numbers, narrowed by what is typed into the filter box (code,
// name, contact, number or pinyin initials).
class w_kh_phone_select : public Window
{
    Q_OBJECT

public:
    w_kh_phone_select();

    Button *cb_1; // 过滤
    LineEdit *sle_1;
    dw_keysearch *dw_browse;

protected:
    void opened() override;

private:
    void applyFilter();
};
