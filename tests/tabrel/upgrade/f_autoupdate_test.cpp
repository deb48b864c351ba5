#include "platform/db/sql_text.h"
#include "support/login_test.h"
#include "tabrel/account_sets/catalogue_files.h"
#include "tabrel/account_sets/f_generate_user.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/startup/f_regedit_odbc.h"
#include "tabrel/upgrade/f_autoupdate.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Every table of the connection's database with its definition and rows, to see that nothing changed.
QStringList snapshot()
{
    QStringList tables;
    const auto names = sqlca().selectAll("select table_name from information_schema.tables"
                                         " where table_schema = database() order by table_name");
    for (const ValueList &name : names.value()) {
        const QString table = name[0].toText();
        QStringList rows{sqlca().selectRow("show create table " + table)[1].toText()};
        const auto all = sqlca().selectAll("select * from " + table);
        for (const ValueList &row : all.value()) {
            QStringList fields;
            for (const Value &value : row)
                fields << (value.isNull() ? "null" : value.toText());
            rows << fields.join('|');
        }
        std::sort(rows.begin() + 1, rows.end());
        tables << rows.join('\n');
    }
    return tables;
}

class Upgrade : public LoginTest
{
protected:
    Upgrade()
    {
        EXPECT_EQ(catalogue_files::writeUpgradeFiles(central.db(), central.name(), folder.path()), QString());
    }

    // A set of the older release, which sqlca is connected to.
    void openOldSet()
    {
        const QString set = "xn" + f_generate_user();
        central.run("create database " + set + " " + set_templates::characterSet);
        ASSERT_TRUE(connectToDatabase(set));
        QFile fixture(":/fixtures/old_set.sql");
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        for (const QString &statement : sql::statements(QString::fromUtf8(fixture.readAll())))
            ASSERT_TRUE(sqlca().executeImmediate(statement))
                << statement.toStdString() << sqlca().error().text.toStdString();
        ASSERT_TRUE(sqlca().commit());
    }

    static Value value(const QString &sql) { return sqlca().selectRow(sql)[0]; }
};

TEST_F(Upgrade, bringsAnOldSetUpToDateOnce)
{
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    EXPECT_EQ(f_autoupdate(), UpgradeRun::Outcome::Upgraded);
    EXPECT_EQ(dialogs.texts(), QStringList());
    for (const char *table : {"pageface", "company_tbl", "ysyf_hx", "wl_lb_tbl", "bankcdhp_tbl", "km_lb_tbl"})
        EXPECT_EQ(
            value(QString("select count(*) from information_schema.tables where table_schema = database()"
                          " and table_name = '%1'")
                      .arg(table)),
            Value(1))
            << table;
    // Every change of the tables is one that MariaDB takes.
    const auto columns =
        sqlca().selectAll("select concat(table_name, '.', column_name) from information_schema.columns"
                          " where table_schema = database()");
    QStringList present;
    for (const ValueList &column : columns.value())
        present << column[0].toText();
    for (const char *column : {"bas_roles.ye_flag",
                               "pri_tbl.memory_code",
                               "person_tbl.zcb_flag",
                               "items_tbl.zcb_flag",
                               "dept_tbl.zcb_flag",
                               "account_tbl.zcb_flag",
                               "dfkm_tbl.io_type",
                               "summary_tbl.io_type",
                               "djlb_tbl.ysyf_flag",
                               "bill_tbl.fp_id",
                               "yingsyingf_tbl.fp_id",
                               "bill_tbl.hk_id",
                               "cashlend_tbl.rjz_id",
                               "bill_buy.rjz_id",
                               "hk_tbl.rjz_id",
                               "hk_tbl.hk_type",
                               "yingsyingf_tbl.zk_je",
                               "import_xh_column.file_filter",
                               "import_column_tbl.col_z19",
                               "import_column_tbl.file_fiter",
                               "import_temp_tbl.z26",
                               "yingsyingf_tbl.acc_id",
                               "account_tbl.memory_code",
                               "contacts_tbl.company",
                               "yingsyingf_tbl.yw_type",
                               "bill_buy.company",
                               "cashlend_tbl.company",
                               "company_ctrol.isvisible",
                               "acc_ctrol.isvisible",
                               "company_tbl.default_flag",
                               "wl_lb_tbl.default_flag",
                               "contacts_tbl.wl_lb",
                               "ysyk_fp.weikyik_flag",
                               "contacts_tbl.tax_code",
                               "dfkm_tbl.end_flag",
                               "pzh_tbl.bh_order",
                               "yingsyingf_tbl.bill_id",
                               "bill_tbl.tuikuan_flag",
                               "wl_type_tbl.kh_type",
                               "bill_tbl.bz",
                               "bill_tbl.wl_type",
                               "bill_tbl.lj_hx_je",
                               "ysyf_hx.dt_create",
                               "account_tbl.end_flag",
                               "contacts_tbl.bz",
                               "yingsyingf_tbl.bz",
                               "account_tbl.parent_acc",
                               "parentacc_tbl.parent_accname",
                               "yingsyingf_tbl.settle_id",
                               "cashlend_tbl.cn_person",
                               "km_lb_tbl.km_lb",
                               "dfkm_tbl.km_lb",
                               "bankcdhp_tbl.hx_flag",
                               "pageface.bz3"})
        EXPECT_TRUE(present.contains(column)) << column;
    EXPECT_EQ(present.filter(QRegularExpression("^import_column_tbl\\.")).size(), 48);
    EXPECT_EQ(present.filter(QRegularExpression("^import_temp_tbl\\.")).size(), 53);
    EXPECT_EQ(present.filter(QRegularExpression("^bankcdhp_tbl\\.")).size(), 28);
    EXPECT_EQ(
        value(
            "select character_maximum_length from information_schema.columns where table_schema = database()"
            " and table_name = 'bill_tbl' and column_name = 'summary'"),
        Value(100));

    EXPECT_EQ(value("select group_concat(company order by id) from company_tbl"), Value("A,B"));
    EXPECT_EQ(value("select group_concat(concat(company, wl_lb) order by id) from wl_lb_tbl"),
              value("select group_concat(concat(id, '默认分类') order by id) from company_tbl"));
    EXPECT_EQ(value("select count(*) from company_ctrol"), Value(4)); // two operators, two companies
    EXPECT_EQ(value("select count(*) from acc_ctrol"), Value(6));

    // One account for the three documents' new text; the documents hold the highest id of their text.
    EXPECT_EQ(value("select group_concat(dfkm order by id) from dfkm_tbl"), Value("运费,运费,餐费"));
    EXPECT_EQ(value("select group_concat(dfkm order by id) from bill_tbl"), Value("3,3,3,2"));
    EXPECT_EQ(value("select group_concat(concat(wl_type, tuikuan_flag) order by id) from bill_tbl"),
              Value("011,15-1,111,05-1"));
    EXPECT_EQ(value("select group_concat(concat(bill_id, '/', ysyf_id, '/', je)) from ysyf_hx"),
              Value("1/7/100"));
    EXPECT_EQ(value("select group_concat(col_en order by col_en) from column_info where bill_xh = 61"),
              Value("pass_flag,pass_person"));
    EXPECT_EQ(value("select print_flag from columnset_tbl where bill_xh = 61 and col_en = 'pass_flag'"),
              Value(1));
    EXPECT_EQ(value("select count(*) from bill_info where bill_xh = 100"), Value(1));

    // The catalogue is that of the files, which is this release's; the modules are the set's own.
    for (const catalogue_files::TextTable &table : catalogue_files::catalogue()) {
        if (table.table == "pub_t_groupfunc")
            continue;
        EXPECT_EQ(catalogue_files::textOf(sqlca(), table).bytes,
                  paths::readFile(folder.path(table.file)).value())
            << table.table.toStdString();
    }

    const QStringList upgraded = snapshot();
    EXPECT_EQ(f_autoupdate(), UpgradeRun::Outcome::AlreadyCurrent);
    EXPECT_EQ(snapshot(), upgraded);
    EXPECT_FALSE(sqlca().hasPendingWrites());
}

TEST_F(Upgrade, theStepsOfFunctionsAndMethodsTakeEffectBeforeTheCatalogueIsReplaced)
{
    QFile::remove(folder.path("pub_t_userfunc.txt"));
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    EXPECT_EQ(f_autoupdate(), UpgradeRun::Outcome::Failed);
    EXPECT_EQ(dialogs.texts(), QStringList{"导入用户菜单失败"});
    const auto methods = [](int funcid) {
        return value(
            QString("select group_concat(methid order by methid) from pub_t_funcmeth where funcid = %1")
                .arg(funcid));
    };
    // The older catalogue with what the steps added and changed.
    EXPECT_EQ(value("select count(*) from pub_t_func where funcid = 2070008"), Value(0));
    EXPECT_EQ(value("select funcname from pub_t_func where funcid = 2070002"), Value("单位控制"));
    EXPECT_EQ(value("select group_concat(funcid order by funcid) from pub_t_func where funcid between 203106 "
                    "and 203112"),
              Value("203111,203112"));
    EXPECT_EQ(methods(203111), Value("D,S,V"));
    EXPECT_EQ(methods(203103), Value("F,S,V"));
    EXPECT_EQ(value("select group_concat(usergh order by usergh) from pub_t_userfuncmeth"
                    " where funcid = 203103 and methid = 'F'"),
              Value("0000,4"));
    EXPECT_EQ(methods(206015), Value("D,S,V"));
    EXPECT_EQ(value("select group_concat(usergh order by usergh) from pub_t_userfuncmeth"
                    " where funcid = 206015 and methid = 'S'"),
              Value("0000,4"));
    EXPECT_EQ(methods(205001), Value("D,E,H,P,S,V,X,Z"));
    EXPECT_EQ(
        value(
            "select concat(methname, '/', hint) from pub_t_funcmeth where funcid = 205001 and methid = 'x'"),
        Value("核销明细/核销明细,查看当前应收款的核销明细"));
    EXPECT_EQ(value("select method from pub_t_funcmeth where funcid = 203009 and methid = 'V'"),
              Value("ue_printfm"));
    EXPECT_EQ(value("select methname from pub_t_funcmeth where funcid = 203009 and methid = 'V'"),
              Value("账本封面"));
    EXPECT_EQ(value("select uppict from pub_t_funcmeth where funcid = 206009 and methid = 'C'"),
              Value("pict/复制新增.png"));
    EXPECT_EQ(methods(2060002), Value());
    EXPECT_EQ(value("select count(*) from pub_t_userfunc where funcid = 205017"), Value(2));
    EXPECT_EQ(value("select count(*) from pub_t_userfuncmeth where funcid = 204009"), Value(20));
    // The catalogue steps did not commit the column settings that follow them.
    EXPECT_EQ(value("select count(*) from column_info where bill_xh = 21"), Value(0));
    EXPECT_FALSE(sqlca().hasPendingWrites());
}

TEST_F(Upgrade, aStepThatStopsEndsTheUpgradeForGood)
{
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    ASSERT_TRUE(sqlca().executeImmediate("create trigger refused before insert on pub_t_userfunc for each row"
                                         " if new.funcid = 205025 then signal sqlstate '45000'; end if"));
    EXPECT_EQ(f_autoupdate(), UpgradeRun::Outcome::Failed);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, "f_update");
    EXPECT_EQ(dialogs.messages[0].text, "error1");
    EXPECT_EQ(value("select count(*) from pub_t_func where funcid = 205025"), Value(1));
    EXPECT_EQ(value("select count(*) from information_schema.tables where table_schema = database()"
                    " and table_name = 'pageface'"),
              Value(0));
    EXPECT_EQ(f_autoupdate(), UpgradeRun::Outcome::AlreadyCurrent);
    EXPECT_FALSE(sqlca().hasPendingWrites());
}

TEST_F(Upgrade, leavesASetOfThisReleaseAsItIs)
{
    ASSERT_TRUE(connectToDatabase(central.addAccountSet()));
    const QStringList created = snapshot();
    EXPECT_EQ(f_autoupdate(), UpgradeRun::Outcome::AlreadyCurrent);
    EXPECT_EQ(snapshot(), created);
}

} // namespace
