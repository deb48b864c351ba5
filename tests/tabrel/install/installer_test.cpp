/*
 * Installs a central schema on a real database server and checks what ends up in it, in the
 * account sets made from it and in the rights of the database user. Some tests call Installer
 * within the test process, others start the built program and judge it by exit status and output.
 * Both ways work on the fixture's temporary folder and central schema, so a test may damage
 * tables, users or settings first and then see what an installation repairs or refuses.
 */
#include "tabrel/install/installer.h"

#include "platform/core/secrets.h"
#include "support/central_schema.h"
#include "support/printers.h"
#include "support/program_folder.h"
#include "tabrel/account_sets/f_generate_user.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"

#include <QCoreApplication>
#include <QProcess>
#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

class InstallerTest : public testing::Test
{
protected:
    // The output is a std::string because the HasSubstr matcher does not take a QString.
    struct Outcome {
        int status;
        std::string output;
    };
    // Runs the program to its end and returns its exit code with both output channels in one text.
    // The environment is replaced, not extended, and names a Qt platform that does not exist, so a
    // program that tried to open a GUI would fail here. Closing the write channel gives the
    // program an end of input; without it, one that reads on would wait until the two minutes are
    // over.
    Outcome command(const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess program;
        program.setWorkingDirectory(folder.path());
        program.setEnvironment({"QT_QPA_PLATFORM=no-display", "LANG=C.UTF-8"});
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QCoreApplication::applicationDirPath() + "/tabrel", arguments);
        program.write(input);
        program.closeWriteChannel();
        EXPECT_TRUE(program.waitForFinished(120'000) && program.exitStatus() == QProcess::NormalExit);
        return {program.exitCode(), program.readAll().toStdString()};
    }

    // Declared before the schema, so the folder is there before the schema is built and goes only
    // after it.
    TempProgramFolder folder;
    CentralSchema central;
};

TEST_F(InstallerTest, aNewAccountSetHasEveryTemplateAndEverySeedRow)
{
    // Has to be stored before the set is made, as the set gets its triggers then. The body holds
    // semicolons of its own, so cutting the text at each one would break it.
    central.run("insert into trigger_tbl (syn) values (?)",
                {"create trigger twice before insert on fz_tbl for each row "
                 "begin set new.memory_code = 'A'; set new.memory_code = concat(new.memory_code, 'B'); end"});
    const QString set = central.addAccountSet();

    QStringList made;
    for (const ValueList &row :
         central.rows("select table_name from information_schema.tables where table_schema = '" + set +
                      "' and engine = 'InnoDB' and table_collation = 'utf8mb4_general_ci'"))
        made << row[0].toText();
    QStringList templates = set_templates::tables();
    made.sort();
    templates.sort();
    EXPECT_EQ(made, templates);
    // Fails for a row that is seeded into a template whose rows are not copied. The tokens are the set's
    // own, of its last commit.
    for (const QString &table : set_templates::tables()) {
        if (table == "commit_token")
            continue;
        EXPECT_EQ(central.value("select count(*) from " + set + '.' + table),
                  central.value("select count(*) from " + table))
            << table.toStdString();
    }
    EXPECT_TRUE(secrets::verifyPassword(
        "683",
        central.value("select pwd from " + set + ".bas_operators where code_operator = '9999'").toText()));

    // The trigger sets A and then appends B, so AB shows that both statements ran. The emoji takes
    // four bytes in UTF-8 and survives only where utf8mb4 is used throughout.
    central.run("insert into " + set + ".fz_tbl (fz_column, fz_value) values ('unit', '箱😀')");
    EXPECT_EQ(central.value("select memory_code from " + set + ".fz_tbl where fz_value = '箱😀'"), "AB");
}

TEST_F(InstallerTest, aSecondRunKeepsWhatTheAdministratorChanged)
{
    central.run("update ver_tbl set ver_no = '2.00'");
    central.run("delete from bas_roles where roleid = '4'");

    Installer installer(testServerOptions());
    installer.installSchema();
    installer.installDatabaseUser();
    EXPECT_FALSE(installer.addAccount("admin", "another"));

    // group_concat would show a second version row too, as a list with a comma, so this also
    // catches a seed row added beside the changed one.
    EXPECT_EQ(central.value("select group_concat(ver_no) from ver_tbl"), "2.00");
    EXPECT_EQ(central.value("select count(*) from bas_roles where roleid = '4'"), 0);
    EXPECT_EQ(central.value("select pwd from user_tbl"), secrets::encipher("683", "韩青岚@江陵@6158"));
}

TEST_F(InstallerTest, theCentralSchemaAndTheAccountSetsGetTheTablesAddedSinceTheyWereMade)
{
    const QString set = central.addAccountSet();
    const auto definition = [&] { return central.rows("show create table " + set + ".commit_token"); };
    // Taken before the drop, as the pattern that the restored table must match.
    const QList<ValueList> made = definition();
    central.run("drop table " + set + ".commit_token");
    // The central schema's own tokens are in the template, which an installation may lack though it has run
    // the file that makes it.
    const auto centralDefinition = [&] { return central.rows("show create table commit_token"); };
    const QList<ValueList> templateMade = centralDefinition();
    central.run("drop table commit_token");
    // Such as a set upgraded by an earlier build, which left a column out.
    const auto columns = [&] { return central.rows("show columns from " + set + ".columnset_tbl"); };
    const QList<ValueList> all = columns();
    central.run("alter table " + set + ".columnset_tbl drop column db_col");

    Installer installer(testServerOptions());
    installer.installSchema();
    installer.completeAccountSets();
    EXPECT_EQ(centralDefinition(), templateMade);
    EXPECT_EQ(definition(), made);
    // Compares only the number of columns, so the restored one may stand at another place.
    EXPECT_EQ(columns().size(), all.size());
    // Nothing is left to add by now; the call passes if it does not throw.
    installer.completeAccountSets();
}

TEST_F(InstallerTest, aFileThatFailsLeavesNoRowAndIsRunAgain)
{
    const QString file = folder.path("99_more.sql");
    // The apostrophe in the comment must not open a string, and neither the semicolon in the
    // comment nor the one in 'a;b' may end a statement.
    const QByteArray good =
        "-- it's a comment; with a semicolon\ninsert into msg_tbl (mem) values ('a;b');\n";
    Installer installer(testServerOptions());

    // The good insert runs before the bad one fails, so its row must be undone along with the
    // file.
    ASSERT_TRUE(paths::writeFile(file, good + "insert into missing values (1);"));
    EXPECT_THAT([&] { installer.installSchema(folder.path()); },
                testing::ThrowsMessage<InstallError>(HasSubstr("99_more.sql")));
    ASSERT_TRUE(paths::writeFile(file, good));
    installer.installSchema(folder.path());

    // A row left by the failed run would make this "a;b,a;b".
    EXPECT_EQ(central.value("select group_concat(mem) from msg_tbl"), "a;b");
}

TEST_F(InstallerTest, theDatabaseUserHasNoRightsBeyondItsInstallation)
{
    Transaction db;
    // Without a connection every refusal below would pass for the wrong reason, so the test stops
    // here if there is none.
    ASSERT_TRUE(db.connect(installation::connectOptions(central.name())));
    const QString set = "xn" + f_generate_user();
    // Two of the schema names merely begin with the central schema's name. In a MySQL grant an
    // unescaped underscore stands for any one character, so a loosely written pattern could let
    // the one with x through.
    for (const QString &statement : QStringList{
             "select * from mysql.user",
             "drop table ver_tbl",
             "create database xn" + central.name() + "x12345678",
             "create database xn" + central.name() + "_2_12345678",
             "create user " + set,
         })
        EXPECT_FALSE(db.executeImmediate(statement)) << statement.toStdString();

    // Each statement needs the one before it, and the last removes the schema again.
    for (const QString &statement : QStringList{
             "create database " + set,
             "create procedure " + set + ".nothing() begin end",
             "call " + set + ".nothing()",
             "drop database " + set,
         })
        EXPECT_TRUE(db.executeImmediate(statement)) << db.error().text.toStdString();
}

TEST_F(InstallerTest, theCommandReadsPasswordsFromItsInputAndNeedsNoDisplay)
{
    central.run("drop user " + central.name() + "@localhost");
    // The quote, backslash and semicolon would break a statement that put the password in
    // unescaped; the connection at the end of the test shows that it arrived whole.
    ASSERT_TRUE(installation::databasePassword.set("a;b'c\\密"));

    // The empty first line is the administrator's password, the second the account's. Spaces
    // around the latter are dropped, the one inside it is kept.
    const Outcome outcome =
        command({"--install", "--admin-user", "root", "--account", "店主"}, "\n 口 令' \n");

    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(central.value("select pwd from user_tbl where user_no = '店主'"),
              secrets::encipher("口 令'", installation::accountKey.value()));
    EXPECT_TRUE(Transaction().connect(installation::connectOptions(central.name())));
    // With the files that an upgrade of an older account set reads.
    EXPECT_TRUE(paths::readFile(folder.path("pub_t_userfuncmeth.txt"))
                    .value()
                    .startsWith(QByteArray("\xFF\xFE"
                                           "0\0",
                                           4)));
}

TEST_F(InstallerTest, theCommandSaysWhatIsWrong)
{
    // In the last two cases the input decides, not the setting: no line at all is a missing
    // password, a blank line an empty one.
    const struct {
        Setting setting;
        const char *value;
        QByteArray input;
        const char *message;
    } cases[] = {
        {installation::server, "/nowhere/mysql.sock", "x\n", "cannot connect to /nowhere/mysql.sock"},
        {installation::centralSchema, "a`; drop", "x\n", "central schema's name"},
        {installation::databasePassword, "not-the-password", "x\n", "configured database user and password"},
        {installation::port, "3306", "", "no password was given"},
        {installation::port, "3306", "  \n", "needs a name and a password"},
    };
    for (const auto &[setting, value, input, message] : cases) {
        // Put back after each case, so that the next one fails for its own reason alone.
        const QString before = setting.value();
        ASSERT_TRUE(setting.set(value));
        const Outcome outcome = command({"--install", "--account", "new"}, input);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_THAT(outcome.output, AllOf(HasSubstr(message), Not(HasSubstr("not-the-password"))));
        ASSERT_TRUE(setting.set(before));
    }
    // None of the failed runs may have added the account "new".
    EXPECT_EQ(central.value("select count(*) from user_tbl"), 1);
}

} // namespace
