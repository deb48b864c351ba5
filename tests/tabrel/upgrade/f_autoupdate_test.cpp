#include "business/delivery_note/w_delivery_note.h"
#include "business/editable_list.h"
#include "business/master_data/master_list.h"
#include "context/main_frame.h"
#include "platform/core/clock.h"
#include "platform/core/encodings.h"
#include "platform/core/ini.h"
#include "platform/core/secrets.h"
#include "platform/core/settings.h"
#include "platform/db/sql_text.h"
#include "quillon/admin/w_menu_manager.h"
#include "quillon/frame/backup_files.h"
#include "quillon/frame/database_backup.h"
#include "quillon/frame/u_cst_toolbarstrip.h"
#include "support/delivery_notes.h"
#include "support/login_test.h"
#include "support/older_set.h"
#include "support/outcomes.h"
#include "support/pdf.h"
#include "support/scripted_printer.h"
#include "support/test_database.h"
#include "support/toolbar.h"
#include "support/upgrade_process.h"
#include "support/views.h"
#include "tabrel/account_sets/catalogue_files.h"
#include "tabrel/account_sets/f_generate_user.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/main_window/w_main2.h"
#include "tabrel/startup/boot_settings.h"
#include "tabrel/startup/f_regedit_odbc.h"
#include "tabrel/upgrade/f_autoupdate.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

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
        // The tokens of commits are the connection's own bookkeeping.
        const auto all =
            sqlca().selectAll("select * from " + table + (table == "commit_token" ? " limit 0" : ""));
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

// The set as mariadb-dump writes it, less what two equal sets may differ in: the comments, which name the
// server and the time, the tables' next AUTO_INCREMENT values, and the tokens of the commits that made them.
QStringList dump()
{
    DatabaseBackup backup;
    const std::optional<QString> file = backup.run();
    EXPECT_TRUE(file) << backup.errorText().toStdString();
    if (!file)
        return {};
    QString text = QString::fromUtf8(paths::readFile(*file).value_or(QByteArray()));
    QFile::remove(*file);
    text.remove(QRegularExpression(" AUTO_INCREMENT=\\d+"));
    QStringList lines = text.split('\n');
    static const QRegularExpression token("^\\('[0-9a-f]{32}','[-0-9: ]+'\\)[,;]$");
    lines.removeIf([](const QString &line) {
        return line.startsWith("--") || line.startsWith("INSERT INTO `commit_token`") ||
               token.match(line).hasMatch();
    });
    return lines;
}

// The lines that only one of the dumps has, as a test's message.
std::string differences(const QStringList &one, const QStringList &other)
{
    QStringList shown;
    for (const QString &line : one)
        if (!other.contains(line))
            shown << "- " + line.left(300);
    for (const QString &line : other)
        if (!one.contains(line))
            shown << "+ " + line.left(300);
    return shown.mid(0, 20).join('\n').toStdString();
}

Value tableCount(const QString &table)
{
    return sqlca().selectRow("select count(*) from information_schema.tables where table_schema = database()"
                             " and table_name = ?",
                             {table})[0];
}

// The columns that the database lacks of those that a set of this release has, as table.column, and those
// that it has narrower, as table.column with its own type: a text of fewer characters, or a decimal that
// the new set's holds with room to spare. Where each has more digits on one side of the point, neither is
// the narrower.
QStringList lackingOfANewSet(const QString &set, const QString &fresh)
{
    const auto lacking = sqlca().selectAll(
        "select concat(n.table_name, '.', n.column_name, coalesce(concat(' ', o.column_type), ''))"
        " from information_schema.columns n left join information_schema.columns o on o.table_schema = ?"
        " and o.table_name = n.table_name and o.column_name = n.column_name where n.table_schema = ?"
        " and (o.column_name is null or o.data_type = n.data_type"
        " and (o.character_maximum_length < n.character_maximum_length"
        " or o.numeric_precision < n.numeric_precision and o.numeric_scale <= n.numeric_scale"
        " and o.numeric_precision - o.numeric_scale <= n.numeric_precision - n.numeric_scale)) order by 1",
        {set, fresh});
    QStringList names;
    for (const ValueList &column : lacking.value())
        names << column[0].toText();
    return names;
}

// Where the set's tables differ from those of a set of this release: a table or column that it lacks, a
// column of another type, nullability, default or collation, a table of another default collation, and a key
// or index that only one of them has.
// The set's own columns, and the keys that they are part of, are its data, not a difference.
QStringList structureDifferences(const QString &set, const QString &fresh)
{
    QStringList differences;
    const auto columns = sqlca().selectAll(
        "select concat(n.table_name, '.', n.column_name, ': ', if(o.column_name is null, 'missing', "
        "concat_ws(' ',"
        " o.column_type, o.is_nullable, o.column_default, o.collation_name)), ' / ', concat_ws(' ', "
        "n.column_type,"
        " n.is_nullable, n.column_default, n.collation_name))"
        " from information_schema.columns n left join information_schema.columns o on o.table_schema = ?"
        " and o.table_name = n.table_name and o.column_name = n.column_name where n.table_schema = ?"
        " and (o.column_name is null or o.column_type <> n.column_type or o.is_nullable <> n.is_nullable"
        " or not o.column_default <=> n.column_default or not o.collation_name <=> n.collation_name)"
        " order by 1",
        {set, fresh});
    for (const ValueList &column : columns.value())
        differences << column[0].toText();
    const auto tables = sqlca().selectAll(
        "select concat(n.table_name, ': ', o.table_collation, ' / ', n.table_collation)"
        " from information_schema.tables n join information_schema.tables o on o.table_schema = ?"
        " and o.table_name = n.table_name where n.table_schema = ?"
        " and o.table_collation <> n.table_collation",
        {set, fresh});
    for (const ValueList &table : tables.value())
        differences << table[0].toText();
    // Each index as its kind and columns, per table; only those of the fresh set's columns.
    const QString indexes =
        "select s.table_name, concat(if(s.index_name = 'PRIMARY', 'primary', if(s.non_unique, 'key',"
        " 'unique')), ' (', group_concat(s.column_name, coalesce(concat('(', s.sub_part, ')'), '')"
        " order by s.seq_in_index), ')') from information_schema.statistics s"
        " where s.table_schema = ? group by s.table_name, s.index_name"
        " having sum(not exists (select 1 from information_schema.columns n where n.table_schema = ?"
        " and n.table_name = s.table_name and n.column_name = s.column_name)) = 0";
    const auto listed = [&indexes](const QString &schema, const QString &fresh) {
        QSet<QString> all;
        const auto rows = sqlca().selectAll(indexes, {schema, fresh});
        for (const ValueList &index : rows.value())
            all << index[0].toText() + ' ' + index[1].toText();
        return all;
    };
    const QSet<QString> own = listed(set, fresh);
    const QSet<QString> wanted = listed(fresh, fresh);
    for (const QString &index : wanted - own)
        differences << "lacks " + index;
    for (const QString &index : own - wanted)
        differences << "has " + index;
    std::sort(differences.begin(), differences.end());
    return differences;
}

// The rows that a new set starts with, in the tables that start with rows, as "table: values" of the
// template's columns less the ones that number rows; the operators' passwords are salted. Narrowed by a
// condition that each table's columns make sense of or ignore.
QStringList firstRowsOf(const QString &schema, const QString &narrowed = {})
{
    QStringList rows;
    for (const QString &table : set_templates::copiedTables() + set_templates::categoryTables()) {
        if (table == "bas_operators")
            continue;
        const auto names =
            sqlca().selectAll("select column_name from information_schema.columns"
                              " where table_schema = ? and table_name = ?"
                              " and extra not like '%auto_increment%' order by ordinal_position",
                              {schema, table});
        QStringList present, values;
        for (const ValueList &name : names.value()) {
            present << name[0].toText();
            values << "coalesce(`" + name[0].toText() + "`, 'null')";
        }
        if (values.isEmpty())
            continue;
        const QString columns = values.join(", ");
        QString where = narrowed;
        // A condition on a column that the table lacks leaves the table out.
        static const QRegularExpression condition("(\\w+) = '([^']*)'");
        if (!where.isEmpty()) {
            QStringList kept;
            for (auto match = condition.globalMatch(where); match.hasNext();) {
                const QRegularExpressionMatch part = match.next();
                if (present.contains(part.captured(1)))
                    kept << part.captured(0);
            }
            if (kept.isEmpty())
                continue;
            where = "where " + kept.join(" or ");
        }
        const auto found = sqlca().selectAll(
            QString("select concat_ws('|', %1) from %2.%3 %4").arg(columns, schema, table, where));
        for (const ValueList &row : found.value())
            rows << table + ": " + row[0].toText();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Those of a new set's first rows that the set lacks.
QStringList firstRowsLacking(const QString &set, const QString &fresh)
{
    const QStringList present = firstRowsOf(set);
    QStringList lacking;
    for (const QString &row : firstRowsOf(fresh))
        if (!present.contains(row))
            lacking << row;
    return lacking;
}

// What the end of an upgrade of the fixture names of the older release's own columns.
const QString olderColumns = "\n以下列是旧版本的，本版本的窗口不显示它们，其中的数据原样保留在原表中：\n"
                             "account_tbl.acc_name（3 行有值）\ncontacts_tbl.short_name（1 行有值）\n"
                             "contacts_tbl.kh_type（1 行有值）";

class Upgrade : public LoginTest
{
protected:
    Upgrade()
    {
        writeFiles();
        // The statements are quick; a server that keeps silent for this long is taken for lost.
        EXPECT_TRUE((Setting{"database", "timeout"}.set("2")));
    }

    void writeFiles()
    {
        EXPECT_EQ(catalogue_files::writeUpgradeFiles(central.db(), central.name(), folder.path()), QString());
    }

    // The dump of an old set upgraded in one go.
    QStringList cleanUpgrade()
    {
        openOldSet();
        EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::Upgraded);
        return dump();
    }

    // A connection to sqlca's set as the older release wrote it: without the tokens of commits, whose table
    // such a set lacks.
    Transaction &olderRelease()
    {
        if (!m_older.isConnected() || m_older.database() != sqlca().database()) {
            ConnectOptions options = sqlca().connectOptions().value();
            options.commitTokens = false;
            EXPECT_TRUE(m_older.connect(options)) << m_older.error().text.toStdString();
        }
        return m_older;
    }

    // A set of the older release, which sqlca is connected to, in a database of that character set.
    void openOldSet(const QString &characterSet = set_templates::characterSet)
    {
        const QString set = "xn" + f_generate_user();
        central.run("create database " + set + " " + characterSet);
        ASSERT_TRUE(connectToDatabase(set));
        ASSERT_EQ(older_set_fixture::fill(olderRelease(), central.name()), QString());
    }

    // An old set in the account's list as 老账套, whose operators sign in with 683.
    void listOldSet()
    {
        ASSERT_NO_FATAL_FAILURE(openOldSet());
        ASSERT_NO_FATAL_FAILURE(listForTheSignIn());
    }

    static void atTheSetList()
    {
        EXPECT_TRUE(windows::find("w_database_list"));
        giveUp();
    }

    // A normal start in either frame, and clerk 0001 with the upgrade: each is refused with that text as
    // soon as the set is chosen, and no frame opens.
    void expectRefusedToAllButTheAdministrator(const QString &refused)
    {
        for (const char *frame : {"w_main2", "w_frame"}) {
            SCOPED_TRACE(frame);
            EXPECT_FALSE(start({signIn, goOn, atTheSetList}, false, frame));
            EXPECT_EQ(dialogs.takeTexts(), QStringList{refused});
            EXPECT_FALSE(windows::find(frame));
        }
        boot::write("user", "0001");
        EXPECT_FALSE(start({signIn, goOn, signIn, atTheSetList}, true));
        EXPECT_EQ(dialogs.takeTexts(), QStringList{refused});
        EXPECT_FALSE(windows::find("w_main2"));
        boot::write("user", "9999");
    }

    static Value value(const QString &sql) { return sqlca().selectRow(sql)[0]; }

    // The backups of the set that sqlca is connected to.
    static QStringList backupsOfTheSet()
    {
        const QString folder = DatabaseBackup::folderOfToday();
        QStringList files = QDir(folder).entryList({sqlca().database() + "-*.sql"}, QDir::Files);
        for (QString &file : files)
            file.prepend(folder);
        return files;
    }

    // Lists the set that sqlca is connected to as 老账套 of the account, whose operators sign in with the
    // account's password; stored as the sign-in keeps it, so that signing in changes nothing in the set.
    void listForTheSignIn()
    {
        central.run("insert into user_database_tbl values (?, ?, '老账套', '')",
                    {CentralSchema::account, sqlca().database()});
        ASSERT_TRUE(
            olderRelease().execute("update bas_operators set pwd = ?", {secrets::hashPassword("683")}) &&
            isStored(olderRelease().commit()));
        boot::write("aly_acc", CentralSchema::account);
        ini::write("reportphset.ini", "app_env", "tips", "0");
    }

    // Another user, who holds a table that an early step alters.
    static std::unique_ptr<TestConnection> holdingTheTableOfAnEarlyStep()
    {
        ConnectOptions options = testServerOptions();
        options.database = sqlca().database();
        auto holder = std::make_unique<TestConnection>(options);
        holder->value("select count(*) from bill_buy for update");
        return holder;
    }

    // Runs the upgrade in a process of its own and kills that process as the early step waits.
    void killTheUpgradePartWay()
    {
        const auto holder = holdingTheTableOfAnEarlyStep();
        UpgradeProcess upgrade(folder.path(), sqlca().database());
        ASSERT_TRUE(upgrade.awaitLockWait(*holder));
        upgrade.kill();
    }

private:
    Transaction m_older;
};

TEST_F(Upgrade, bringsAnOldSetUpToDateOnce)
{
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    const UpgradeResult result = f_autoupdate();
    EXPECT_EQ(result.outcome, UpgradeRun::Outcome::Upgraded);
    EXPECT_EQ(dialogs.texts(), QStringList());
    // The backup of the exit, before the first change.
    EXPECT_TRUE(result.backup.startsWith(DatabaseBackup::folderOfToday()));
    EXPECT_THAT(paths::readFile(result.backup).value_or("").toStdString(),
                testing::HasSubstr("CREATE TABLE `pub_t_func`"));
    EXPECT_THAT(paths::readFile(result.backup).value_or("").toStdString(),
                testing::Not(testing::HasSubstr("`pageface`")));
    EXPECT_EQ(upgradeMessage(result),
              "账套升级完成" + olderColumns + "\n升级前的账套备份在 " + result.backup);
    for (const char *table :
         {"pageface", "company_tbl", "ysyf_hx", "wl_lb_tbl", "bankcdhp_tbl", "km_lb_tbl", "commit_token"})
        EXPECT_EQ(
            value(QString("select count(*) from information_schema.tables where table_schema = database()"
                          " and table_name = '%1'")
                      .arg(table)),
            Value(1))
            << table;
    // Every change of the tables is one that MariaDB takes; the older documents keep theirs in a table apart.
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
                               "old_bill_tbl.fp_id",
                               "yingsyingf_tbl.fp_id",
                               "old_bill_tbl.hk_id",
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
                               "old_bill_tbl.tuikuan_flag",
                               "wl_type_tbl.kh_type",
                               "old_bill_tbl.bz",
                               "old_bill_tbl.wl_type",
                               "old_bill_tbl.lj_hx_je",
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
            " and table_name = 'old_bill_tbl' and column_name = 'summary'"),
        Value(100));

    // The persons' and departments' names in this release's columns.
    EXPECT_EQ(value("select group_concat(person_mc order by id) from person_tbl"), Value("张三,李四"));
    EXPECT_EQ(value("select group_concat(dept_mc order by id) from dept_tbl"), Value("销售部"));
    EXPECT_EQ(value("select group_concat(company order by id) from company_tbl"), Value("A,B"));
    EXPECT_EQ(value("select group_concat(concat(company, wl_lb) order by id) from wl_lb_tbl"),
              value("select group_concat(concat(id, '默认分类') order by id) from company_tbl"));
    EXPECT_EQ(value("select count(*) from company_ctrol"), Value(4)); // two operators, two companies
    EXPECT_EQ(value("select count(*) from acc_ctrol"), Value(6));

    // One account for the three documents' new text; the documents hold the highest id of their text.
    // They are kept whole, apart from this release's receipts, which start empty.
    EXPECT_EQ(value("select group_concat(dfkm order by id) from dfkm_tbl"), Value("运费,运费,餐费"));
    EXPECT_EQ(value("select group_concat(concat(bill_no, ' ', dfkm) order by id) from old_bill_tbl"),
              Value("S1 3,S2 3,P1 3,P2 2"));
    EXPECT_EQ(value("select group_concat(concat(wl_type, tuikuan_flag) order by id) from old_bill_tbl"),
              Value("011,15-1,111,05-1"));
    EXPECT_EQ(value("select count(*) from bill_tbl"), Value(0));
    EXPECT_EQ(value("select group_concat(concat(bill_id, '/', ysyf_id, '/', je)) from ysyf_hx"),
              Value("1/7/100.00"));
    // No layout, column setting or paper of a document kind that no window of this release has.
    for (const char *table : {"column_info", "columnset_tbl", "bill_info"})
        EXPECT_EQ(value(QString("select count(*) from %1 where bill_xh in (61, 62, 100)").arg(table)),
                  Value(0))
            << table;

    // The catalogue is that of the files, which is this release's, its modules too.
    for (const catalogue_files::TextTable &table : catalogue_files::catalogue()) {
        EXPECT_EQ(catalogue_files::textOf(sqlca(), table).bytes,
                  paths::readFile(folder.path(table.file)).value())
            << table.table.toStdString();
    }

    const QStringList upgraded = snapshot();
    EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::AlreadyCurrent);
    EXPECT_EQ(snapshot(), upgraded);
    EXPECT_FALSE(sqlca().hasPendingWrites());
}

TEST_F(Upgrade, theStepsOfFunctionsAndMethodsTakeEffectBeforeTheCatalogueIsReplaced)
{
    QFile::remove(folder.path("pub_t_userfunc.txt"));
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::Failed);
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
    EXPECT_EQ(value("select group_concat(col_en order by col_en) from column_info where bill_xh = 61"),
              Value("pass_flag,pass_person"));
    EXPECT_EQ(value("select print_flag from columnset_tbl where bill_xh = 61 and col_en = 'pass_flag'"),
              Value(1));
    // The catalogue steps did not commit the column settings that follow them.
    EXPECT_EQ(value("select count(*) from column_info where bill_xh = 21"), Value(0));
    EXPECT_FALSE(sqlca().hasPendingWrites());
}

// Cut off at a step of each part of the upgrade, the set is not taken for upgraded; once the cause has
// gone, the next run ends with the set that one run would have left.
TEST_F(Upgrade, goesOnWhereItWasCutOffAndEndsAsOneRunWould)
{
    const QStringList clean = cleanUpgrade();
    ASSERT_FALSE(clean.isEmpty());
    std::optional<TestConnection> holder;
    const QString matching = folder.path("import_filter_colmn_main.txt");
    const QByteArray matchingRows = paths::readFile(matching).value();
    struct Cut {
        const char *where;
        std::function<void()> make;
        QString reason;
        QStringList boxes;
        std::function<void()> mend;
    };
    const QString refusal = "create trigger refused before insert on %1 for each row"
                            " if new.funcid = %2 then signal sqlstate '45000'; end if";
    const Cut cuts[] = {
        {"the grants of function 205025 are refused",
         [&] { ASSERT_TRUE(sqlca().executeImmediate(refusal.arg("pub_t_userfunc").arg(205025))); },
         "error1",
         {"error1"},
         [] { ASSERT_TRUE(sqlca().executeImmediate("drop trigger refused")); }},
        {"another user holds the table that a step alters",
         [&] {
             ConnectOptions options = testServerOptions();
             options.database = sqlca().database();
             holder.emplace(options);
             holder->value("select count(*) from bill_buy for update");
         },
         DbError::lostServerText,
         {},
         [&] { holder.reset(); }},
        {"a row of the matching file is refused",
         [&] {
             ASSERT_TRUE(
                 paths::writeFile(matching, QString(4, '\t').prepend("没有这一列").toUtf8() + "\r\n"));
         },
         "导入匹配主表失败",
         {"导入匹配主表失败"},
         [&] { ASSERT_TRUE(paths::writeFile(matching, matchingRows)); }},
        {"a catalogue file is missing",
         [&] { QFile::remove(folder.path("pub_t_funcmeth.txt")); },
         "导入工具栏失败（找不到文件 pub_t_funcmeth.txt）",
         {"导入工具栏失败"},
         [&] { writeFiles(); }},
        {"another user holds a row that the end adds",
         [&] {
             ConnectOptions options = testServerOptions();
             options.database = sqlca().database();
             holder.emplace(options);
             // The root category that the end adds, not committed.
             ASSERT_TRUE(holder->db().execute("insert into cp_lb_tbl (lb_bm, lb_mc) values ('000', '根')"));
         },
         DbError::lostServerText,
         {},
         [&] { holder.reset(); }},
        {"a template of the tables that the set lacks cannot be read",
         [&] { central.run("rename table bill_info to bill_info_away"); },
         "补建本版本的表和单据设置时出错",
         {},
         [&] { central.run("rename table bill_info_away to bill_info"); }},
    };
    for (const Cut &cut : cuts) {
        SCOPED_TRACE(cut.where);
        ASSERT_NO_FATAL_FAILURE(openOldSet());
        ASSERT_NO_FATAL_FAILURE(cut.make());
        const UpgradeResult stopped = f_autoupdate();
        EXPECT_EQ(stopped.outcome, UpgradeRun::Outcome::Failed);
        EXPECT_THAT(stopped.reason.toStdString(), testing::HasSubstr(cut.reason.toStdString()));
        EXPECT_EQ(dialogs.takeTexts(), cut.boxes);
        EXPECT_THAT(upgradeMessage(stopped).toStdString(),
                    testing::AllOf(testing::HasSubstr("账套升级没有完成"), testing::HasSubstr("尚未升级完毕"),
                                   testing::HasSubstr(stopped.backup.toStdString())));
        EXPECT_EQ(backupsOfTheSet(), QStringList{stopped.backup});
        EXPECT_FALSE(sqlca().hasPendingWrites());

        ASSERT_NO_FATAL_FAILURE(cut.mend());
        const UpgradeResult resumed = f_autoupdate();
        EXPECT_EQ(resumed.outcome, UpgradeRun::Outcome::Upgraded) << resumed.reason.toStdString();
        EXPECT_EQ(dialogs.takeTexts(), QStringList());
        EXPECT_EQ(upgradeMessage(resumed),
                  "账套升级完成" + olderColumns + "\n升级前的账套备份在 " + stopped.backup);
        EXPECT_EQ(backupsOfTheSet(), QStringList{stopped.backup});
        const QStringList after = dump();
        EXPECT_TRUE(after == clean) << differences(clean, after);
        EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::AlreadyCurrent);
    }
}

// The ids of the companies go into every company column of the set: where a cut has rolled back their rows,
// and so used up their numbers, the run that goes on numbers them as one that nothing cut.
TEST_F(Upgrade, theCompaniesAreNumberedAsByAnUncutRunAfterACutThatRolledThemBack)
{
    const QStringList clean = cleanUpgrade();
    ASSERT_FALSE(clean.isEmpty());
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    // The table as its step makes it, and two rows of it rolled back, as a cut leaves them.
    ASSERT_TRUE(sqlca().executeImmediate(
        "create table company_tbl (id int not null auto_increment, memory_code varchar(50), company "
        "varchar(50),"
        " default_flag int, primary key (id)) character set utf8mb4 collate utf8mb4_general_ci"));
    ASSERT_TRUE(sqlca().execute("insert into company_tbl (company) values ('A'), ('B')"));
    sqlca().rollback();
    const UpgradeResult upgraded = f_autoupdate();
    EXPECT_EQ(upgraded.outcome, UpgradeRun::Outcome::Upgraded) << upgraded.reason.toStdString();
    EXPECT_EQ(value("select group_concat(id order by id) from company_tbl"), Value("1,2"));
    const QStringList after = dump();
    EXPECT_TRUE(after == clean) << differences(clean, after);
}

// The program killed while a step waits for a lock: the next run goes on, as after any other cut.
TEST_F(Upgrade, goesOnAfterTheProgramWasKilled)
{
    const QStringList clean = cleanUpgrade();
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    ASSERT_NO_FATAL_FAILURE(killTheUpgradePartWay());
    EXPECT_EQ(value("select count(*) from upgrade_journal where kind = 'K'").toInteger() > 0, true);
    // As a release that did not keep the backup's name would have left it: the message says where to look.
    ASSERT_TRUE(sqlca().execute("delete from upgrade_journal where kind = 'B'") &&
                isStored(sqlca().commit()));
    const UpgradeResult resumed = f_autoupdate();
    EXPECT_EQ(resumed.outcome, UpgradeRun::Outcome::Upgraded) << resumed.reason.toStdString();
    EXPECT_EQ(upgradeMessage(resumed),
              "账套升级完成" + olderColumns + "\n升级前的账套备份是第一次升级时写下的，在 " +
                  folder.path("backup") + " 中那一天的文件夹里（账套的升级记录没有记下它的文件名）");
    const QStringList after = dump();
    EXPECT_TRUE(after == clean) << differences(clean, after);
}

// A set whose upgrade was cut off is not worked in, from either frame, by the administrator or a clerk,
// nor right after a try to finish it that failed; the one that finishes it opens it. Each names the backup
// that the first try wrote, and that gives the old set back.
TEST_F(Upgrade, aSetWhoseUpgradeIsNotFinishedIsRefusedAtTheSignInUntilItIs)
{
    ASSERT_NO_FATAL_FAILURE(listOldSet());
    const QStringList old = dump();
    ASSERT_NO_FATAL_FAILURE(killTheUpgradePartWay());
    const QStringList backups = backupsOfTheSet();
    ASSERT_EQ(backups.size(), 1);
    const QString named = "\n升级前的账套备份在 " + backups[0];

    expectRefusedToAllButTheAdministrator(unfinishedUpgradeMessage("老账套"));
    QFile::remove(folder.path("pub_t_func.txt"));
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_FALSE(start({signIn, goOn, signIn, atTheSetList}, true, "w_frame"));
    const QStringList failed = dialogs.takeTexts();
    ASSERT_EQ(failed.size(), 3);
    // The question promises no backup, as a resumed upgrade writes none.
    const QString goOnQuestion = "账套“老账套”的升级上次没有完成，将从停下的地方继续。"
                                 "升级前的账套备份已在第一次升级时写下，这一次不再备份。\n是否现在继续升级？";
    EXPECT_EQ(failed[0], goOnQuestion);
    EXPECT_EQ(failed[1], "导入二级菜单失败");
    EXPECT_THAT(failed[2].toStdString(),
                testing::AllOf(testing::StartsWith("账套升级没有完成：导入二级菜单失败"),
                               testing::EndsWith(named.toStdString())));
    EXPECT_FALSE(windows::find("w_frame"));

    writeFiles();
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(start({signIn, goOn, signIn}, true));
    const QStringList texts = dialogs.takeTexts();
    EXPECT_EQ(texts.value(0), goOnQuestion);
    const QString finished = texts.value(1);
    EXPECT_EQ(finished, "账套升级完成" + olderColumns + named);
    EXPECT_TRUE(windows::find("w_main2"));
    EXPECT_EQ(backupsOfTheSet(), backups);

    TestDatabase restored;
    restored.load(paths::readFile(finished.section("升级前的账套备份在 ", 1)).value_or(QByteArray()));
    ASSERT_TRUE(sqlca().connect(restored.options()));
    const QStringList again = dump();
    EXPECT_TRUE(again == old) << differences(old, again);
}

// The first try's backup may have been cleared away since: the upgrade that goes on says so before it asks,
// and backs the set up as the cut left it before its next step, so that there is something to go back to.
// The end names each file for what it is.
TEST_F(Upgrade, aResumedUpgradeWhoseFirstBackupHasGoneBacksUpTheSetAsItIsFirst)
{
    ASSERT_NO_FATAL_FAILURE(listOldSet());
    ASSERT_TRUE(sqlca().executeImmediate("create trigger refused before insert on pub_t_userfunc for each row"
                                         " if new.funcid = 205025 then signal sqlstate '45000'; end if"));
    const UpgradeResult stopped = f_autoupdate();
    ASSERT_EQ(stopped.outcome, UpgradeRun::Outcome::Failed);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"error1"});
    ASSERT_TRUE(sqlca().executeImmediate("drop trigger refused"));
    ASSERT_TRUE(QFile::remove(stopped.backup));
    const QStringList halfWay = dump();
    const QString gone = "第一次升级前写下的账套备份 " + stopped.backup + " 已不在（被移走或删除了）";

    // Without that backup it does not go on.
    ASSERT_TRUE(paths::writeFile(folder.path("not_a_folder"), "x"));
    ini::write("config.ini", "boot", "bakpath", "not_a_folder");
    const UpgradeResult unsaved = f_autoupdate();
    ini::write("config.ini", "boot", "bakpath", "backup");
    EXPECT_EQ(unsaved.outcome, UpgradeRun::Outcome::Failed);
    EXPECT_THAT(
        upgradeMessage(unsaved).toStdString(),
        testing::AllOf(testing::StartsWith("账套升级没有继续：继续升级前的备份没有写成：无法写入备份文件夹"),
                       testing::HasSubstr(("\n" + gone + "，不能再用它恢复升级前的账套。").toStdString())));
    EXPECT_TRUE(dump() == halfWay);

    boot::write("user", "9999");
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(start({signIn, goOn, signIn}, true));
    const QStringList texts = dialogs.takeTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "账套“老账套”的升级上次没有完成，将从停下的地方继续。\n" + gone +
                            "。继续升级前，将先备份账套现在（升级到一半）的样子。\n是否现在继续升级？");
    const QStringList backups = backupsOfTheSet();
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(backups[0].endsWith("-half-upgraded.sql")) << backups[0].toStdString();
    EXPECT_EQ(texts[1], "账套升级完成" + olderColumns + "\n" + gone +
                            "，不能再用它恢复升级前的账套。\n"
                            "继续升级前写下了升级到一半的账套的备份，在 " +
                            backups[0]);
    EXPECT_EQ(tableCount("upgrade_journal").toInteger(), 0);

    TestDatabase restored;
    restored.load(paths::readFile(backups[0]).value_or(QByteArray()));
    ASSERT_TRUE(sqlca().connect(restored.options()));
    const QStringList again = dump();
    EXPECT_TRUE(again == halfWay) << differences(halfWay, again);
}

// Two programs that go on with one cut-off upgrade: the one that comes second is told at once that the other
// is under way, and changes nothing; the other ends as one run would.
// A table that another user holds past the server's wait for locks stops the upgrade with the statement
// that waited and the table, as a lock, and not as a server that went away.
TEST_F(Upgrade, aTableHeldTooLongIsNamedWithTheStatementThatWaited)
{
    EXPECT_TRUE((Setting{"database", "timeout"}.set("60")));
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    const auto holder = holdingTheTableOfAnEarlyStep();
    const UpgradeResult stopped = f_autoupdate();
    EXPECT_EQ(stopped.outcome, UpgradeRun::Outcome::Failed);
    const std::string told = upgradeMessage(stopped).toStdString();
    EXPECT_THAT(told, testing::HasSubstr("数据库没有做完这一步：\nalter table bill_buy add"));
    EXPECT_THAT(told, testing::HasSubstr("这一步要用的表 bill_buy 被另一个用户或一个断开的连接占着"));
    EXPECT_THAT(told, testing::Not(testing::HasSubstr(DbError::lostServerText)));
}

TEST_F(Upgrade, runsOnceAtATimeForASet)
{
    const QStringList clean = cleanUpgrade();
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    ASSERT_NO_FATAL_FAILURE(killTheUpgradePartWay());
    auto holder = holdingTheTableOfAnEarlyStep();
    UpgradeProcess first(folder.path(), sqlca().database());
    ASSERT_TRUE(first.awaitLockWait(*holder));
    // Read while the other waits, which it does behind the table that it alters and no other.
    const auto journal = [] {
        const Value steps = value("select concat(count(*), ' ', max(seq)) from upgrade_journal");
        sqlca().rollback();
        return steps.toText();
    };
    const QString before = journal();

    const UpgradeResult second = f_autoupdate();
    EXPECT_EQ(upgradeMessage(second), "账套升级没有进行：另一个程序正在升级账套“" + sqlca().database() +
                                          "”，请等它结束后再看是否还要升级\n这一次没有改动账套。");
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    EXPECT_EQ(journal(), before);
    holder.reset();
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(tableCount("upgrade_journal").toInteger(), 0);
    const QStringList after = dump();
    EXPECT_TRUE(after == clean) << differences(clean, after);
}

// A set of the older release that was never upgraded is not worked in either: a normal start in either
// frame, a clerk, and the administrator who declines the upgrade are refused as soon as it is chosen, and
// the set stays as it was. Once upgraded, it is no longer taken for old.
TEST_F(Upgrade, aSetOfTheOlderReleaseIsRefusedAtTheSignInUntilItIsUpgraded)
{
    ASSERT_NO_FATAL_FAILURE(listOldSet());
    const QString set = sqlca().database();
    const QStringList old = snapshot();

    const QString refused = olderReleaseMessage("老账套");
    EXPECT_THAT(refused.toStdString(),
                testing::AllOf(testing::HasSubstr("旧版本"), testing::HasSubstr("--upgrade"),
                               testing::HasSubstr("9999")));
    expectRefusedToAllButTheAdministrator(refused);
    const QString question =
        "将把账套“老账套”升级为本版本的表结构和菜单。升级前将先备份账套。\n是否现在升级？";
    for (const char *frame : {"w_main2", "w_frame"}) {
        SCOPED_TRACE(frame);
        dialogs.answer(dialogs::Answer::No);
        EXPECT_FALSE(start({signIn, goOn, signIn, atTheSetList}, true, frame));
        EXPECT_EQ(dialogs.takeTexts(), (QStringList{question, refused}));
        EXPECT_FALSE(windows::find(frame));
    }
    ASSERT_TRUE(connectToDatabase(set));
    EXPECT_EQ(snapshot(), old);

    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(start({signIn, goOn, signIn}, true));
    const QStringList upgraded = dialogs.takeTexts();
    EXPECT_EQ(upgraded.value(0), question);
    EXPECT_THAT(upgraded.value(1).toStdString(), testing::StartsWith("账套升级完成"));
    widgets::destroyWindows();
    EXPECT_TRUE(start({signIn, goOn, signIn}));
    EXPECT_TRUE(windows::find("w_main2"));
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
}

// A set is known as one of this release by the program's own mark. Whatever 菜单管理 does to the function
// that earlier builds knew a set by (or refuses to do, saying why), the set signs in as this release's in
// either frame.
TEST_F(Upgrade, aSetOfThisReleaseStaysOneWhateverTheMenuManagerDoesToItsFunctions)
{
    boot::write("aly_acc", CentralSchema::account);
    boot::write("user", "9999");
    ini::write("reportphset.ini", "app_env", "tips", "0");
    const auto function = [](w_menu_manager &manager, const QString &column) {
        const int module = manager.dw_1->findValue("moduleid", 207);
        manager.dw_1->scrollToRow(module);
        views::click(*manager.dw_1, module, "modulename");
        const int row = manager.dw_2->findValue("funcname", QString(backup_files::releaseMarker));
        ASSERT_GT(row, 0);
        manager.dw_2->scrollToRow(row);
        views::click(*manager.dw_2, row, column);
    };
    // A deletion where nothing is typed over the column.
    const struct {
        const char *what, *column, *typed;
    } edits[] = {
        {"deleted", "funcname", ""},
        {"renumbered", "funcid", "2070099"},
        {"renamed", "funcname", "单位控制2"},
    };
    for (const auto &[what, column, typed] : edits) {
        SCOPED_TRACE(what);
        central.run("delete from user_database_tbl");
        const QString set = central.addAccountSet("总店");
        ASSERT_TRUE(start({signIn, goOn, signIn}));
        dialogs.takeTexts();
        QPointer<w_menu_manager> manager = widgets::open(std::make_unique<w_menu_manager>());
        ASSERT_TRUE(manager);
        function(*manager, column);
        if (QString(typed).isEmpty()) {
            dialogs.answer(dialogs::Answer::Ok);
            widgets::clickButton(manager, "删除二级");
        } else {
            widgets::press(Qt::Key_A, Qt::ControlModifier);
            widgets::type(typed);
            widgets::clickButton(manager, "保存");
        }
        dialogs.dropUnusedAnswers();
        const QStringList told = dialogs.takeTexts();
        const bool changed = value("select count(*) from pub_t_func where funcid = 2070005 and funcname = '" +
                                   QString(backup_files::releaseMarker) + "'") == Value(0);
        EXPECT_TRUE(changed || !told.filter("不能").isEmpty()) << told.join('\n').toStdString();
        widgets::destroyWindows();
        for (const char *frame : {"w_main2", "w_frame"}) {
            SCOPED_TRACE(frame);
            EXPECT_TRUE(start({signIn, goOn, signIn}, false, frame));
            EXPECT_TRUE(windows::find(frame));
            EXPECT_EQ(dialogs.takeTexts(), QStringList());
            widgets::destroyWindows();
        }
    }
}

// An upgrade that ends at an exit guard before the catalogue is replaced, in a catalogue without the row
// that it renames into this release's mark, still leaves the set one of this release.
TEST_F(Upgrade, aSetWhoseCatalogueLacksTheMarkIsOfThisReleaseOnceUpgraded)
{
    ASSERT_NO_FATAL_FAILURE(listOldSet());
    Transaction &older = olderRelease();
    ASSERT_TRUE(
        older.execute("delete from pub_t_func where funcname = '账套控制'") &&
        older.execute("insert into pub_t_funcmeth (funcid, methid, methname) values (203106, 'A', '新增')") &&
        isStored(older.commit()));
    EXPECT_EQ(UpgradeRun::olderRelease(sqlca()), true);
    EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::EndedEarly);
    EXPECT_EQ(UpgradeRun::unfinished(sqlca()), true);
    ASSERT_TRUE(older.execute("delete from pub_t_funcmeth where funcid = 203106") &&
                isStored(older.commit()));
    EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::Upgraded);
    EXPECT_EQ(UpgradeRun::olderRelease(sqlca()), false);
    EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::AlreadyCurrent);
    dialogs.takeTexts();
    boot::write("user", "9999");
    EXPECT_TRUE(start({signIn, goOn, signIn}));
    EXPECT_TRUE(windows::find("w_main2"));
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
}

// The exit guards end the upgrade where a later release has been, and say so; a failed step rolls back
// its own work and ends it, the steps committed before it staying.
TEST_F(Upgrade, endsAtAnExitGuardOrAFailedStepAndSaysWhich)
{
    const QStringList clean = cleanUpgrade();
    ASSERT_FALSE(clean.isEmpty());
    const QString refusal = "create trigger refused before insert on %1 for each row"
                            " if new.funcid = %2 then signal sqlstate '45000'; end if";
    const auto withoutUserMenus = [this] { QFile::remove(folder.path("pub_t_userfunc.txt")); };
    const auto withOneMatchingRow = [this] {
        ASSERT_TRUE(paths::writeFile(
            folder.path("import_filter_colmn_main.txt"),
            "\xFF\xFE" + encodings::encode(u"01\tbill_tbl\tbill_no\r\n", encodings::Encoding::Utf16Le)));
    };
    struct Case {
        const char *where;
        QStringList prepare;
        std::function<void()> files;
        UpgradeRun::Outcome outcome;
        QString reason;
        QStringList boxes;
        QList<std::pair<QString, Value>> after;
    };
    const Case cases[] = {
        {"function 203106 has methods",
         {"insert into pub_t_funcmeth (funcid, methid, methname) values (203106, 'A', '新增')"},
         {},
         UpgradeRun::Outcome::EndedEarly,
         "功能 203106（费用科目分布表）已有方法",
         {},
         {{"select count(*) from pub_t_funcmeth where funcid = 203106", 1}, {"table company_tbl", 0}}},
        // The guard in front of the page methods passes its block over and the run goes on.
        {"function 205010 has its next-page method",
         {"insert into pub_t_funcmeth (funcid, methid, methname) values (205010, 'U', '下页')"},
         withoutUserMenus,
         UpgradeRun::Outcome::Failed,
         "导入用户菜单失败",
         {"导入用户菜单失败"},
         {{"select count(*) from pub_t_funcmeth where funcid = 205010 and methid = 'N'", 0},
          {"select count(*) from pub_t_funcmeth where funcid = 205011 and methid = 'N'", 0},
          {"table pageface", 1}}},
        {"the matching table has rows",
         {"insert into import_filter_column_main (xh) values ('01')"},
         {},
         UpgradeRun::Outcome::EndedEarly,
         "导入匹配主表 import_filter_column_main 中已有数据",
         {},
         {{"table pageface", 1}, {"table company_tbl", 0}}},
        // What the import read before the guard goes back with the rest of its transaction.
        {"the matching rows table has rows",
         {"insert into import_filter_column (xh) values ('01')"},
         withOneMatchingRow,
         UpgradeRun::Outcome::EndedEarly,
         "导入匹配从表 import_filter_column 中已有数据",
         {},
         {{"table company_tbl", 0},
          {"select count(*) from import_filter_column_main where col_name = 'bill_no'", 0}}},
        {"function 2070003 is in the catalogue",
         {"insert into pub_t_func (funcid, funcname, upid) values (2070003, '新功能', 207)"},
         {},
         UpgradeRun::Outcome::EndedEarly,
         "功能目录中已有功能 2070003",
         {},
         {{"table wl_type_tbl", 1},
          {"select count(*) from pub_t_func where funcid = 2070008", 0},
          {"table parentacc_tbl", 0}}},
        {"the column settings have document kind 21",
         {"insert into column_info (col_en, col_cn, bill_xh) values ('bill_no', '单号', 21)"},
         {},
         UpgradeRun::Outcome::EndedEarly,
         "列设置中已有单据类别 21 的列",
         {},
         {{"select count(*) from pub_t_func where funcid = 2070008", 1},
          {"select count(*) from bill_info where bill_xh = 100", 0},
          {"table parentacc_tbl", 0}}},
        {"function 205025 is refused",
         {refusal.arg("pub_t_func").arg(205025)},
         {},
         UpgradeRun::Outcome::Failed,
         "error",
         {"error"},
         {{"select count(*) from pub_t_func where funcid = 205025", 0},
          {"select count(*) from pub_t_func where funcid = 203112", 1},
          {"table pageface", 0}}},
        {"function 205025's grants are refused",
         {refusal.arg("pub_t_userfunc").arg(205025)},
         {},
         UpgradeRun::Outcome::Failed,
         "error1",
         {"error1"},
         {{"select count(*) from pub_t_func where funcid = 205025", 1},
          {"select count(*) from pub_t_userfunc where funcid = 205025", 0},
          {"table pageface", 0}}},
        {"function 205017 is refused",
         {refusal.arg("pub_t_func").arg(205017)},
         {},
         UpgradeRun::Outcome::Failed,
         "error",
         {"error"},
         {{"table pageface", 1},
          {"select count(*) from pub_t_funcmeth where funcid = 205001 and methid = 'I'", 0}}},
        {"a catalogue file is missing",
         {},
         withoutUserMenus,
         UpgradeRun::Outcome::Failed,
         "导入用户菜单失败",
         {"导入用户菜单失败"},
         {{"select count(*) from pub_t_func where funcid = 2070008", 0},
          {"select count(*) from pub_t_func where funcid = 205025", 1},
          {"select count(*) from pub_t_funcmeth where funcid = 205010 and methid = 'N'", 1},
          {"select count(*) from column_info where bill_xh = 21", 0}}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.where);
        // The install would keep a file changed since it wrote it.
        QFile::remove(folder.path("import_filter_colmn_main.txt"));
        writeFiles();
        if (each.files) {
            ASSERT_NO_FATAL_FAILURE(each.files());
        }
        ASSERT_NO_FATAL_FAILURE(openOldSet());
        for (const QString &statement : each.prepare)
            ASSERT_TRUE(olderRelease().executeImmediate(statement) && isStored(olderRelease().commit()))
                << statement.toStdString();
        const UpgradeResult result = f_autoupdate();
        EXPECT_EQ(result.outcome, each.outcome);
        EXPECT_THAT(result.reason.toStdString(), testing::StartsWith(each.reason.toStdString()));
        EXPECT_EQ(dialogs.takeTexts(), each.boxes);
        for (const auto &[probe, expected] : each.after) {
            const Value found = probe.startsWith("table ") ? tableCount(probe.mid(6)) : value(probe);
            EXPECT_EQ(found.toInteger(), expected.toInteger()) << probe.toStdString();
        }
        EXPECT_FALSE(sqlca().hasPendingWrites());
        const bool ended = each.outcome == UpgradeRun::Outcome::EndedEarly;
        EXPECT_THAT(
            upgradeMessage(result).toStdString(),
            testing::AllOf(testing::HasSubstr(ended ? "账套升级在这一步停下：" : "账套升级没有完成："),
                           testing::HasSubstr("尚未升级完毕")));
        // Only an upgrade that has run to its end counts as done; one that an exit guard ended is taken
        // up again where it stopped once the rows are gone, and decides afresh.
        EXPECT_EQ(tableCount("upgrade_journal").toInteger(), 1);
        if (ended) {
            static const QRegularExpression inserted(
                R"(insert into (\w+) \(([^,)]+)[^)]*\) values \(([^,)]+))");
            const QRegularExpressionMatch row = inserted.match(each.prepare.value(0));
            ASSERT_TRUE(row.hasMatch());
            ASSERT_TRUE(olderRelease().execute(QString("delete from %1 where %2 = %3")
                                                   .arg(row.captured(1), row.captured(2), row.captured(3))) &&
                        isStored(olderRelease().commit()));
            const UpgradeResult again = f_autoupdate();
            EXPECT_EQ(again.outcome, UpgradeRun::Outcome::Upgraded) << again.reason.toStdString();
            EXPECT_EQ(tableCount("upgrade_journal").toInteger(), 0);
            dialogs.takeTexts();
            // With the files of an uncut upgrade, it ends as that one does.
            if (!each.files) {
                const QStringList after = dump();
                EXPECT_TRUE(after == clean) << differences(clean, after);
            }
        }
    }
}

// An upgrade that an exit guard ends is not worked in, from the road of the upgrade either, and nothing
// of this release is made in the set for a sign-in; once the rows are gone, the next run ends as an
// upgrade that nothing stopped, with the older vouchers kept apart and the suppliers not among the
// customers.
TEST_F(Upgrade, aSetThatAGuardEndedIsNotOpenedAndItsNextRunEndsAsAnUncutOne)
{
    const QStringList clean = cleanUpgrade();
    ASSERT_FALSE(clean.isEmpty());
    ASSERT_NO_FATAL_FAILURE(listOldSet());
    const QString set = sqlca().database();
    ASSERT_TRUE(olderRelease().executeImmediate("insert into import_filter_column_main (xh) values ('01')") &&
                isStored(olderRelease().commit()));
    boot::write("user", "9999");
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_FALSE(start({signIn, goOn, signIn, atTheSetList}, true));
    EXPECT_EQ(dialogs.messages.value(1).icon, dialogs::Icon::Warning);
    const QStringList texts = dialogs.takeTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join("\n--\n").toStdString();
    EXPECT_THAT(
        texts[1].toStdString(),
        testing::AllOf(testing::StartsWith("账套升级在这一步停下：导入匹配主表 import_filter_column_main"),
                       testing::HasSubstr("尚未升级完毕")));
    EXPECT_FALSE(windows::find("w_main2"));
    ASSERT_TRUE(connectToDatabase(set));
    EXPECT_EQ(tableCount("upgrade_journal"), Value(1));
    EXPECT_EQ(value("select count(*) from information_schema.columns where table_schema = database()"
                    " and table_name = 'bill_tbl' and column_name = 'kh_mc'"),
              Value(0));
    expectRefusedToAllButTheAdministrator(unfinishedUpgradeMessage("老账套"));

    ASSERT_TRUE(connectToDatabase(set));
    ASSERT_TRUE(olderRelease().executeImmediate("delete from import_filter_column_main") &&
                isStored(olderRelease().commit()));
    const UpgradeResult again = f_autoupdate();
    EXPECT_EQ(again.outcome, UpgradeRun::Outcome::Upgraded) << again.reason.toStdString();
    dialogs.takeTexts();
    EXPECT_EQ(value("select count(*) from old_bill_tbl"), Value(4));
    EXPECT_EQ(value("select count(*) from bill_tbl"), Value(0));
    EXPECT_EQ(value("select count(*) from contacts_tbl where kh_bm = 'G001'"), Value(0));
    // As the fixture had them before the sign-in's password.
    ASSERT_TRUE(sqlca().execute("update bas_operators set pwd = ''") && isStored(sqlca().commit()));
    const QStringList after = dump();
    EXPECT_TRUE(after == clean) << differences(clean, after);
}

// An earlier build recorded nothing of the older vouchers and, once a guard had ended its run, gave
// bill_tbl this release's columns at the sign-in: the run that goes on knows them by the older release's
// own columns that the record kept.
TEST_F(Upgrade, theOlderVouchersAreKeptApartThoughAnEarlierBuildGaveBillTblThisReleasesColumns)
{
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    ASSERT_TRUE(olderRelease().executeImmediate("insert into import_filter_column_main (xh) values ('01')") &&
                isStored(olderRelease().commit()));
    ASSERT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::EndedEarly);
    ASSERT_TRUE(sqlca().execute("delete from upgrade_journal where kind = 'V'") &&
                sqlca().execute("delete from import_filter_column_main") && isStored(sqlca().commit()));
    ASSERT_TRUE(set_templates::addMissingTablesAndColumns(sqlca(), central.name()));
    const UpgradeResult again = f_autoupdate();
    EXPECT_EQ(again.outcome, UpgradeRun::Outcome::Upgraded) << again.reason.toStdString();
    EXPECT_EQ(value("select group_concat(bill_no order by bill_no) from old_bill_tbl"), Value("P1,P2,S1,S2"));
    EXPECT_EQ(value("select count(*) from bill_tbl"), Value(0));
}

// A statement that the database refuses for a reason other than the set having its work already stops
// the upgrade there, named with the database's words; the set stays closed until a run has ended whole.
TEST_F(Upgrade, aRefusedStatementStopsItAndTheNextRunEndsWhole)
{
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    // And a role of the set's own with an operator, which the catalogue's files do not know.
    ASSERT_TRUE(olderRelease().executeImmediate(
                    "create trigger refused before update on contacts_tbl for each row"
                    " signal sqlstate '45000' set message_text = 'contacts are locked'") &&
                olderRelease().execute("insert into bas_roles values ('5', '仓管')") &&
                olderRelease().execute("insert into bas_operators values ('0005', '仓管员', '', '5')") &&
                isStored(olderRelease().commit()));
    const UpgradeResult stopped = f_autoupdate();
    EXPECT_EQ(stopped.outcome, UpgradeRun::Outcome::Failed);
    for (const char *named : {"update contacts_tbl set", "contacts are locked", "其后的升级步骤都还没有做"})
        EXPECT_THAT(stopped.reason.toStdString(), testing::HasSubstr(named));
    EXPECT_THAT(
        upgradeMessage(stopped).toStdString(),
        testing::AllOf(testing::HasSubstr("尚未升级完毕"), testing::Not(testing::HasSubstr("升级完成"))));
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    EXPECT_EQ(tableCount("upgrade_journal"), Value(1));
    EXPECT_EQ(value("select count(*) from contacts_tbl where company > ''"), Value(0));

    ASSERT_TRUE(sqlca().executeImmediate("drop trigger refused"));
    // As an earlier build made the tables of its steps, in the database's character set, which may hold
    // no Chinese.
    ASSERT_TRUE(sqlca().executeImmediate("alter table company_tbl convert to character set latin1"));
    const UpgradeResult whole = f_autoupdate();
    EXPECT_EQ(whole.outcome, UpgradeRun::Outcome::Upgraded) << whole.reason.toStdString();
    EXPECT_EQ(tableCount("upgrade_journal"), Value(0));
    EXPECT_EQ(value("select count(*) from contacts_tbl where company is null or company = ''"), Value(0));
    EXPECT_THAT(upgradeMessage(whole).toStdString(),
                testing::HasSubstr("以下角色没有任何功能的权限，其操作员登录后打不开任何功能：5 仓管。"
                                   "请系统管理员在 菜单管理 中为这些角色授权。"));
}

// Rows that this release's keys or columns would refuse or change stop the upgrade before its first
// change, named so that the administrator can find them; once they are mended, it runs to its end.
TEST_F(Upgrade, rowsThatTheNewTablesWouldRefuseStopItBeforeAnyChange)
{
    const QString fresh = central.addAccountSet();
    const QString longName(101, u'长');
    struct Case {
        const char *where;
        QString make, named, mend;
        QString characterSet = set_templates::characterSet;
    };
    const Case cases[] = {
        {"two customers with one code", "insert into contacts_tbl (kh_bm, kh_mc) values ('K001', '丙客户')",
         "表 contacts_tbl 的 kh_bm 在本版本中不能重复，以下重复：K001（2 行）",
         "update contacts_tbl set kh_bm = 'K003' where kh_mc = '丙客户'"},
        {"two codes that only the set's collation tells apart",
         "insert into contacts_tbl (kh_bm, kh_mc) values ('k001', '丙客户')",
         "表 contacts_tbl 的 kh_bm 在本版本中不能重复，以下重复：K001（2 行）",
         "update contacts_tbl set kh_bm = 'K003' where kh_mc = '丙客户'",
         "character set utf8mb4 collate utf8mb4_bin"},
        {"a name too long for this release",
         "update contacts_tbl set kh_mc = '" + longName + "' where kh_bm = 'K001'",
         "表 contacts_tbl 的列 kh_mc 的值在本版本（varchar(100)）中存不下或会改变：共 1 行（id 1：" +
             longName + "）",
         "update contacts_tbl set kh_mc = '甲客户商行' where kh_bm = 'K001'"},
        {"a table of the name that the older documents take", "create table old_bill_tbl (id int)",
         "已有表 old_bill_tbl，而旧版本的单据要移入这个名字的表：请把它改名",
         "rename table old_bill_tbl to my_bill_tbl"},
        {"a table of the name that the older suppliers take", "create table old_suppliers_tbl (id int)",
         "已有表 old_suppliers_tbl，而旧版本的供应商要移入这个名字的表：请把它改名",
         "rename table old_suppliers_tbl to my_suppliers_tbl"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.where);
        ASSERT_NO_FATAL_FAILURE(openOldSet(each.characterSet));
        ASSERT_TRUE(olderRelease().execute(each.make) && isStored(olderRelease().commit()));
        const QStringList before = snapshot();
        const UpgradeResult refused = f_autoupdate();
        EXPECT_EQ(refused.outcome, UpgradeRun::Outcome::Failed);
        EXPECT_EQ(upgradeMessage(refused), "账套升级没有开始：账套中有以下数据不合本版本的表，请先改正：\n" +
                                               each.named + "\n这一次没有改动账套。");
        EXPECT_EQ(dialogs.takeTexts(), QStringList());
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(backupsOfTheSet(), QStringList());

        ASSERT_TRUE(olderRelease().execute(each.mend) && isStored(olderRelease().commit()));
        EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::Upgraded);
        EXPECT_EQ(structureDifferences(sqlca().database(), fresh), QStringList());
    }
}

// A table of a character set that cannot hold the Chinese that the steps write would stop the upgrade
// half-way: it is named before the first change with the way to convert it, and once converted the set
// upgrades whole.
TEST_F(Upgrade, aTableOfACharacterSetWithoutChineseStopsItBeforeAnyChange)
{
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    ASSERT_TRUE(
        sqlca().executeImmediate("alter table import_filter_column_main convert to character set latin1"));
    const QStringList before = snapshot();
    const UpgradeResult stopped = f_autoupdate();
    EXPECT_EQ(stopped.outcome, UpgradeRun::Outcome::Failed);
    EXPECT_TRUE(stopped.untouched);
    EXPECT_THAT(
        stopped.reason.toStdString(),
        testing::AllOf(testing::HasSubstr("表 import_filter_column_main 的列 xh、"),
                       testing::HasSubstr("是 latin1 字符集"),
                       testing::HasSubstr("alter table `import_filter_column_main` convert to character set "
                                          "utf8mb4 collate utf8mb4_general_ci")));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(backupsOfTheSet(), QStringList());

    ASSERT_TRUE(sqlca().executeImmediate("alter table `import_filter_column_main` convert to character set "
                                         "utf8mb4 collate utf8mb4_general_ci"));
    const UpgradeResult whole = f_autoupdate();
    EXPECT_EQ(whole.outcome, UpgradeRun::Outcome::Upgraded) << whole.reason.toStdString();
}

TEST_F(Upgrade, aBackupThatFailsStopsItBeforeAnyChange)
{
    ASSERT_NO_FATAL_FAILURE(openOldSet());
    ASSERT_TRUE(paths::writeFile(folder.path("not_a_folder"), "x"));
    ini::write("config.ini", "boot", "bakpath", "not_a_folder");
    const QStringList before = snapshot();
    const UpgradeResult result = f_autoupdate();
    EXPECT_EQ(result.outcome, UpgradeRun::Outcome::Failed);
    EXPECT_TRUE(result.untouched);
    EXPECT_THAT(
        upgradeMessage(result).toStdString(),
        testing::AllOf(testing::HasSubstr("账套升级没有开始：升级前的备份没有写成：无法写入备份文件夹"),
                       testing::HasSubstr("这一次没有改动账套")));
    EXPECT_EQ(snapshot(), before);
    ini::write("config.ini", "boot", "bakpath", "backup");
    EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::Upgraded);
}

TEST_F(Upgrade, leavesASetOfThisReleaseAsItIs)
{
    ASSERT_TRUE(connectToDatabase(central.addAccountSet()));
    const QStringList created = snapshot();
    EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::AlreadyCurrent);
    EXPECT_EQ(snapshot(), created);

    // One made before the table of the saves' tokens gets it.
    ASSERT_TRUE(sqlca().executeImmediate("drop table commit_token"));
    EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::AlreadyCurrent);
    EXPECT_EQ(snapshot(), created);
}

// Upgraded, a set of the older release has a new set's structure, whether the steps ran to their end or an
// exit guard stopped until its rows were gone: each table's columns, keys and indexes as the templates define
// them, and the rows that a new set starts with, where the set has none of its own for the same thing. What
// the older release stored stays. And one that an earlier build upgraded gets what it lacks once it is signed
// into.
TEST_F(Upgrade, leavesAnOldSetWithAllThatANewSetHas)
{
    const QString fresh = central.addAccountSet();
    const struct {
        const char *how;
        QString prepare;
        QString characterSet;
        QString ownCollation; // of the older release's own columns, which keep it
        QString laterDefault; // of the database, changed once its tables were made
    } ends[] = {{"to the end", {}, set_templates::characterSet, "utf8mb4_general_ci"},
                {"at an exit guard",
                 "insert into pub_t_funcmeth (funcid, methid, methname) values (203106, 'A', '新增')",
                 set_templates::characterSet, "utf8mb4_general_ci"},
                // Whose columns print no collation, being of their table's.
                {"to the end from a database of another collation",
                 {},
                 "character set utf8mb4 collate utf8mb4_unicode_ci",
                 "utf8mb4_unicode_ci"},
                {"to the end from a database of another character set",
                 {},
                 "character set gbk collate gbk_chinese_ci",
                 "gbk_chinese_ci"},
                // Where the tables that the steps make would take the database's character set, which holds
                // no Chinese.
                {"to the end from tables of this character set in a database of another",
                 {},
                 set_templates::characterSet,
                 "utf8mb4_general_ci",
                 "character set latin1 collate latin1_swedish_ci"}};
    for (const auto &[how, prepare, characterSet, ownCollation, laterDefault] : ends) {
        SCOPED_TRACE(how);
        ASSERT_NO_FATAL_FAILURE(openOldSet(characterSet));
        const QString set = sqlca().database();
        if (!laterDefault.isEmpty()) {
            central.run("alter database " + set + " " + laterDefault);
            ASSERT_TRUE(connectToDatabase(set));
            // Names of companies, which the steps copy into a table that they make.
            ASSERT_TRUE(
                olderRelease().execute("update account_tbl set company = '总店' where company = 'A'") &&
                isStored(olderRelease().commit()));
        }
        // The set's own units and its own numbering of products; a supplier whose name no customer could
        // have, which goes with the suppliers.
        ASSERT_TRUE(
            olderRelease().execute("insert into fz_tbl values ('cp_unit', '吨', 'D')") &&
            olderRelease().execute(
                "update contacts_tbl set kh_mc = repeat('乙', 101) where kh_bm = 'G001'") &&
            olderRelease().execute("insert into bmgz_tbl values ('cp_tbl', '0', '前缀+流水号', 'CP', 3)") &&
            (prepare.isEmpty() || olderRelease().execute(prepare)) && isStored(olderRelease().commit()));
        EXPECT_THAT(structureDifferences(set, fresh).join('\n').toStdString(),
                    testing::AllOf(testing::HasSubstr("bill_tbl.kh_mc: missing"),
                                   testing::HasSubstr("ysyf_hx.id: missing"),
                                   testing::HasSubstr("contacts_tbl.kh_mc: varchar(200)"),
                                   testing::HasSubstr("lacks contacts_tbl unique (kh_bm)"),
                                   testing::HasSubstr("lacks person_tbl unique (person_bm)")));
        if (ownCollation != "utf8mb4_general_ci") {
            EXPECT_THAT(
                structureDifferences(set, fresh).join('\n').toStdString(),
                testing::AllOf(testing::HasSubstr((ownCollation + " / varchar").toStdString()),
                               testing::HasSubstr(("bas_operators: " + ownCollation + " / ").toStdString())));
        }
        UpgradeResult result = f_autoupdate();
        // An exit guard leaves the set not upgraded until the rows that it found are gone.
        if (!prepare.isEmpty()) {
            EXPECT_EQ(result.outcome, UpgradeRun::Outcome::EndedEarly);
            ASSERT_TRUE(olderRelease().execute("delete from pub_t_funcmeth where funcid = 203106") &&
                        isStored(olderRelease().commit()));
            result = f_autoupdate();
        }
        EXPECT_EQ(result.outcome, UpgradeRun::Outcome::Upgraded) << result.reason.toStdString();
        EXPECT_EQ(structureDifferences(set, fresh), QStringList());
        EXPECT_EQ(value("select group_concat(company order by id) from company_tbl"),
                  Value(laterDefault.isEmpty() ? "A,B" : "总店,B"));
        // The steps that compare the older columns with ids made text, whatever the set's collation.
        EXPECT_EQ(value("select group_concat(company order by id) from contacts_tbl"),
                  value("select company from wl_lb_tbl order by id limit 1"));
        EXPECT_EQ(value("select group_concat(concat(bill_no, ' ', dfkm) order by id) from old_bill_tbl"),
                  Value("S1 3,S2 3,P1 3,P2 2"));
        EXPECT_EQ(firstRowsLacking(set, fresh),
                  firstRowsOf(fresh, "where pj_lb = 'cp_tbl' or fz_column = 'cp_unit'"));
        EXPECT_EQ(value("select group_concat(fz_value) from fz_tbl where fz_column = 'cp_unit'"),
                  Value("吨"));
        EXPECT_EQ(value("select qzui from bmgz_tbl where pj_lb = 'cp_tbl'"), Value("CP"));

        EXPECT_EQ(value("select group_concat(bill_no order by id) from old_bill_tbl"), Value("S1,S2,P1,P2"));
        // The older release's own columns in a table of this release keep their collation.
        EXPECT_EQ(
            value("select collation_name from information_schema.columns where table_schema = database()"
                  " and table_name = 'person_tbl' and column_name = 'person'"),
            Value(ownCollation));
        EXPECT_EQ(value("select group_concat(kh_mc) from contacts_tbl"), Value("甲客户商行"));
        EXPECT_EQ(value("select concat(kh_bm, ' ', char_length(kh_mc)) from old_suppliers_tbl"),
                  Value("G001 101"));
    }

    // What the upgrade of an earlier build left out is made at the sign-in.
    central.run("delete from user_database_tbl where database_name = ?", {fresh});
    ASSERT_NO_FATAL_FAILURE(listOldSet());
    const QString set = sqlca().database();
    ASSERT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::Upgraded);
    ASSERT_TRUE(sqlca().executeImmediate("drop table pub_userlast") &&
                sqlca().executeImmediate("alter table columnset_tbl drop column db_col"));
    boot::write("user", "0001");
    EXPECT_TRUE(start({signIn, goOn, signIn}));
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    EXPECT_EQ(lackingOfANewSet(set, fresh), QStringList());
}

// A clerk's round in a set of the older release, once upgraded, by operators whose passwords are empty as
// that release kept them: the navigation page with this release's modules, the customers that the older
// release stored without its suppliers, the products, the receipts without the older documents, a receipt, a
// delivery note saved and printed under this release's numbers, a person whose code is taken, and the exit;
// then the customers in the classic frame. Nothing on the way meets a table or a column that the set lacks.
TEST_F(Upgrade, aClerkWorksInAnUpgradedSetWithoutADatabaseError)
{
    ASSERT_NO_FATAL_FAILURE(listOldSet());
    ASSERT_TRUE(olderRelease().execute("update bas_operators set pwd = ''") &&
                isStored(olderRelease().commit()));
    // The initial password of the sign-in lets each in, and becomes his own.
    boot::write("user", "9999");
    dialogs.answer(dialogs::Answer::Yes);
    ASSERT_TRUE(start({signIn, goOn, signIn}, true));
    ASSERT_THAT(dialogs.takeTexts().value(1).toStdString(), testing::StartsWith("账套升级完成"));
    widgets::destroyWindows();

    wallclock::freeze(QDateTime({2024, 3, 5}, {10, 0}));
    ScriptedPrinter printer;
    boot::write("user", "0001");
    ASSERT_TRUE(start({signIn, goOn, signIn}));
    EXPECT_TRUE(secrets::verifyPassword(
        "683", value("select pwd from bas_operators where code_operator = '0001'").toText()));
    auto *frame = dynamic_cast<w_main2 *>(windows::find("w_main2"));
    ASSERT_TRUE(frame);
    const auto open = [frame](const QString &button) {
        widgets::click(frame->uo_1->button(button));
        widgets::settle();
        return frame->of_getactivewindow();
    };
    const auto names = [](const w_kh &customers) {
        QStringList shown;
        for (int row = 1; row <= customers.dw_browse->rowCount(); ++row)
            shown << customers.dw_browse->text(row, "kh_mc");
        return shown;
    };
    open("功能导航");
    widgets::screenshot(frame, "upgraded_set_navigation");
    auto *customers = dynamic_cast<w_kh *>(open("客户资料"));
    ASSERT_TRUE(customers);
    EXPECT_EQ(names(*customers), QStringList{"甲客户商行"});
    widgets::screenshot(frame, "upgraded_set_customers");
    // The supplier is kept whole, apart from the customers.
    EXPECT_EQ(value("select concat_ws('|', id, kh_bm, kh_mc, memory_code, short_name, lb_bm, kh_type)"
                    " from old_suppliers_tbl"),
              Value("2|G001|乙供应商公司|YGYSGS|乙供应商|000|2"));
    open("货品资料");
    auto *receipts = dynamic_cast<EditableList *>(open("收    款"));
    ASSERT_TRUE(receipts);
    EXPECT_EQ(receipts->dw_browse->rowCount(), 0);
    widgets::screenshot(frame, "upgraded_set_receipts");
    widgets::press(Qt::Key_A, Qt::AltModifier);
    widgets::type("\njkhsh\n20");
    widgets::press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功!"});
    EXPECT_EQ(value("select concat(bill_no, ' ', kh_mc, ' ', je) from bill_tbl"),
              Value("SK202403050001 甲客户商行 20.00"));
    auto *note = dynamic_cast<w_delivery_note *>(open("送  货  单"));
    ASSERT_TRUE(note);
    delivery_notes::fill(*note, "甲客户商行", 2);
    widgets::press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_EQ(
        value("select concat(m.bill_no, ' ', kh_mc, count(*)) from vrn_main_tbl m join sh_detail_tbl using "
              "(main_id)"),
        Value("XS202403050001 甲客户商行2"));
    widgets::press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_THAT(pdf::read(printer.jobs[0].file).value(0).text().toStdString(),
                testing::AllOf(testing::HasSubstr("XS202403050001"), testing::HasSubstr("甲客户商行")));
    widgets::screenshot(frame, "upgraded_set_note");
    frame->of_select_function(206006);
    widgets::settle();
    auto *persons = dynamic_cast<EditableList *>(frame->of_getactivewindow());
    ASSERT_TRUE(persons);
    for (const char *name : {"张三", "李四"}) {
        toolbar::click(*persons->dw_toolbar, "新增");
        widgets::type(QString("P01\n") + name);
        toolbar::click(*persons->dw_toolbar, "保存");
    }
    EXPECT_THAT(dialogs.takeTexts().mid(0, 2),
                testing::ElementsAre(QString("保存成功!"), QString("存在重复记录或编码，请检查")));
    EXPECT_EQ(value("select group_concat(person_mc) from person_tbl where person_bm = 'P01'"), Value("张三"));
    wallclock::freeze({});
    // The refused person is still on the screen.
    dialogs.answer(dialogs::Answer::Yes);
    dialogs.answer(dialogs::Answer::No);
    widgets::click(frame->uo_1->button("退出系统"));
    EXPECT_EQ(dialogs.takeTexts(), (QStringList{"您真的要退出系统吗？", "数据修改过,保存吗?"}));
    EXPECT_TRUE(windows::all().isEmpty());

    ASSERT_TRUE(start({signIn, goOn, signIn}, false, "w_frame"));
    MainFrame *classic = context().mainFrame;
    ASSERT_TRUE(classic);
    classic->of_select_function(206002);
    widgets::settle();
    customers = nullptr;
    for (Window *sheet : classic->documents())
        customers = customers ? customers : dynamic_cast<w_kh *>(sheet);
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    ASSERT_TRUE(customers);
    EXPECT_EQ(names(*customers), QStringList{"甲客户商行"});
    dialogs.answer(dialogs::Answer::Yes);
    classic->frameWindow()->close();
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"您真的要退出系统吗？"});
}

} // namespace
