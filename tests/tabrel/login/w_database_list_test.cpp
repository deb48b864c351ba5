#include "platform/core/ini.h"
#include "platform/ui/data_view.h"
#include "quillon/frame/set_release.h"
#include "support/commit_cutter.h"
#include "support/login_test.h"
#include "support/views.h"
#include "tabrel/account_sets/set_creation.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/account_sets/w_zt_edit.h"
#include "tabrel/login/w_database_list.h"
#include "tabrel/login/w_pwdmodify_acc.h"
#include "tabrel/startup/boot_settings.h"
#include "tabrel/startup/f_regedit_odbc.h"
#include "tabrel/upgrade/f_autoupdate.h"
#include <QApplication>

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
    const QString dropped = "xn" + central.name() + "_00000001";
    central.run("insert into user_database_tbl values ('admin', 'xn_elsewhere', '分店', '已停用'),"
                " ('admin', ?, '旧店', ''), ('other', 'xn_other', '别人的', '')",
                {dropped});
    EXPECT_EQ(choose([&](auto &window) {
                  DataView &list = *window.dw_db;
                  EXPECT_EQ(list.rowCount(), 3);
                  goOn(window);
                  views::click(list, list.findValue("zt_mc", "分店"), "zt_mc");
                  screenshot(&window, "account_sets");
                  goOn(window);
                  views::click(list, list.findValue("zt_mc", "旧店"), "zt_mc");
                  goOn(window);
                  EXPECT_EQ(sqlca().database(), central.name());
                  views::doubleClick(list, list.findValue("zt_mc", "总店"), "bz");
              }),
              "Y");
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"请选择一个账套",
                           "连接数据库失败\nAccess denied for user '" + central.name() +
                               "'@'localhost' to database 'xn_elsewhere'",
                           "账套“旧店”的数据库 " + dropped +
                               " 不存在，无法进入。\n请系统管理员从备份恢复这个数据库；如果不再使用这个账套，"
                               "请系统管理员把它从账套列表中删除。"}));
    EXPECT_EQ(sqlca().database(), set);
    EXPECT_EQ(context().gs_zt_mc, "总店");
}

// Esc closes the account's password dialog, and Enter back in the list goes on with the highlighted set
// instead of opening the dialog again.
TEST_F(AccountSetChoice, afterThePasswordDialogEnterGoesOnWithTheSet)
{
    const QString set = central.addAccountSet("总店");
    EXPECT_EQ(choose([&](auto &window) {
                  inNextModal<w_pwdmodify_acc>([](w_pwdmodify_acc &dialog) {
                      screenshot(&dialog, "account_password_dialog");
                      press(Qt::Key_Escape);
                      EXPECT_FALSE(dialog.isOpen());
                  });
                  clickButton(&window, "修改账号密码");
                  EXPECT_EQ(windows::find("w_pwdmodify_acc"), nullptr);
                  press(Qt::Key_Return);
              }),
              "Y");
    EXPECT_EQ(sqlca().database(), set);
}

// The templates go into the set that is then worked in, once it is known whole; a set refused at its choice
// gets none, and the flag is spent only when the set worked in holds them.
TEST_F(AccountSetChoice, copiesEachNewPrintTemplateOnceIntoTheSetWorkedIn)
{
    const QString set = central.addAccountSet("总店");
    const QString older = central.addAccountSet("旧店");
    // Of the older release, as far as the sign-in can tell: neither the mark nor the function of earlier
    // builds.
    central.run("drop table " + older + "." + set_release::markTable);
    central.run("delete from " + older + ".pub_t_func where funcname = '单位控制'");
    for (const QString &each : {set, older})
        central.run("update " + each + ".max_report_tbl set max_id = '800'");
    central.run("insert into dwsyntax (reportdw, inter_id) values ('new', '800'), ('new', '801')");
    boot::write("aly_acc", CentralSchema::account);
    boot::write("user", "9999");
    ini::write("reportphset.ini", "app_env", "tips", "0");
    const auto copied = [&](const QString &into) {
        return central.value("select group_concat(inter_id) from " + into +
                             ".dwsyntax where reportdw = 'new'");
    };
    const auto chosen = [](const char *title) {
        return [title] {
            auto *list = qobject_cast<w_database_list *>(QApplication::activeModalWidget());
            ASSERT_TRUE(list);
            views::click(*list->dw_db, list->dw_db->findValue("zt_mc", title), "zt_mc");
            clickButton(list, "下一步");
        };
    };
    const QString refused = olderReleaseMessage("旧店");
    // The older set refused, and then the current one signed in to, with what was told.
    const auto signedInAfterTheOlder = [&](const char *addreport) {
        boot::write("addreport", addreport);
        widgets::destroyWindows();
        EXPECT_TRUE(start({signIn, chosen("旧店"), chosen("总店"), signIn}));
        EXPECT_TRUE(windows::find("w_main2"));
        return dialogs.takeTexts();
    };

    EXPECT_EQ(signedInAfterTheOlder("yes"), QStringList{refused});
    EXPECT_EQ(copied(set), Value());
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        EXPECT_EQ(signedInAfterTheOlder("1"), QStringList{refused});
        EXPECT_EQ(copied(older), Value());
        EXPECT_EQ(copied(set), Value("801"));
        EXPECT_EQ(boot::read("addreport"), "0");
    }

    // Refused and given up on, the older set leaves the flag as it was.
    boot::write("addreport", "1");
    widgets::destroyWindows();
    EXPECT_FALSE(start({signIn, chosen("旧店"), giveUp}));
    EXPECT_EQ(dialogs.takeTexts(), QStringList{refused});
    EXPECT_EQ(copied(older), Value());
    EXPECT_EQ(boot::read("addreport"), "1");

    central.run("create trigger " + set + ".refusal before insert on " + set +
                ".dwsyntax for each row signal sqlstate '45000' set message_text = 'no'");
    central.run("insert into dwsyntax (reportdw, inter_id) values ('new', '802')");
    dialogs.takeTexts();
    EXPECT_EQ(signedInAfterTheOlder("1"), (QStringList{refused, "insert report error"}));
    EXPECT_EQ(boot::read("addreport"), "1");
}

// A name typed and then left by Esc or the title bar's close is asked about, and the question's 取消 keeps
// it; the button 取消 and a form left untouched close at once.
TEST_F(AccountSetChoice, aTypedNameIsAskedAboutBeforeItIsDropped)
{
    const std::pair<const char *, std::function<void(w_zt_edit &)>> leaving[] = {
        {"Esc", [](w_zt_edit &) { press(Qt::Key_Escape); }},
        {"title bar", [](w_zt_edit &form) { form.close(); }},
        {"取消", [](w_zt_edit &form) { clickButton(&form, "取消"); }},
    };
    for (const auto &[road, leave] : leaving) {
        SCOPED_TRACE(road);
        const bool asks = road != std::string("取消");
        choose([&](w_database_list &window) {
            inNextModal<w_zt_edit>([&](w_zt_edit &form) {
                type("新店\n");
                if (asks) {
                    dialogs.answer(dialogs::Answer::Cancel);
                    leave(form);
                    ASSERT_TRUE(form.isOpen());
                    EXPECT_EQ(form.dw_zt->text(1, "zt_mc"), "新店");
                    dialogs.answer(dialogs::Answer::No);
                }
                leave(form);
                EXPECT_TRUE(form.hasClosed());
            });
            clickButton(&window, "创建账套");
            EXPECT_EQ(dialogs.takeTexts(), asks ? QStringList(2, "数据已修改，是否需要保存") : QStringList());
            inNextModal<w_zt_edit>([&](w_zt_edit &form) {
                leave(form);
                EXPECT_TRUE(form.hasClosed());
            });
            clickButton(&window, "创建账套");
            EXPECT_EQ(dialogs.takeTexts(), QStringList());
            window.close();
        });
    }
    EXPECT_EQ(central.value("select count(*) from user_database_tbl"), Value(0));
}

TEST_F(AccountSetChoice, aFailedCreationLeavesNothingBehindAndCanBeRepeated)
{
    // The step is told with the database's words, which name what it refused.
    const auto failOnce = [&](w_zt_edit &form, const QString &damage, const QString &repair,
                              const QString &step, const QString &refused) {
        central.run(damage);
        clickButton(&form, "确定");
        central.run(repair);
        const QStringList told = dialogs.takeTexts();
        ASSERT_EQ(told.size(), 1) << qPrintable(told.join('|'));
        EXPECT_TRUE(told[0].startsWith(step + "\n") && told[0].contains(refused)) << qPrintable(told[0]);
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
                               "创建表bill_tbl失败", "bill_tbl");
                      failOnce(form, "insert into trigger_tbl values (-1, '', 'nonsense')",
                               "delete from trigger_tbl where id = -1", "创建第1个存储过程失败", "nonsense");
                      failOnce(form, "insert into trigger_tbl values (-1, '', 'drop table cp_lb_tbl')",
                               "delete from trigger_tbl where id = -1", "初始化表cp_lb_tbl失败", "cp_lb_tbl");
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

// The answer to the commit that lists a new set is lost. Whether it went through is found out before anything
// is dropped; a listed set has its database, and one found not listed is dropped then, as a refused one is.
TEST_F(AccountSetChoice, aCreationWhoseAnswerIsLostIsListedOnlyWhole)
{
    using Lost = CommitCutter::Lost;
    using Then = CommitCutter::Then;
    const QString lostAnswer = DbError::unansweredText("创建");
    const QString notFinished = "上次的创建没有完成，可以再次创建。";
    const QString copyFailed = "保存初始数据失败";
    const char *copy = "where lb_bm = '000'";
    const struct {
        Lost lost;
        Then then;
        QStringList told;
        bool listed;
        int abandoned;
        const char *nextStep = "确定"; // where the server could not be asked at once
        // Of the step whose commit is cut: the registration, or the copy of the first rows before it.
        const char *step = "user_database_tbl values";
    } cases[] = {
        {Lost::Answer, Then::ServerAnswers, {"创建完成"}, true, 0},
        {Lost::Request,
         Then::ServerAnswers,
         {"创建用户数据库表失败\n提交时与数据库的连接中断，没有创建，可以再次创建。"},
         false,
         0},
        {Lost::Answer, Then::ServerAway, {lostAnswer, "上次的创建已经完成。"}, true, 0},
        // The second 确定 goes on, and makes another set.
        {Lost::Request,
         Then::ServerAway,
         {lostAnswer, "上次的创建没有完成，可以再次创建。", "创建完成"},
         true,
         0},
        // 取消 finds out, and closes the window, which then shows nothing.
        {Lost::Request,
         Then::ServerAway,
         {lostAnswer, "上次的创建没有完成，可以再次创建。"},
         false,
         0,
         "取消"},
        // Whatever became of the copy, the set is not listed: what was made goes, and the creation is told
        // as not finished.
        {Lost::Answer, Then::ServerAnswers, {"创建完成"}, true, 0, "确定", copy},
        {Lost::Request,
         Then::ServerAnswers,
         {copyFailed + "\n提交时与数据库的连接中断，没有创建，可以再次创建。"},
         false,
         0,
         "确定",
         copy},
        {Lost::Answer,
         Then::ServerAway,
         {copyFailed + "\n" + lostAnswer, notFinished},
         false,
         0,
         "取消",
         copy},
        {Lost::Request,
         Then::ServerAway,
         {copyFailed + "\n" + lostAnswer, notFinished},
         false,
         0,
         "取消",
         copy},
        {Lost::Answer,
         Then::ServerAway,
         {copyFailed + "\n" + lostAnswer, notFinished, "创建完成"},
         true,
         0,
         "确定",
         copy},
    };
    CommitCutter network;
    network.routeProgram();
    const auto setDatabases = [&] {
        QStringList names;
        for (const ValueList &row : central.rows("show databases like 'xn" + central.name() + "\\_%'"))
            names << row[0].toText();
        return names;
    };
    for (const auto &[lost, then, told, listed, abandoned, nextStep, step] : cases) {
        SCOPED_TRACE(told.join('|').toStdString());
        choose([&](w_database_list &window) {
            inNextModal<w_zt_edit>([&](w_zt_edit &form) {
                type("新店");
                network.cutSaveOf(step, lost, then);
                clickButton(&form, "确定");
                if (then == Then::ServerAway)
                    clickButton(&form, nextStep);
                if (listed)
                    EXPECT_TRUE(waitUntil([&] { return form.hasClosed(); }));
                else if (form.isOpen())
                    clickButton(&form, "取消");
                EXPECT_EQ(sqlca().database(), central.name()) << "the set choice works in the central schema";
            });
            clickButton(&window, "创建账套");
            EXPECT_EQ(window.dw_db->rowCount(), listed ? 1 : 0);
            window.close();
        });
        EXPECT_EQ(dialogs.takeTexts(), told);
        const QList<ValueList> rows = central.rows("select database_name from user_database_tbl");
        ASSERT_EQ(rows.size(), listed ? 1 : 0);
        EXPECT_EQ(setDatabases().size(), rows.size() + abandoned);

        ASSERT_TRUE(connectToCentralSchema());
        SetCreation cleaning;
        EXPECT_FALSE(cleaning.removeAbandonedSets());
        EXPECT_EQ(cleaning.removedSets().size(), abandoned);
        for (const ValueList &row : rows) {
            EXPECT_EQ(setDatabases(), QStringList{row[0].toText()});
            EXPECT_TRUE(connectToDatabase(row[0].toText()));
            EXPECT_EQ(sqlca().selectRow("select lb_bm from kh_lb_tbl")[0], Value("000"));
            central.run("drop database " + row[0].toText());
        }
        central.run("delete from user_database_tbl");
    }
}

} // namespace
