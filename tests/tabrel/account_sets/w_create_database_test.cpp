/*
 * Creates accounts with their databases through the creation window on a real server, and checks
 * what is left when a creation succeeds, fails or is cut off. AccountCreation starts from a
 * central schema with one set, to which the program is connected. CutOffCreation does the same on
 * a server of its own, because it counts every database there that a run leaves. Both arm an
 * action for the modal window before they open it and compare the dialogs' texts afterwards.
 * Several tests end by checking that the program is back in the set it signed in to.
 */
#include "platform/ui/data_view.h"
#include "support/commit_cutter.h"
#include "support/login_test.h"
#include "support/private_server.h"
#include "support/views.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/account_sets/w_create_database.h"
#include "tabrel/install/installation.h"
#include "tabrel/startup/connection_return.h"
#include "tabrel/startup/f_regedit_odbc.h"

using namespace widgets;

namespace {

// Asked when the window closes with an account in the form that has not been created.
const QString notCreated = "输入的账号还没有创建，关闭后不再保留。是否关闭?";

// Starts each test signed in to a set in a central schema of its own. m_signedIn keeps that set's
// name, so that a test can check that the connection has come back to it.
class AccountCreation : public LoginTest
{
protected:
    AccountCreation()
    {
        context().gs_account = CentralSchema::account;
        m_signedIn = central.addAccountSet();
        EXPECT_TRUE(connectToDatabase(m_signedIn));
    }

    // The action is armed first, because opening the modal window returns only once it has closed.
    static void inWindow(std::function<void(w_create_database &)> action)
    {
        inNextModal<w_create_database>(std::move(action));
        windows::open("w_create_database");
    }

    static void typeForm(w_create_database &window, const QString &name, const QString &first,
                         const QString &second)
    {
        // The click puts the keyboard in the name's field; the tabs then lead to the two password
        // fields.
        views::click(*window.dw_account, 1, "zt_mc");
        type(name + "\t" + first + "\t" + second);
    }

    QString m_signedIn;
};

// An account that was not created is asked about as the window closes, and dropped.
void createInWindow(ScriptedDialogs &dialogs, const QString &password)
{
    // Capturing by reference is possible because the window opens and closes before this function
    // returns.
    inNextModal<w_create_database>([&](w_create_database &window) {
        views::click(*window.dw_account, 1, "zt_mc");
        type("总店\t" + password + "\t" + password);
        clickButton(&window, "创建数据库");
        // The form is empty after a success. A name still in it means that nothing was created and
        // that closing will ask, so an answer is given only then.
        if (!window.dw_account->text(1, "zt_mc").isEmpty())
            dialogs.answer(dialogs::Answer::Ok);
        window.close();
    });
    windows::open("w_create_database");
}

// An installation on a server of its own, for runs that are cut off.
class CutOffCreation : public testing::Test
{
protected:
    CutOffCreation()
    {
        resetContext();
        context().gs_account = CentralSchema::account;
        m_signedIn = central.addAccountSet();
        EXPECT_TRUE(connectToDatabase(m_signedIn));
    }
    ~CutOffCreation() override
    {
        // Done in the destructor's body, while the members, and with them the server and the
        // central schema, still exist.
        widgets::destroyWindows();
        resetContext();
    }

    // Sorted, so that the list can be compared with one that a test has put together. "like
    // binary" tells capitals from small letters.
    QStringList setDatabases()
    {
        QStringList names;
        for (const ValueList &row : central.rows("select schema_name from information_schema.schemata"
                                                 " where schema_name like binary ?",
                                                 {"XN" + central.name() + "%"}))
            names << row[0].toText();
        names.sort();
        return names;
    }

    TempProgramFolder folder;
    // The server stands before the central schema, which is made from its options. Members are
    // destroyed in reverse order, so the schema goes while the server still runs.
    PrivateServer server;
    CentralSchema central{server.options()};
    ScriptedDialogs dialogs;
    ScriptedDesktop desktop;
    QString m_signedIn;
};

TEST_F(CutOffCreation, theNextCreationDropsWhatItLeftAndNothingElse)
{
    const QString name = "XN" + central.name() + "_0000000";
    // Three databases that must survive, each for another reason: one made by a bare "create
    // database", one that has its entry in user_database_tbl, and one whose name is locked as if
    // another program were still making it.
    const QString plain = name + "1", listed = name + "2", inTheMaking = name + "3";
    central.run("create database " + plain);
    ASSERT_TRUE(set_templates::createDatabase(central.db(), listed) &&
                set_templates::createDatabase(central.db(), inTheMaking));
    central.run("insert into user_database_tbl (user_no, database_name) values (?, ?)",
                {CentralSchema::account, listed});
    Transaction elsewhere;
    ASSERT_TRUE(elsewhere.connect(server.options()));
    // A lock of this kind belongs to its connection and ends with it, so `elsewhere` has to live
    // until the end of the test. Waiting 0 seconds, the server answers 1 only if the lock was
    // free.
    ASSERT_EQ(elsewhere.selectRow("select get_lock(?, 0)", {inTheMaking})[0], Value(1));

    // Someone holds a template table while the run copies it, longer than the program waits.
    ASSERT_TRUE((Setting{"database", "timeout"}.set("2")));
    Transaction locker;
    // The lock needs a connection of its own: the program has to run into it, and it must hold
    // until "unlock tables".
    ASSERT_TRUE(locker.connect(server.options()) &&
                locker.executeImmediate("lock tables " + central.name() + ".cp_tbl write"));
    createInWindow(dialogs, "k9-pass");
    // The second creation has to read the same template.
    ASSERT_TRUE(locker.executeImmediate("unlock tables"));
    const QStringList left = setDatabases();
    // The three from above and the one that the cut-off run left.
    ASSERT_EQ(left.size(), 4) << left.join(' ').toStdString();
    // Whatever is none of the three is the half-made one. Should there be none, the name is empty
    // and the next check fails.
    const QString halfMade =
        (QSet(left.begin(), left.end()) - QSet{plain, listed, inTheMaking}).values().value(0);
    // The comment on the database marks it as unfinished, and no account lists it. The next run
    // can know it by these two.
    EXPECT_EQ(central.value("select schema_comment from information_schema.schemata where schema_name = ?",
                            {halfMade}),
              Value(set_templates::unfinishedMark));
    EXPECT_EQ(central.value("select count(*) from user_database_tbl where database_name = ?", {halfMade}),
              Value(0));

    // The step's words, and the cause: the server did not answer in time.
    const QStringList cutOff = dialogs.takeTexts();
    // The failure, then the question as the window closes.
    ASSERT_EQ(cutOff.size(), 2) << cutOff.join('|').toStdString();
    EXPECT_EQ(cutOff[1], notCreated);
    EXPECT_TRUE(cutOff[0].startsWith("创建表")) << cutOff[0].toStdString();
    EXPECT_TRUE(cutOff[0].contains("失败\n")) << cutOff[0].toStdString();
    EXPECT_TRUE(cutOff[0].endsWith(DbError::lostServerText)) << cutOff[0].toStdString();
    ASSERT_TRUE(connectToDatabase(m_signedIn)); // as the user signs in again
    createInWindow(dialogs, "k9-pass");
    const QStringList told = dialogs.takeTexts();
    // No question this time, since the account was created; the removal is told before the
    // success.
    ASSERT_EQ(told.size(), 2) << told.join('|').toStdString();
    EXPECT_EQ(told[0], "已删除以前没有建成的账套数据库：\n" + halfMade);
    EXPECT_TRUE(told[1].startsWith("创建完成")) << told[1].toStdString();
    const QString made =
        central
            .value("select database_name from user_database_tbl where user_no <> ?", {CentralSchema::account})
            .toText();
    // The half-made database is missing from the list, and the new one has joined the three.
    QStringList kept{plain, listed, inTheMaking, made};
    kept.sort();
    EXPECT_EQ(setDatabases(), kept);
    // A finished set no longer has the mark, so a later creation will not take it for a leftover.
    EXPECT_EQ(
        central.value("select schema_comment from information_schema.schemata where schema_name = ?", {made}),
        Value(""));
}

// The commit of the copy of the first rows loses its answer, and the server cannot be asked at once. Whatever
// became of it, nothing is made: the next action finds out, takes the set's database back and says so, and
// a second 创建数据库 goes on to make one account.
TEST_F(AccountCreation, aCopyWhoseAnswerIsLostEndsInOneAccountOrNone)
{
    CommitCutter network;
    network.routeProgram();
    // Connected anew, so that the program's connection runs through the cutter.
    ASSERT_TRUE(connectToDatabase(m_signedIn));
    const auto names = [&](const QString &sql, const ValueList &values = {}) {
        QSet<QString> found;
        for (const ValueList &row : central.rows(sql, values))
            found << row[0].toText();
        return found;
    };
    // Of this installation's accounts, and not of other tests on the server.
    const auto accountDatabases = [&] {
        // The backslash makes the underscore a plain character: for a schema t1 the pattern finds
        // XNt1_5 but not XNt10_5.
        return names("select schema_name from information_schema.schemata where schema_name like binary ?",
                     {"XN" + central.name() + "\\_%"});
    };
    // Taken before the first round. What a round has made is the difference from these.
    const QSet<QString> databases = accountDatabases(), accounts = names("select user_no from user_tbl");
    // With the answer lost the server has stored the rows, with the request lost it has not. The
    // program cannot tell the two apart at once, so both must end alike, whether the user closes
    // the window or tries again.
    for (const auto lost : {CommitCutter::Lost::Answer, CommitCutter::Lost::Request}) {
        for (const QString next : {"关闭", "创建数据库"}) {
            SCOPED_TRACE(qPrintable(
                QString(lost == CommitCutter::Lost::Answer ? "answer lost, " : "commit lost, ") + next));
            inWindow([&](w_create_database &window) {
                typeForm(window, "总店", "k9-pass", "k9-pass");
                // Set after the form is filled and just before the click, so that the cut meets
                // the save of the first rows, which the text picks out.
                network.cutSaveOf("where lb_bm = '000'", lost, CommitCutter::Then::ServerAway);
                clickButton(&window, "创建数据库");
                const QStringList cut = dialogs.takeTexts();
                ASSERT_EQ(cut.size(), 1);
                EXPECT_TRUE(cut[0].startsWith("保存初始数据失败\n" + DbError::unansweredText("创建")))
                    << qPrintable(cut[0]);
                if (next == "创建数据库")
                    clickButton(&window, "创建数据库");
                else
                    dialogs.answer(dialogs::Answer::Ok);
                window.close();
            });
            const QStringList told = dialogs.takeTexts();
            ASSERT_FALSE(told.isEmpty());
            // Comes first in all four rounds, as the lost commit is cleared up before the next
            // action does its work.
            EXPECT_EQ(told[0], "上次的创建没有完成，可以再次创建。");
            const QSet<QString> madeAccounts = names("select user_no from user_tbl") - accounts;
            const QSet<QString> madeDatabases = accountDatabases() - databases;
            // A second creation makes exactly one account, and closing makes none, even if the
            // lost commit was stored.
            const int made = next == "创建数据库" ? 1 : 0;
            ASSERT_EQ(told.size(), 2);
            if (!made) {
                EXPECT_EQ(told[1], notCreated);
            }
            EXPECT_EQ(madeAccounts.size(), made);
            EXPECT_EQ(madeDatabases.size(), made);
            for (const QString &account : madeAccounts) {
                // The set is named after its account: "XN" and the account's number.
                EXPECT_EQ(madeDatabases, QSet<QString>{"XN" + account});
                EXPECT_EQ(
                    central.value("select count(*) from user_database_tbl where user_no = ?", {account}),
                    Value(1));
                // Takes away what the round made, so that the next one starts from the same
                // accounts and databases.
                central.run("delete from user_database_tbl where user_no = ?", {account});
                central.run("delete from user_tbl where user_no = ?", {account});
            }
            for (const QString &database : madeDatabases)
                central.run("drop database " + database);
        }
    }
    EXPECT_EQ(sqlca().database(), m_signedIn);
}

TEST_F(AccountCreation, makesAnAccountThatCanSignInWithASetForItsOperator)
{
    inWindow([&](w_create_database &window) {
        EXPECT_EQ(window.dw_tbl->rowCount(), set_templates::tables().size());
        EXPECT_EQ(window.dw_data->rowCount(), set_templates::copiedTables().size());
        screenshot(&window, "create_database");
        // Five clicks bring five messages: no name, a name of blanks only, no password, two
        // passwords that differ, and success. U+3000 is the wide space of Chinese text, and it
        // counts as a blank.
        clickButton(&window, "创建数据库");
        typeForm(window, "\u3000 ", "", "");
        clickButton(&window, "创建数据库");
        typeForm(window, " 总店\u3000", "", "");
        clickButton(&window, "创建数据库");
        // The form itself shows the name without the blanks around it.
        EXPECT_EQ(window.dw_account->text(1, "zt_mc"), "总店");
        typeForm(window, "总店", "k9-pass", "k9-pas");
        clickButton(&window, "创建数据库");
        typeForm(window, "总店", "k9-pass", "k9-pass");
        clickButton(&window, "创建数据库");
        window.close();
    });
    const auto rows =
        central.rows("select user_no, database_name, zt_mc from user_database_tbl where user_no <> 'admin'");
    // The program chooses the account's number, so the test reads it from the table and builds the
    // expected texts from it.
    ASSERT_EQ(rows.size(), 1);
    const QString account = rows[0][0].toText(), set = rows[0][1].toText();
    EXPECT_EQ(set, "XN" + account);
    EXPECT_EQ(rows[0][2], Value("总店"));
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"请输入账套名称", "请输入账套名称", "请输入新账号的密码", "两次输入的密码不一致",
                           "创建完成\n在线账号：" + account + "\n账套数据库：" + set}));
    // The table holds the password in its stored form and not as typed.
    EXPECT_EQ(central.value("select pwd from user_tbl where user_no = ?", {account}),
              Value(installation::storedAccountPassword("k9-pass").value()));
    EXPECT_EQ(sqlca().database(), m_signedIn);

    // A connection of its own, with the options that the program uses, shows that the new set can
    // be opened while sqlca() stays where it was.
    Transaction asProgram;
    ASSERT_TRUE(asProgram.connect(installation::connectOptions(set)));
    EXPECT_EQ(asProgram.selectRow("select roleid from bas_operators where code_operator = '9999'")[0],
              Value("0000"));
    EXPECT_EQ(asProgram.selectRow("select count(*) from pub_t_func where funcname = '单位控制'")[0],
              Value(1));
    // The new set is a database of its own beside the central schema, so the test drops it itself.
    central.run("drop database " + set);
}

TEST_F(AccountCreation, aBrokenTriggerLeavesNothingBehind)
{
    // The server refuses this statement, so the creation fails at a late step, when there is
    // already something to clear away.
    central.run("insert into trigger_tbl values (-1, 'bill_tbl', 'create trigger nonsense')");
    inWindow([&](w_create_database &window) {
        typeForm(window, "总店", "k9-pass", "k9-pass");
        clickButton(&window, "创建数据库");
        // Cancel keeps the window open and the form filled. Only the second question, answered
        // with Ok, lets it close.
        dialogs.answer(dialogs::Answer::Cancel);
        press(Qt::Key_Escape);
        ASSERT_TRUE(window.isOpen());
        EXPECT_EQ(window.dw_account->text(1, "zt_mc"), "总店");
        dialogs.answer(dialogs::Answer::Ok);
        window.close();
    });
    // One failure and two questions.
    ASSERT_EQ(dialogs.texts().size(), 3);
    EXPECT_TRUE(dialogs.texts()[0].startsWith("创建第1个存储过程失败\n")) << qPrintable(dialogs.texts()[0]);
    EXPECT_EQ(dialogs.texts().mid(1), (QStringList{notCreated, notCreated}));
    // The single account and the single entry are those that the fixture started with.
    EXPECT_EQ(central.value("select count(*) from user_tbl"), Value(1));
    EXPECT_EQ(central.value("select count(*) from user_database_tbl"), Value(1));
    // group_concat over no rows gives null, so this says that no database but the signed-in one is
    // left.
    EXPECT_EQ(central.value("select group_concat(schema_name) from information_schema.schemata"
                            " where schema_name like ? and schema_name <> ?",
                            {"XN" + central.name() + "%", m_signedIn}),
              Value());
    EXPECT_EQ(sqlca().database(), m_signedIn);
    // The progress window must not outlive the failure.
    EXPECT_FALSE(windows::find("pub_w_process"));
}

// A move to another database is undone however the work ends, and a commit made there whose answer was lost
// is found out there all the same.
TEST_F(AccountCreation, theConnectionGoesBackAfterAnExceptionAndALostCommitIsFoundOutWhereItWasMade)
{
    const QString other = central.addAccountSet();
    CommitCutter network;
    try {
        // Its destructor takes the connection back. It runs as the exception leaves the block,
        // before the handler is entered.
        const ConnectionReturn back;
        ASSERT_TRUE(connectToDatabase(other));
        network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
        ASSERT_TRUE(sqlca().execute("insert into contacts_tbl (kh_bm) values ('K1')"));
        // Only the third outcome passes: the commit that got no answer.
        ASSERT_TRUE(sqlca().commit().match([] { return false; }, [] { return false; }, [] { return true; }));
        throw std::runtime_error("a step that fails");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(sqlca().database(), m_signedIn);
    const QList<Transaction *> lost = Transaction::withLostCommit();
    ASSERT_EQ(lost.size(), 1);
    // The open question has moved to a connection object of its own, so sqlca() can go back
    // without losing it.
    EXPECT_NE(lost[0], &sqlca());
    // Only the answer was cut off, so the server has the row. Asking again finds this out in the
    // database where the commit was made.
    EXPECT_EQ(lost[0]->settleLostCommit(), Transaction::Settled::Stored);
    EXPECT_TRUE(Transaction::withLostCommit().isEmpty());
    EXPECT_EQ(central.value("select count(*) from " + other + ".contacts_tbl"), Value(1));
    EXPECT_EQ(sqlca().database(), m_signedIn);
}

TEST_F(AccountCreation, theSingleStepsWorkInTheDatabaseThatIsConnected)
{
    const qsizetype tables = set_templates::tables().size();
    central.run("insert into trigger_tbl values (-1, 'bill_tbl', 'create trigger nonsense')");
    inWindow([&](w_create_database &window) {
        // The signed-in set has these tables already, so each copy fails and there is one message
        // for each table.
        clickButton(&window, "复制表");
        EXPECT_EQ(dialogs.takeTexts(), QStringList(tables, "fail"));
        clickButton(&window, "创建触发器");
        const QStringList told = dialogs.takeTexts();
        // value(0) gives an empty text when there is no message, so the check fails instead of
        // reading past the end.
        EXPECT_EQ(told.value(0), "fail1行");
        EXPECT_FALSE(told.contains("sucess")) << "a failed row is no success";
        window.close();
    });

    // A database without tables, where the same steps can succeed.
    const QString empty = "xn" + central.name() + "_00000001";
    central.run("create database " + empty + " " + set_templates::characterSet);
    ASSERT_TRUE(connectToDatabase(empty));
    // Without the broken trigger all the others can be made, and one message covers them together.
    central.run("delete from trigger_tbl where id = -1");
    inWindow([&](w_create_database &window) {
        clickButton(&window, "复制表");
        // The texts are compared as the program spells them.
        EXPECT_EQ(dialogs.takeTexts(), QStringList(tables, "sucess"));
        clickButton(&window, "创建触发器");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"sucess"});
        clickButton(&window, "产生用户");
        EXPECT_TRUE(dialogs.takeTexts().first().startsWith(central.name() + "_"));
        window.close();
    });
    // Each table is made like its own template.
    EXPECT_EQ(sqlca().selectRow("select count(*) from information_schema.columns where table_schema = ?"
                                " and table_name = 'cp_tbl' and column_name = 'cp_mc'",
                                {empty})[0],
              Value(1));
}

} // namespace
