/*
 * Fits the shared category sheets to goods and to customers. Each sheet sets is_msg_name in its
 * constructor; the customer sheet also overrides categories(), while the goods sheet keeps what
 * its base class supplies.
 */
#pragma once

#include "quillon/sheets/category/w_lb_base.h"
#include "quillon/sheets/category/w_lb_edit_base.h"

// The customer sheet and its edit dialog both read this one record, so their table and edit object
// cannot drift apart.
inline const CategoryKind customerCategories{.rootLabel = "客户类别",
                                             .table = "kh_lb_tbl",
                                             .editWindow = "w_kh_lb_edit",
                                             .treeObject = "d_kh_lb_tv",
                                             .listObject = "d_kh_lb_list",
                                             .editObject = "d_kh_lb_edit",
                                             .childObject = "d_kh_lb_cx",
                                             .itemsObject = "d_lbtokh"};

// 货品类别
class w_cp_lb : public w_lb_base
{
    Q_OBJECT

public:
    w_cp_lb() { is_msg_name = "货品"; }
};

// 客户类别
class w_kh_lb : public w_lb_base
{
    Q_OBJECT

public:
    w_kh_lb() { is_msg_name = "客户"; }

protected:
    CategoryKind categories() const override { return customerCategories; }
};

// The edit dialog of the customer categories.
class w_kh_lb_edit : public w_lb_edit_base
{
    Q_OBJECT

public:
    w_kh_lb_edit() : w_lb_edit_base(customerCategories.editObject, customerCategories.table) {}
};
