#include "platform/ui/data_view.h"
#include "support/login_test.h"
#include "support/views.h"
#include "tabrel/account_sets/w_zt_edit.h"
#include "tabrel/login/w_database_list.h"
#include "tabrel/startup/boot_settings.h"
#include "tabrel/startup/f_regedit_odbc.h"

using namespace widgets;

namespace {

class AccountSetChoice : public LoginTest
{
protected:
    AccountSetChoice() { context().gs_account = CentralSchema::account; }

    static QString choose(std::function<void(w_database_list &)> action)
    {
        EXPECT_TRUE(connectToCentralSchema());
        return resultAfter<w_database_list>(std::move(action));
    }

    static void goOn(w_database_list &window) { clickButton(&window, "下一步"); }
};

TEST_F(AccountSetChoice, staysOpenUntilASetOfTheAccountIsConnected)
{
    const QString set = central.addAccountSet("总店");
    central.run("insert into user_database_tbl values ('admin', 'xn_missing', '分店', '已停用'),"
                " ('other', 'xn_other', '别人的', '')");
    EXPECT_EQ(choose([&](auto &window) {
                  DataView &list = *window.dw_db;
                  EXPECT_EQ(list.rowCount(), 2);
                  goOn(window);
                  views::click(list, list.findValue("zt_mc", "分店"), "zt_mc");
                  screenshot(&window, "account_sets");
                  goOn(window);
                  EXPECT_EQ(sqlca().database(), central.name());
                  views::doubleClick(list, list.findValue("zt_mc", "总店"), "bz");
              }),
              "Y");
    EXPECT_EQ(dialogs.texts(), (QStringList{"请选择一个账套", "连接数据库失败"}));
    EXPECT_EQ(sqlca().database(), set);
    EXPECT_EQ(context().gs_zt_mc, "总店");
}

TEST_F(AccountSetChoice, copiesEachNewPrintTemplateOnceWhenAsked)
{
    const QString set = central.addAccountSet();
    central.run("update " + set + ".max_report_tbl set max_id = '800'");
    central.run("insert into dwsyntax (reportdw, inter_id) values ('new', '800'), ('new', '801')");
    const auto copiedAfterChoice = [&](const char *addreport) {
        boot::write("addreport", addreport);
        EXPECT_EQ(choose(goOn), "Y");
        return central.value("select group_concat(inter_id) from " + set +
                             ".dwsyntax where reportdw = 'new'");
    };
    EXPECT_EQ(copiedAfterChoice("yes"), Value());
    EXPECT_EQ(copiedAfterChoice("1"), Value("801"));
    EXPECT_EQ(copiedAfterChoice("1"), Value("801"));
    EXPECT_EQ(boot::read("addreport"), "0");

    central.run("alter table " + set + ".dwsyntax drop maker");
    copiedAfterChoice("1");
    EXPECT_EQ(dialogs.texts(), QStringList{"insert report error"});
    EXPECT_EQ(boot::read("addreport"), "1");
}

TEST_F(AccountSetChoice, aFailedCreationLeavesNothingBehindAndCanBeRepeated)
{
    const auto failOnce = [&](w_zt_edit &form, const QString &damage, const QString &repair,
                              const QString &message) {
        central.run(damage);
        clickButton(&form, "确定");
        central.run(repair);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{message});
        EXPECT_EQ(central.value("select count(*) from user_database_tbl"), Value(0));
        EXPECT_TRUE(central.rows("show databases like 'xn" + central.name() + "%'").isEmpty());
        EXPECT_FALSE(windows::find("pub_w_process"));
    };
    // Nothing can be taken back from the list, as after a kill or with the server gone.
    central.run(
        "create trigger kept before delete on user_database_tbl for each row signal sqlstate '45000'");
    EXPECT_EQ(choose([&](auto &window) {
                  inNextModal<w_zt_edit>([&](w_zt_edit &form) {
                      type("新店\nit's new");
                      screenshot(&form, "new_account_set");
                      failOnce(form, "rename table bill_tbl to away", "rename table away to bill_tbl",
                               " create fail");
                      failOnce(form, "insert into trigger_tbl values (-1, '', 'nonsense')",
                               "delete from trigger_tbl where id = -1", "创建存诸过程fail1行");
                      failOnce(form, "insert into trigger_tbl values (-1, '', 'drop table cp_lb_tbl')",
                               "delete from trigger_tbl where id = -1", "import cp_lb_tbl fail");
                      clickButton(&form, "确定");
                  });
                  clickButton(&window, "创建账套");
                  EXPECT_EQ(window.dw_db->text(1, "bz"), "it's new");
                  EXPECT_EQ(window.dw_db->nextHighlighted(), 0);
                  press(Qt::Key_Down);
                  press(Qt::Key_Return);
              }),
              "Y");
    EXPECT_EQ(dialogs.texts(), QStringList{"创建完成"});
    EXPECT_EQ(context().gs_zt_mc, "新店");
    EXPECT_EQ(sqlca().selectRow("select lb_bm from kh_lb_tbl")[0], Value("000"));
}

} // namespace
