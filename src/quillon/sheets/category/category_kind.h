#pragma once

#include <QString>

// What names one hierarchy of categories: its table, its edit dialog and its data objects.
struct CategoryKind {
    QString rootLabel;
    QString table;
    QString editWindow;  // a descendant of w_lb_edit_base
    QString treeObject;  // by operator; the first level's parent is "0-"
    QString listObject;  // all categories
    QString editObject;  // by code
    QString childObject; // narrowed by p_bm
    QString itemsObject; // what is filed under a code
};

inline const CategoryKind productCategories{.rootLabel = "货品类别",
                                            .table = "cp_lb_tbl",
                                            .editWindow = "w_cp_lb_edit",
                                            .treeObject = "d_cp_lb_tv",
                                            .listObject = "d_cp_lb_list",
                                            .editObject = "d_cp_lb_edit",
                                            .childObject = "d_cp_lb_cx",
                                            .itemsObject = "d_lbtocp"};

// Every account set has this category.
inline const QString defaultCategory = "000";
