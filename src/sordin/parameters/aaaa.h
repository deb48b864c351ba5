#pragma once

#include "platform/ui/window.h"

class Button;
class CheckBox;
class GroupBox;
class Label;
class RadioButton;

// 系统参数 of the cash and bank journal: the order of vouchers, their numbering scheme, and seven options.
// They are kept in config.ini, reportphset.ini and pzh_tbl.
class aaaa : public Window
{
    Q_OBJECT

public:
    aaaa();

    Label *st_3;
    CheckBox *cbx_bank_shiyi;
    RadioButton *rb_pzh4, *rb_pzh3;
    CheckBox *cbx_summary, *cbx_lendrjz, *cbx_lendbank;
    Label *st_2, *st_1;
    CheckBox *cbx_fk, *cbx_sk;
    RadioButton *rb_pzh2, *rb_pzh1;
    CheckBox *cbx_1;
    RadioButton *rb_3;
    Button *cb_2;
    RadioButton *rb_1, *rb_2;
    Button *cb_1;
    GroupBox *gb_1, *gb_2;

    void save();

protected:
    void opened() override;
    bool closeQuery() override;

private:
    void makeControls();
    QList<RadioButton *> orders() const { return {rb_1, rb_2, rb_3}; }
    QList<RadioButton *> schemes() const { return {rb_pzh1, rb_pzh2, rb_pzh3, rb_pzh4}; }
    // What the user has chosen, for the files.
    struct Chosen {
        int scheme;
        int order;
        bool allowCancelAudit;
        QList<bool> options; // as bootOptions lists them
        bool operator==(const Chosen &) const = default;
    };
    Chosen chosen() const;
    bool store(); // true once stored
    static void keep(const Chosen &chosen);

    Chosen m_loaded{};
    bool m_dropping = false; // 取消 was pressed
};
