/*
 * Runs the program's start from the first login to the main window or the classic frame, with
 * scripted steps standing in for the user at each login in turn. Around that it changes the
 * central schema or an account set through connections of its own, then checks which windows
 * opened, what the dialogs said and what the database holds afterwards. Further tests cover taking
 * options out of the arguments, the upgrade routine, failed connections and the title of untitled
 * windows, the last in a separate process on a virtual display.
 */
#include "platform/core/settings.h"
#include "quillon/frame/set_release.h"
#include "quillon/frame/u_cst_toolbarstrip.h"
#include "support/delivery_notes.h"
#include "support/login_test.h"
#include "support/scripted_printer.h"
#include "support/shop_test.h"
#include "support/side_program.h"
#include "support/toolbar.h"
#include "support/views.h"
#include "tabrel/account_sets/f_generate_user.h"
#include "tabrel/login/w_logon.h"
#include "tabrel/login/w_testuser_longin.h"
#include "tabrel/main_window/w_main2.h"
#include "tabrel/startup/boot_settings.h"
#include "tabrel/startup/start_options.h"
#include "tabrel/startup/tabrel.h"

#include <QElapsedTimer>

#include <iostream>

using namespace widgets;

namespace {

class StartUp : public LoginTest
{
protected:
    // The account and the operator are stored before a start, so the steps need not name them.
    StartUp()
    {
        boot::write("aly_acc", "admin");
        boot::write("user", "9999");
    }
};

// Gives up at the first, the second and the third step in turn; after each, start() must return
// false.
TEST_F(StartUp, aRefusalInAnyLoginOpensNothingFurther)
{
    central.addAccountSet();
    EXPECT_FALSE(start({giveUp}));
    EXPECT_EQ(boot::read("login"), "yes");
    // Checked before any later attempt gets further: the first refusal has left this file without
    // content.
    EXPECT_EQ(paths::readFile(folder.path("reportphset.ini")), QByteArray());
    EXPECT_FALSE(start({signIn, giveUp}));
    EXPECT_FALSE(start({signIn, goOn, giveUp}));
    EXPECT_TRUE(windows::all().isEmpty());
}

TEST_F(StartUp, operator9999IsTheAdministratorWhateverItsRowSays)
{
    // The row gets role 4, yet the context must end up with 0000.
    central.run("update " + central.addAccountSet() + ".bas_operators set roleid = '4'");
    ini::write("reportphset.ini", "app_env", "tips", "0");
    // A value already stored under fsrpt has to reach the context unchanged.
    ini::write("reportphset.ini", "app_env", "fsrpt", "kept");
    const ScriptedPrinter printer;
    boot::write("printer_defalut", "仓库的旧打印机");
    EXPECT_TRUE(start({signIn, goOn, signIn}));
    EXPECT_TRUE(windows::find("w_main2"));
    EXPECT_EQ(context().gs_roleid, "0000");
    EXPECT_EQ(context().gs_fsrpt, "kept");
    EXPECT_EQ(printers::current(), "仓库的旧打印机") << "the settings' printer, even one that has gone";
}

// A current set is said to be current at once: no question of backing it up and upgrading it comes first.
TEST_F(StartUp, theUpgradeOptionOnACurrentSetSaysSoWithoutAsking)
{
    const QString set = central.addAccountSet("总店");
    ini::write("reportphset.ini", "app_env", "tips", "0");
    EXPECT_TRUE(start({signIn, goOn, signIn}, true));
    // Comparing the whole list also rules out a question before or after this message.
    EXPECT_EQ(dialogs.texts(), QStringList{"账套已是本版本的，无需升级"});
    EXPECT_TRUE(windows::find("w_main2"));
    EXPECT_FALSE(windows::find("pub_w_process"));
}

// Codes typed or imported before every road folded them are folded at the sign-in, so that the picker finds
// them by what the clerk types.
TEST_F(StartUp, memoryCodesStoredUnfoldedAreFoldedAtTheSignIn)
{
    ConnectOptions options = testServerOptions();
    options.database = central.addAccountSet("总店");
    TestConnection shop(options);
    // Each row is a case: hyphen, space and accent go and letters become capitals (li-1 é gives
    // LI1E), full-width letters become plain ones, a folded code stays, and null stays null. K1
    // and K5 differ only in case and end up with the same code.
    shop.run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('K1', '李一', 'li-1 é'), "
             "('K2', '艾比', 'ＡＢ'), ('K3', '华东', 'HD'), ('K4', '无码', null), ('K5', '李二', 'Li-1 é')");
    shop.run("insert into fz_tbl (fz_column, fz_value, memory_code) values ('unit', '箱', 'x')");
    ini::write("reportphset.ini", "app_env", "tips", "0");
    ASSERT_TRUE(start({signIn, goOn, signIn}));
    // Without ifnull, concat would give null for K4 and group_concat would drop the row unnoticed.
    EXPECT_EQ(shop.value("select group_concat(concat(kh_bm, ':', ifnull(memory_code, '-')) order by kh_bm)"
                         " from contacts_tbl where kh_bm like 'K_'"),
              "K1:LI1E,K2:AB,K3:HD,K4:-,K5:LI1E");
    EXPECT_EQ(shop.value("select memory_code from fz_tbl where fz_column = 'unit' and fz_value = '箱'"), "X");
}

// A set restored from a backup made before a release added a table to every set gets that table at the
// sign-in, so that its notes save. Where the program's database user may not create it, the sign-in says
// so and goes back to the choice of set; a set that lacks nothing is still opened for that user.
TEST_F(StartUp, aSetThatLacksATableOfALaterReleaseGetsItAtTheSignIn)
{
    ConnectOptions options = testServerOptions();
    options.database = central.addAccountSet("总店");
    TestConnection shop(options);
    delivery_notes::addMasterData(shop);
    shop.run("drop table commit_token");
    ini::write("reportphset.ini", "app_env", "tips", "0");
    // The word passed in is both the SQL verb and the choice between "to" and "from".
    const auto createRight = [&](const QString &change) {
        central.run(change + " create on `" + accountSetPattern() + "`.* " +
                    (change == "grant" ? "to " : "from ") + central.name() + "@localhost");
    };
    const auto hasTheTable = [&] {
        return shop.value("select count(*) from information_schema.tables where table_schema = database()"
                          " and table_name = 'commit_token'") == Value(1);
    };

    createRight("revoke");
    // The third step runs only once the refusal has brought the choice of set back, and it gives
    // up there to end the start.
    EXPECT_FALSE(start({signIn, goOn, [] {
                            EXPECT_TRUE(windows::find("w_database_list"));
                            giveUp();
                        }}));
    const QStringList refused = dialogs.takeTexts();
    EXPECT_EQ(refused.size(), 1);
    EXPECT_THAT(refused.value(0).toStdString(),
                testing::AllOf(
                    testing::StartsWith("账套“总店”缺少本版本的表 commit_token，无法补建，不能在其中工作："),
                    testing::HasSubstr("CREATE"), testing::HasSubstr("scripts/run --install")));
    EXPECT_FALSE(windows::find("w_main2"));
    EXPECT_FALSE(hasTheTable());

    // Columns that this release widened are widened with what they hold, and none is narrowed or retyped.
    shop.run(
        "insert into bill_tbl (bill_no, bill_date, kh_mc, je, bz) values ('SK1', '2026-03-05', '张三商店', "
        "12.5, '转账')");
    // bill_no and je are made narrower than this release has them, and must come back as
    // varchar(50) and decimal(15,2). The text bz, the varchar(120) kh_mc and the price below are
    // to stay as they are set here.
    shop.run("alter table bill_tbl modify bill_no varchar(20) not null, modify je decimal(12, 1) not null, "
             "modify bz text, modify kh_mc varchar(120) not null");
    shop.run("alter table cp_tbl modify price decimal(16, 2)");
    // Keys that this release added, by which a new record's code is checked against the documents.
    shop.run("alter table sh_detail_tbl drop key cp_bm");
    shop.run("alter table bill_tbl drop key kh_bm");
    // Finds the keys by their columns and not by their names, so a key counts whatever it is
    // called.
    const QString laterKeys =
        "select group_concat(concat(table_name, ' ', columns) order by table_name) from"
        " (select table_name, group_concat(column_name order by seq_in_index) columns"
        " from information_schema.statistics where table_schema = database()"
        " and table_name in ('sh_detail_tbl', 'bill_tbl') and index_name <> 'PRIMARY'"
        " group by table_name, index_name having columns in ('cp_bm', 'kh_bm,bill_date')) k";
    // With neither key present group_concat has no rows and gives null, which proves that both
    // were dropped.
    EXPECT_EQ(shop.value(laterKeys), Value());
    const QString types =
        "select group_concat(concat(table_name, '.', column_name, ' ', column_type, ' ',"
        " is_nullable) order by table_name, column_name) from information_schema.columns"
        " where table_schema = database() and concat(table_name, '.', column_name) in"
        " ('bill_tbl.bill_no', 'bill_tbl.je', 'bill_tbl.bz', 'bill_tbl.kh_mc', 'cp_tbl.price')";
    createRight("grant");
    ASSERT_TRUE(start({signIn, goOn, signIn}));
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    EXPECT_TRUE(hasTheTable());
    EXPECT_EQ(shop.value(types),
              "bill_tbl.bill_no varchar(50) NO,bill_tbl.bz text YES,bill_tbl.je decimal(15,2) NO,"
              "bill_tbl.kh_mc varchar(120) NO,cp_tbl.price decimal(16,2) YES");
    // The row outlives the change of types; 12.5 reads 12.50 only because je has its second
    // decimal back.
    EXPECT_EQ(shop.value("select concat_ws(' ', bill_no, kh_mc, je, bz) from bill_tbl"),
              "SK1 张三商店 12.50 转账");
    EXPECT_EQ(shop.value(laterKeys), "bill_tbl kh_bm,bill_date,sh_detail_tbl cp_bm");
    auto &main = dynamic_cast<w_main2 &>(*windows::find("w_main2"));
    click(main.uo_1->button("送货单"));
    auto *note = dynamic_cast<w_delivery_note *>(main.of_getactivewindow());
    ASSERT_TRUE(note);
    delivery_notes::fill(*note, "张三商店", 2);
    toolbar::click(*note->dw_toolbar, "保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    // One row: the note was saved, and saved once.
    EXPECT_EQ(shop.value("select count(*) from vrn_main_tbl"), Value(1));

    widgets::destroyWindows();
    // The set is whole now, so opening it must not need the right to create.
    createRight("revoke");
    EXPECT_TRUE(start({signIn, goOn, signIn}));
    EXPECT_EQ(dialogs.takeTexts(), QStringList());

    // A server that does not answer as the table is made, or as the set's own mark is read: the sign-in
    // says so within one time limit, and takes the set neither for whole nor for old.
    widgets::destroyWindows();
    // The right is given back so that the failures below come from the silence and not from a
    // refusal.
    createRight("grant");
    shop.run("drop table commit_token");
    constexpr int limit = 3;
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_TRUE((Setting{"database", "timeout"}.set(QString::number(limit))));
    // A table must exist to be locked, and the set has just lost its commit_token, so the first
    // lock is taken in the central schema. The second is taken in the set itself.
    const struct {
        ConnectOptions where;
        QString table;
        QString told;
    } silences[] = {
        {central.options(), "commit_token",
         "账套“总店”缺少本版本的表 commit_token，无法补建，不能在其中工作："},
        {options, set_release::markTable, "无法确定账套“总店”能否使用："},
    };
    for (const auto &silence : silences) {
        SCOPED_TRACE(silence.table.toStdString());
        TestConnection holder(silence.where);
        // A write lock makes other sessions wait even to read the table, which looks to the
        // program like a server that does not answer. The lock belongs to holder's session, and
        // holder lives for one pass of the loop.
        holder.run("lock tables " + silence.table + " write");
        QElapsedTimer sinceChoice;
        qint64 ms = 0;
        EXPECT_FALSE(start({signIn,
                            [&] {
                                // Timed from the choice of the set to the next step, so the logins
                                // before it do not count.
                                sinceChoice.start();
                                goOn();
                            },
                            [&] {
                                ms = sinceChoice.elapsed();
                                EXPECT_TRUE(windows::find("w_database_list"));
                                giveUp();
                            }}));
        // 6000 ms for a limit of 3 s: one wait fits with room to spare, two in a row do not.
        EXPECT_LT(ms, 2 * limit * 1000);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{silence.told + DbError::lostServerText});
        EXPECT_FALSE(windows::find("w_main2"));
    }
}

TEST(StartOptions, areTakenOutOfTheArguments)
{
    char program[] = "tabrel", upgrade[] = "--upgrade", other[] = "-style";
    char *argv[] = {program, upgrade, other, nullptr};
    int argc = 3;
    EXPECT_TRUE(takeStartOption(argc, argv, "--upgrade"));
    EXPECT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], "-style");
    // The closing null moves down with the other arguments, so argv[argc] is still null.
    EXPECT_EQ(argv[2], nullptr);
    // The first call took the option out, so a second finds none.
    EXPECT_FALSE(takeStartOption(argc, argv, "--upgrade"));
}

TEST_F(StartUp, theClassicOptionOpensTheClassicFrameInPlaceOfTheMainWindow)
{
    char program[] = "tabrel", classic[] = "--classic", style[] = "-style=fusion";
    char *argv[] = {program, classic, style, nullptr};
    int argc = 3;
    EXPECT_TRUE(takeStartOption(argc, argv, "--classic"));
    EXPECT_EQ(argc, 2);
    // An option that is not the one asked for stays in the arguments.
    EXPECT_STREQ(argv[1], "-style=fusion");
    EXPECT_EQ(argv[2], nullptr);

    central.addAccountSet();
    ini::write("reportphset.ini", "app_env", "tips", "0");
    EXPECT_TRUE(start({signIn, goOn, signIn}, false, "w_frame"));
    EXPECT_TRUE(windows::find("w_frame"));
    EXPECT_FALSE(windows::find("w_main2"));
}

using ApplicationRoutines = ShopTest;

TEST_F(ApplicationRoutines, theUpgradeTakesEffectOnce)
{
    addFunction({206008, "科目", "w_km", {{"A", "新增", "ue_add"}, {"S", "保存", "ue_save"}}});
    // The table starts without the column cn_person, which the upgrade has to add.
    run("create table cashlend_tbl (id int)");
    run("insert into dfkm_tbl (dfkm) values ('现金')");
    tabrel::of_auto_sj();
    // The second run must neither fail on what the first has made nor add rows again.
    tabrel::of_auto_sj();
    EXPECT_EQ(value("select km_lb from dfkm_tbl"), Value("未分类"));
    // The count is 0 because cashlend_tbl is empty. The point is that the query runs at all, which
    // it does only if the column and km_lb_tbl exist.
    EXPECT_EQ(value("select count(cn_person) + count(km_lb) from cashlend_tbl, km_lb_tbl"), Value(0));
    // Function 206011 was not added above, but 0000 and 4 must both hold its methods A and S. Rows
    // added twice would show as repeated entries.
    EXPECT_EQ(value("select group_concat(usergh, methid order by usergh, methid) from pub_t_userfuncmeth"
                    " join pub_t_userfunc using (usergh, funcid) join pub_t_funcmeth using (funcid, methid)"
                    " join pub_t_func using (funcid) where funcid = 206011"),
              Value("0000A,0000S,4A,4S"));
    // The routine leaves no write waiting for a commit.
    EXPECT_FALSE(sqlca().hasPendingWrites());
}

TEST_F(ApplicationRoutines, failedConnectionsAreReportedAsSuch)
{
    // This connection fails without a message, whereas the next one reports its failure itself.
    EXPECT_FALSE(tabrel::of_connsqlserver());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(tabrel::of_connodbcasa());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, "连接数据库失败");
}

// A message without a title, and then a window without one.
const SideProgram::Entry untitledWindows("untitled windows", [] {
    const tabrel program;
    // Returns only when the box is answered, so the word printed next tells the test that the box
    // is done with.
    dialogs::message({}, "import fail");
    // std::endl flushes; without that the word could stay in the buffer while the test waits for
    // it.
    std::cout << "answered" << std::endl;
    QWidget window;
    window.resize(400, 300);
    window.show();
    return QApplication::exec();
});

TEST(ProgramName, standsInTheTitleBarOfAMessageOrAWindowThatHasNoTitleOfItsOwn)
{
    const VirtualDisplay display;
    SideProgram side("untitled windows", display);
    display.waitForWindow("飞鹊送货单打印软件");
    display.press("Return");
    // Both windows bear the same title, so the second wait means something only after the first
    // box has been answered.
    ASSERT_EQ(side.await("answered").size(), 1);
    display.waitForWindow("飞鹊送货单打印软件");
}

} // namespace
