/*
 * Fills a modal window whose button writes the tables of catalogue_files::catalogue() one by one
 * into the folder context().gs_path and reports the result of each. The tree is loaded when the
 * window opens. Choosing a third-level node stores its number in row 1 of the hidden dw_dele, and
 * resetLayout reads it from there as the key for its delete.
 */
#include "tabrel/account_sets/w_bill_export.h"

#include "context/context.h"
#include "platform/core/colors.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/trees/ou_tvdw.h"
#include "tabrel/account_sets/catalogue_files.h"

REGISTER_WINDOW(w_bill_export);

namespace {

constexpr ColorCode blue = colors::rgb(0, 0, 255);
constexpr ColorCode red = colors::rgb(255, 0, 0);

} // namespace

w_bill_export::w_bill_export() : Window(Kind::Modal)
{
    setWindowTitle("模板新增与更新");
    setOuterSize(2949, 2096);

    auto *gb_2 = units::make<GroupBox>({1298, 676, 1586, 720}, this, "更新\\恢复原始格式");
    auto *st_3 =
        units::make<Label>({1344, 1084, 1358, 48}, this, "<< 要更新模板请先从左边列表中选择一种票据模板");
    st_3->setTextColor(blue);
    auto *st_2 =
        units::make<Label>({1344, 928, 1394, 112}, this,
                           "当旧模板与新模析格式不相同时使用此功能！使用前请先关闭该票据的填写窗口。");
    st_2->setTextColor(red);
    cb_2 = units::make<Button>({1911, 1188, 457, 112}, this, "更新模板");
    cb_2->onClicked.replace([this] { resetLayout(); });
    // The reset is there for a support call; a user who chooses a document kind starts nothing.
    for (QWidget *control : {static_cast<QWidget *>(gb_2), static_cast<QWidget *>(st_3),
                             static_cast<QWidget *>(st_2), static_cast<QWidget *>(cb_2)})
        control->hide();

    tv_1 = new ou_tvdw(this);
    tv_1->ib_nameaddid = false;
    units::place(tv_1, 9, 12, 1262, 1876);
    // The number starts at the third character of the node's data: "ab15" would store 15. Text
    // that is no number becomes 0, which resetLayout refuses. A node of another level leaves the
    // stored number as it was.
    tv_1->onSelectionChanged.extend([this](int, int newHandle) {
        if (tv_1->level(newHandle) != 3)
            return;
        const QString data = tv_1->item(newHandle)->data;
        dw_dele->setItem(1, "bill_xh", data.mid(2).toLongLong());
    });

    dw_dele = units::make<DataView>({0, 0, 0, 0}, this, "d_delete_bill");
    dw_dele->hide();
    // The selection handler and resetLayout both address row 1, so the row must exist before a
    // node is chosen.
    dw_dele->insertRow();

    st_1 = units::make<Label>({1285, 1452, 1646, 76}, this);
    st_1->setTextColor(blue);
    cb_1 = units::make<Button>({1838, 488, 494, 112}, this, "导出菜单");
    cb_1->onClicked.replace([this] { exportCatalogue(); });
    cb_1->setFocus();
}

void w_bill_export::opened()
{
    wf_createtv();
}

void w_bill_export::wf_createtv()
{
    // Emptied first, so that another call does not put a second root beside the first.
    tv_1->deleteAll();
    tv_1->of_insertroot("票据模块");
    tv_1->of_setrmenu(false, 1, false);
    // A negative result means failure; it is only reported, and the window stays open.
    if (tv_1->of_setdatasource("d_function_tv1", "funcid", "funcname", "upid", "endflag", "levelid",
                               "selpicidx", {context().gs_roleid, "1", "%"}) < 0)
        dialogs::message("错误", "设置TreeView数据错误", dialogs::Icon::Stop);
}

void w_bill_export::exportCatalogue()
{
    st_1->setText("正在导出模板，请等待...");
    for (const catalogue_files::TextTable &table : catalogue_files::catalogue()) {
        // An empty text means that the file was written. A failed table does not stop the loop, so
        // the closing message says that the run is over, not that every file was written.
        const QString problem = catalogue_files::write(sqlca(), table, context().gs_path + '/' + table.file);
        if (problem.isEmpty())
            dialogs::message("提示!", "导出文件" + table.table + "成功");
        else
            dialogs::message("提示!", "导出文件" + table.table + "失败\n" + problem);
    }
    dialogs::message("提示", "完成");
    st_1->setText({});
}

void w_bill_export::resetLayout()
{
    const Value bill_xh = dw_dele->item(1, "bill_xh");
    if (bill_xh.isNull() || bill_xh.toInteger() < 1) {
        dialogs::message("提示", "请先选择一种票据！");
        return;
    }
    if (dialogs::message("提示", "该票据原先设置好的格式将被删除，是否继续？", dialogs::Icon::Question,
                         dialogs::Buttons::YesNo) != dialogs::Answer::Yes)
        return;
    sqlca().describeWrite("删除");
    if (!sqlca().execute("delete from columnset_tbl where bill_xh = ?", {bill_xh.toInteger()})) {
        // The error is copied before the rollback uses the same connection, and the rollback comes
        // before the message, so that the transaction does not stay open while the user reads.
        const DbError error = sqlca().error();
        sqlca().rollback();
        dialogs::message("提示", "该票据原先的格式删除失败！" +
                                     (error.isHeldByAnother() ? '\n' + error.text : QString()));
        return;
    }
    if (!unanswered_commit::tell(sqlca().commit(), sqlca(), "该票据原先的格式已被删除！",
                                 "该票据原先的格式删除失败！"))
        sqlca().rollback();
}

#include "moc_w_bill_export.cpp"
