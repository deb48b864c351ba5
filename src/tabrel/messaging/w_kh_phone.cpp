#include "tabrel/messaging/w_kh_phone.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/line_edit.h"
#include "quillon/lists/dw_keysearch.h"

REGISTER_WINDOW(w_kh_phone);

w_kh_phone::w_kh_phone()
{
    setKind(Kind::Modal);
    setWindowTitle("通讯录");
    cb_ok = units::make<Button>({3100, 180, 700, 116}, this, "确定(&O)");
    cb_cancel = units::make<Button>({3100, 340, 700, 116}, this, "取消");
    setTabSequence({sle_1, cb_1, dw_browse, cb_ok, cb_cancel});
    setCancelButton(cb_cancel);
    dw_browse->ib_manyrows = true;

    cb_ok->onClicked.replace([this] { choose(); });
    cb_cancel->onClicked.replace([this] { close(); });
    dw_browse->onDoubleClicked.extend([this](const Hit &hit) {
        if (hit.row > 0) {
            dw_browse->highlightOnly(hit.row);
            choose();
        }
    });
    dw_browse->typeenter.replace([this] {
        choose();
        return true;
    });
}

// The highlighted customers, or else the current one.
void w_kh_phone::choose()
{
    QList<int> rows;
    for (int row = dw_browse->nextHighlighted(); row > 0; row = dw_browse->nextHighlighted(row))
        rows << row;
    if (rows.isEmpty() && dw_browse->currentRow() > 0)
        rows << dw_browse->currentRow();
    if (const auto *target = parameter().get<RowStore *>(); target && *target) {
        for (const int row : rows)
            dw_browse->copyRows(row, row, **target);
    }
    close();
}

#include "moc_w_kh_phone.cpp"
