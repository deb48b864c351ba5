/*
 * Prepares a shop for delivery note tests: master data goes into the tables by SQL, while a note
 * is filled in through the row stores of the open window, with no key typed.
 */
#include "support/delivery_notes.h"

#include "support/test_frame.h"

#include <QRegularExpression>

namespace delivery_notes {

void addMasterData(TestConnection &shop)
{
    shop.run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KH0001', '张三商店', 'ZSSD'), "
             "('KH0002', '李四超市', 'LSCS')");
    shop.run("insert into cp_tbl (cp_bm, cp_mc, cp_gg, cp_unit, price, memory_code) values "
             "('0000001', '螺丝', 'M4', '盒', 2.5, 'LS'), ('0000002', '螺母', 'M4', '个', 0.3, 'LM'), "
             "('0000003', '扳手', null, '把', 18, 'BS')");
}

w_delivery_note *open(Shop &shop)
{
    shop.chooseFunction(function);
    return TestFrame::open()->dockAs(function, std::make_unique<w_delivery_note>());
}

void fill(w_delivery_note &window, const QString &customer, int lines)
{
    window.ue_rowappend();
    window.dw_main->setItem(1, "kh_mc", customer);
    RowStore &grid = *window.dw_detail;
    for (int row = 1; row <= lines; ++row) {
        // Lines that the grid already has are used before another is inserted.
        if (row > grid.rowCount())
            window.ue_insert();
        grid.setItem(row, "cp_mc", QString("产品%1").arg(row));
        grid.setItem(row, "quantity", row);
        // Three lines come to 2 + 4 + 6 = 12.
        grid.setItem(row, "price", 2);
    }
}

QStringList withoutAdded(QStringList texts)
{
    // The match takes the line break before the added line and stops at the next one, so no empty
    // line remains.
    static const QRegularExpression added("\\n新增(客户|货品)：[^\\n]*");
    return texts.replaceInStrings(added, {});
}

} // namespace delivery_notes
