/*
 * Sets up one server and one installation per process and lends them to the tests of a suite. The
 * first fixture builds the static Installation: a private server, an administrator, a run of the
 * program's own installer and a filled account set. Each fixture then connects as root and empties
 * the note tables, and its clerks work from the shared folder. notes() and expectWholeNotes()
 * belong together, since the customer's name carries the number of lines by which the queries
 * judge a note.
 */
#include "support/shared_shop.h"

#include "platform/core/paths.h"
#include "support/central_schema.h"
#include "tabrel/account_sets/set_templates.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <iostream>

namespace {

// Eight digits of the installation's own.
QString newTag()
{
    // The bound itself is excluded, so the number has at most eight digits; 42 becomes 00000042.
    return QString::number(QRandomGenerator::system()->bounded(100'000'000)).rightJustified(8, '0');
}

// Names and passwords differ between installations, so that a test that reached another test's server
// would be refused there instead of working on that test's notes.
struct Installation {
    Installation()
    {
        TestConnection root(server.options());
        if (!PrivateServer::likeTheProgram())
            root.run("set global innodb_file_per_table = 0, global sync_frm = 0"); // tables are made sooner
        root.run(QString("create user %1@'%' identified by '%2'").arg(administrator, administratorPassword));
        root.run(QString("grant all privileges on *.* to %1@'%' with grant option").arg(administrator));
        // The installer signs in as the administrator, so the account and its rights must exist by
        // now. The connection as databaseUser comes after it, because this constructor itself
        // creates only the administrator.
        install();

        ConnectOptions user = server.options();
        user.user = databaseUser;
        user.password = userPassword;
        Transaction db;
        // The set is created over a first connection that does not yet name it; the second
        // connection opens it for the tables. It is marked finished last, when they have been
        // filled.
        requireSuccess(db, db.connect(user) && set_templates::createDatabase(db, accountSet));
        user.database = accountSet;
        requireSuccess(db, db.connect(user));
        fillAccountSet(db, "vrn", set_templates::tables());
        requireSuccess(db, set_templates::markFinished(db, accountSet));
    }

    // With the server's time limit, or the default.
    void writeSettings(int timeoutSeconds = 0) const
    {
        QString settings = QString("[database]\nserver=127.0.0.1\nport=%1\nuser=%2\npassword=%3\n")
                               .arg(server.port())
                               .arg(databaseUser, userPassword);
        if (timeoutSeconds > 0)
            settings += QString("timeout=%1\n").arg(timeoutSeconds);
        if (!paths::writeFile(folder.filePath("tabrel.conf"), settings.toUtf8()))
            throw std::runtime_error("cannot write the settings");
    }

    void install() const
    {
        writeSettings();
        QProcess installer;
        installer.setWorkingDirectory(folder.path());
        installer.start(QCoreApplication::applicationDirPath() + "/tabrel",
                        {"--install", "--admin-user", administrator, "--account", "shop"});
        // The installer reads its answers from standard input, one to a line, with the
        // administrator's password first.
        installer.write((administratorPassword + "\n683\n").toUtf8());
        // The wait has no time limit. A failed start or an exit code other than 0 throws, and the
        // installer's error output goes into the message.
        if (!installer.waitForFinished(-1) || installer.exitCode() != 0)
            throw std::runtime_error("the installation failed: " +
                                     installer.readAllStandardError().toStdString());
    }

    ConnectOptions rootOptions() const
    {
        ConnectOptions options = server.options();
        options.database = accountSet;
        return options;
    }

    // The order of these members counts: the names below are built from tag, and the server is up
    // before the constructor's body connects to it. With the tag 00000042 the account set is
    // xnvrn_00000042.
    const QString tag = newTag();
    const QString accountSet = "xnvrn_" + tag;
    const QString administrator = "boss_" + tag;
    const QString administratorPassword = "secret " + tag;
    const QString databaseUser = "dba_" + tag;
    // It goes into the settings file as it stands, with its quote, semicolon, space and Chinese
    // characters neither quoted nor escaped.
    const QString userPassword = "it's; a 密码 " + tag;
    PrivateServer server{PrivateServer::Network::Loopback};
    QTemporaryDir folder;
};

Installation &installation()
{
    // Made at the first call and kept until the process ends. If the constructor throws, the
    // variable stays unmade and the next call tries again.
    static Installation made;
    return made;
}

} // namespace

SharedShopTest::SharedShopTest() : server(installation().server), root(installation().rootOptions())
{
    // At 1 InnoDB writes and flushes its log at each commit, so a confirmed commit outlives a kill
    // of the server.
    EXPECT_EQ(root.value("select @@innodb_flush_log_at_trx_commit").toInt(), 1);
    // Heads, lines and number series go, while contacts_tbl and cp_tbl keep what earlier tests
    // have stored.
    for (const QString table : {"vrn_main_tbl", "sh_detail_tbl", "max_tbl"})
        root.run("delete from " + table);
}

SharedShopTest::~SharedShopTest()
{
    // Takes back a limit set by limitServerSilence(), because the next test reads the same
    // settings file.
    installation().writeSettings();
}

void SharedShopTest::limitServerSilence(int seconds)
{
    installation().writeSettings(seconds);
}

void SharedShopTest::report(const QString &figures)
{
    std::cout << "[          ] " << figures.toStdString() << std::endl;
}

std::unique_ptr<Clerk> SharedShopTest::newClerk() const
{
    return std::make_unique<Clerk>(installation().folder.path(), installation().accountSet);
}

std::vector<std::unique_ptr<Clerk>> SharedShopTest::readyClerks(int count) const
{
    std::vector<std::unique_ptr<Clerk>> clerks(count);
    std::ranges::generate(clerks, [this] { return newClerk(); });
    // The waiting begins only when all clerks have been made, so that one clerk's opening does not
    // hold up the making of the next.
    for (const auto &clerk : clerks) {
        if (!clerk->finish())
            throw std::runtime_error("a clerk's window did not open");
    }
    return clerks;
}

QStringList SharedShopTest::notes(int count)
{
    QStringList orders;
    while (orders.size() < count) {
        // The serial runs on from call to call, so no customer comes twice within a test. Serial 1
        // gives "enter 客户1-2 2", serial 11 asks for 12 lines, and serial 12 starts over with 1.
        const int serial = ++m_notesOrdered;
        orders << QString("enter 客户%1-%2 %2").arg(serial).arg(1 + serial % 12);
    }
    return orders;
}

// A server killed again soon after it started has been seen to damage its own tables in the recovery at the
// next start, with the test's settings and with the program's alike: a secondary index with an entry too
// many while every row was stored right, or a table whose primary index it calls corrupted. Then the rows
// above may be read wrong.
QString SharedShopTest::tablesCheck()
{
    // One at a time: a table that the server finds damaged at its start may fail the whole statement.
    QStringList damage, unchecked;
    // commit_token's keys decide whether a commit whose answer was lost went through.
    for (const QString table :
         {"vrn_main_tbl", "sh_detail_tbl", "contacts_tbl", "cp_tbl", "max_tbl", "commit_token"}) {
        const auto checked = root.db().selectAll("check table " + table + " extended");
        // A statement that fails is noted and the loop goes on, so the other tables are still
        // checked.
        if (!checked)
            unchecked << table + ": " + root.db().error().text;
        for (const ValueList &row : checked.value_or(QList<ValueList>())) {
            // CHECK TABLE returns the table, the operation, the message type and the message text,
            // so value 3 is the verdict. Any text but OK counts as damage.
            if (row.value(3).toText() != "OK")
                damage << row.value(0).toText() + ": " + row.value(3).toText();
        }
    }
    if (damage.isEmpty() && unchecked.isEmpty())
        return soundTables;
    return QString("The server's tables are %1, so the rows above may not be what the program wrote:\n  ")
               .arg(damage.isEmpty() ? "not all checked" : "damaged") +
           (damage + unchecked).join("\n  ");
}

QSet<QString> SharedShopTest::expectWholeNotes()
{
    // Each query selects only offending rows, so an empty result is a pass. In the first, 客户1-2
    // must have 2 lines whose je adds up to 2 * 3 = 6. A sum over nothing but nulls is null, and
    // <=> then gives false where = would give null, so the head is still reported. In the fourth,
    // the numbers 1, 2 and 4 of one day give a maximum of 4 against a count of 3.
    const std::pair<const char *, const char *> faults[] = {
        {"heads without exactly their lines",
         "select kh_mc from (select kh_mc, substring_index(kh_mc, '-', -1) n, count(id) found, sum(je) total,"
         " sum(l.bill_no = h.bill_no) numbered from vrn_main_tbl h left join sh_detail_tbl l using (main_id)"
         " group by main_id) t where not (found = n and numbered <=> n and total <=> n * (n + 1))"},
        {"lines without a head",
         "select bill_no from sh_detail_tbl where main_id not in (select main_id from vrn_main_tbl)"},
        {"notes stored twice", "select kh_mc from vrn_main_tbl group by kh_mc having count(*) > 1"},
        {"days with a gap in their numbers", "select left(bill_no, 10) from vrn_main_tbl group by 1 having "
                                             "max(mid(bill_no, 11) + 0) <> count(*)"},
        {"series ahead of their notes",
         "select prefix from max_tbl where tbl_name = 'vrn_main_tbl' and max_no <> "
         "(select count(*) from vrn_main_tbl where left(bill_no, 10) = prefix)"},
        {"notes whose customer is not on file once",
         "select kh_mc from vrn_main_tbl h left join contacts_tbl c using (kh_bm, kh_mc) group by main_id "
         "having count(c.id) <> 1"},
        {"lines whose product is not on file once",
         "select l.cp_mc from sh_detail_tbl l left join cp_tbl p on p.cp_mc = l.cp_mc and ifnull(p.cp_gg, "
         "'') = "
         "ifnull(l.cp_gg, '') group by l.id having count(p.id) <> 1 or min(p.cp_bm) <> min(l.cp_bm)"},
    };
    bool faulty = false;
    for (const auto &[fault, select] : faults) {
        // ADD_FAILURE() does not leave the function, so the remaining queries still run and the
        // customers are still returned.
        for (const ValueList &row : root.rows(select)) {
            ADD_FAILURE() << fault << ": " << qPrintable(row[0].toText());
            faulty = true;
        }
    }
    // One check after all queries is enough: it tells whether the rows reported above can be
    // relied on.
    if (faulty)
        ADD_FAILURE() << qPrintable(tablesCheck());
    QSet<QString> customers;
    for (const ValueList &row : root.rows("select kh_mc from vrn_main_tbl"))
        customers << row[0].toText();
    return customers;
}
