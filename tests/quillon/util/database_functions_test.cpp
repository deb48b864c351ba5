#include "context/context.h"
#include "platform/core/data_sources.h"
#include "platform/core/ini.h"
#include "quillon/util/connect_service.h"
#include "quillon/util/n_public_function.h"
#include "support/printers.h"
#include "support/program_folder.h"
#include "support/scripted.h"
#include "support/test_database.h"

#include <gmock/gmock.h>

namespace {

class DatabaseUtilities : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(sqlca().connect(database.options())); }
    void TearDown() override { resetContext(); }

    TempProgramFolder folder;
    TestDatabase database;
    ScriptedDialogs boxes;
};

TEST_F(DatabaseUtilities, ErrorBoxesRollBackAndShowTheFailedStatementsText)
{
    database.run("create table t (n int)");
    for (const auto show : {gnu_pubfunc.wf_ora_error, gnu_pubfunc.wf_sql_error}) {
        ASSERT_TRUE(sqlca().execute("insert into t values (1)"));
        ASSERT_FALSE(sqlca().execute("signal sqlstate '45000' set message_text = 'E1: a:b\ndetail'"));
        show();
        EXPECT_EQ(sqlca().selectRow("select count(*) from t")[0], 0);
    }
    EXPECT_EQ(boxes.texts(), (QStringList{"错误:  a:b", "E1: a:b\ndetail"}));
}

TEST_F(DatabaseUtilities, ProceduresAndFunctionsTakeTheirArgumentsAsValues)
{
    EXPECT_EQ(gnu_pubfunc.wf_sendcmd("a", "b", "c", "d"), -1);
    database.run("create table sent (what varchar(50))");
    ASSERT_TRUE(
        database.db().executeImmediate("create procedure sp_pub_cmdsend(a text, b text, c text, d text) "
                                       "begin insert into sent values (concat(a, b, c, d)); select 1; end"));
    ASSERT_TRUE(database.db().executeImmediate(
        "create function twice(a text) returns text deterministic return concat(a, a)"));

    EXPECT_EQ(gnu_pubfunc.wf_sendcmd("a'", "b", "c", "d"), 1);
    EXPECT_EQ(sqlca().selectRow("select what from sent")[0], "a'bcd");
    EXPECT_EQ(database.value("select count(*) from sent"), 0) << "not committed";
    EXPECT_EQ(gnu_pubfunc.wf_exec_func("twice", "x'"), "x'x'");
    for (const char *name : {"missing", "upper", "twice(1), twice", "twice`(1) -- "})
        EXPECT_EQ(gnu_pubfunc.wf_exec_func(name, "x"), "") << name;
}

TEST_F(DatabaseUtilities, TheServiceMadeLastDecidesTheConnection)
{
    n_stu_mis_connectservice unconfigured;
    EXPECT_EQ(unconfigured.of_connectdb(), -1);
    EXPECT_THAT(boxes.lastText().toStdString(), testing::HasSubstr("MSS Microsoft SQL Server"));

    n_asa_connectservice_backup backup;
    EXPECT_EQ(unconfigured.of_connectdb(), -1);
    EXPECT_THAT(boxes.lastText().toStdString(), testing::HasSubstr("vrn_data"));
    EXPECT_EQ(boxes.messages.last().title, "连接数据库失败");
    backup.is_connectfrom = "1";
    EXPECT_FALSE(backup.of_getconnectioninfo());

    data_sources::set("shop", "SERVER", database.options().host);
    data_sources::set("shop", "Database", database.name());
    ini::write("config.ini", "SQL2K", "DBMS", "ODBC");
    ini::write("config.ini", "SQL2K", "DBParm", "ConnectString='DSN=shop;UID=root'");
    n_stu_mis_connectservice configured;
    EXPECT_EQ(configured.of_disconnectdb(), 0);
    EXPECT_EQ(configured.of_connectdb(), 0);
    EXPECT_EQ(sqlca().selectRow("select database()")[0], database.name());
    EXPECT_EQ(boxes.messages.size(), 2);
}

TEST(ConnectService, ReadsTheSqlServerSectionWithItsDefaults)
{
    const TempProgramFolder folder;
    const std::optional<ConnectionInfo> defaults = n_stu_mis_connectservice().of_getconnectioninfo();
    ASSERT_TRUE(defaults);
    EXPECT_EQ(
        QStringList({defaults->dbms, defaults->database, defaults->userid, defaults->dbpass, defaults->logid,
                     defaults->logpass, defaults->server, defaults->dbparm, defaults->lock}),
        QStringList({"MSS Microsoft SQL Server", "riro_zuzo", "", "", "sa", "", ".", "", ""}));
    EXPECT_FALSE(defaults->autocommit);

    const std::pair<const char *, bool> spellings[] = {{"Yes", true},  {"ON", true}, {"TRUE", true},
                                                       {"1", true},    {"y", false}, {"2", false},
                                                       {"off", false}, {"", false}};
    for (const auto &[spelling, autocommit] : spellings) {
        ASSERT_TRUE(ini::write("config.ini", "SQL2K", "AutoCommit", spelling));
        n_stu_mis_connectservice service;
        EXPECT_EQ(service.of_getconnectioninfo()->autocommit, autocommit) << spelling;
        EXPECT_EQ(ConnectService::prepared().autocommit, autocommit) << spelling;
        for (const char *source : {"2", "3", ""}) {
            service.is_connectfrom = source;
            EXPECT_FALSE(service.of_getconnectioninfo()) << source;
        }
    }
}

TEST(CodeChooser, NeedsAGridASelectAndACodeColumnOnly)
{
    const struct {
        const char *grid, *sql, *no;
        int result;
    } cases[] = {
        {"d_kh", "select kh_no from kh", "kh_no", 1},
        {"", "select kh_no from kh", "kh_no", -1},
        {"d_kh", "", "kh_no", -1},
        {"d_kh", "select kh_no from kh", "", -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(gnu_pubfunc.wf_choose_code("", c.grid, c.sql, c.no, "", "", ""), c.result)
            << c.grid << c.no;
        EXPECT_EQ(gnu_pubfunc.wf_choose_code("客户", c.grid, c.sql, c.no, "kh_mc", "x", "y", "z"), c.result);
    }
}

} // namespace
