#pragma once

#include "quillon/sheets/category/category_kind.h"

// What tells the list of products from the list of customers.
struct MasterKind {
    QString noun;
    int layoutKind;
    QString definition;
    QString form;
    QString codeColumn;
    QString nameColumn;
    CategoryKind categories;
    QStringList identity = {}; // further columns that tell records of one name apart
};
