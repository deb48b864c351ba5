#pragma once

#include <QtGlobal>

class RowStore;

// What w_preview is opened with: the list to print, and its document kind.
struct s_preview {
    RowStore *adw_dw = nullptr;
    qint64 al_bill_xh = 0;
};
