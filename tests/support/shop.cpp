/*
 * Gives each test a signed-in program on an account set that is built once per process and
 * repaired between tests. ReusedAccountSet notes the state of each table while the set is new;
 * restore() drops the tables that differ and has the missing ones made again. Shop::startAgain()
 * runs it and then connects sqlca() and fills the context as a sign-in would. addFunction() and
 * chooseFunction() store a menu function in the set and select it.
 */
#include "support/shop.h"

#include "support/central_schema.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"

#include <QMap>

namespace {

constexpr auto setTitle = "测试账套";

// Making every table for each test would take too long, so only those that differ are made again.
class ReusedAccountSet
{
public:
    static ReusedAccountSet &instance()
    {
        static ReusedAccountSet set = [] {
            // This folder is gone as soon as the set is made, which is why restore() writes the
            // settings anew each time.
            const TempProgramFolder forItsSettings;
            return ReusedAccountSet();
        }();
        return set;
    }

    ConnectOptions options() const { return m_set.options(); }

    void restore()
    {
        m_central.writeSettings();
        // Triggers and routines do not show in the table states compared below, so they are
        // dropped whether or not a table has changed.
        dropRoutines();
        const auto now = tableStates();
        for (const auto &[table, state] : now.asKeyValueRange()) {
            // For a table that the test added, m_fresh has no entry and gives an empty list, so it
            // differs and is dropped too.
            if (state != m_fresh.value(table))
                m_set.run("drop table `" + table + '`');
        }
        QStringList missing = set_templates::tables();
        // The states were read before the drops, so a table dropped above still differs here and
        // stays in the list. So does one that the test itself dropped, as its state is now empty.
        missing.removeIf([&](const QString &table) { return now.value(table) == m_fresh.value(table); });
        fillAccountSet(m_set.db(), m_central.name(), missing);
    }

private:
    ReusedAccountSet()
    {
        // A connection that an earlier test left in a transaction must give a failure, not a hang.
        m_set.run("set lock_wait_timeout = 10");
    }

    ConnectOptions newSet()
    {
        ConnectOptions root = m_central.options();
        root.database = m_central.addAccountSet(setTitle);
        return root;
    }

    // For each table, its definition (which has its counter) and the checksum of its rows.
    QMap<QString, ValueList> tableStates()
    {
        QMap<QString, ValueList> states;
        for (const ValueList &row : m_set.rows("show tables")) {
            const QString table = row[0].toText();
            // A row inserted and deleted again leaves the checksum as it was, but the counter in
            // the definition has moved on, so the table still counts as changed.
            states[table] = m_set.rows("show create table `" + table + '`').value(0) +
                            m_set.rows("checksum table `" + table + '`').value(0);
        }
        return states;
    }

    void dropRoutines()
    {
        const auto objects =
            m_set.rows("select 'trigger', trigger_name from information_schema.triggers where "
                       "event_object_schema = database() "
                       "union all select routine_type, routine_name from information_schema.routines "
                       "where routine_schema = database()");
        // The first column is the word that the statement needs: trigger, or the routine's type,
        // PROCEDURE or FUNCTION.
        for (const ValueList &row : objects)
            m_set.run("drop " + row[0].toText() + " `" + row[1].toText() + '`');
    }

    // The order of these three counts: m_set connects to the set that newSet() adds through
    // m_central, and m_fresh is read over m_set before a test has touched the tables.
    CentralSchema m_central;
    TestConnection m_set{newSet()};
    QMap<QString, ValueList> m_fresh = tableStates();
};

} // namespace

Shop::Shop() : TestConnection(ReusedAccountSet::instance().options())
{
    // Called in the body because it takes its paths from folder, which is made after the base
    // class.
    startAgain();
}

void Shop::startAgain()
{
    resetContext();
    ReusedAccountSet::instance().restore();
    // Connects only after the restore, so the program's own connection starts on the tables as
    // they were made.
    requireSuccess(sqlca(), sqlca().connect(installation::connectOptions(name())));

    Context &state = context();
    state.gs_path = folder.path();
    state.gs_inipath = folder.path("config.ini");
    state.gs_account = CentralSchema::account;
    state.gs_zt_mc = setTitle;
    state.gs_userid = "9999";
    state.gs_roleid = "0000";
}

Shop::~Shop()
{
    resetContext();
}

void Shop::addFunction(const TestFunction &function)
{
    // The rights tables are cleared as well, or roles granted to an earlier function with this id
    // would keep it.
    for (const QString table : {"pub_t_func", "pub_t_funcmeth", "pub_t_userfunc", "pub_t_userfuncmeth"})
        run("delete from " + table + " where funcid = ?", {function.id});
    run("insert ignore into pub_t_groupfunc (moduleid, modulename) values (?, '测试模块')",
        {function.module});
    run("insert into pub_t_func (funcid, funcname, micohelp, upid, runwhat, runpara) values (?, ?, ?, ?, ?, "
        "?)",
        {function.id, function.name, function.name, function.module, function.window, function.parameter});

    int order = 0;
    for (const TestMethod &method : function.methods) {
        run("insert into pub_t_funcmeth (funcid, methid, methname, method, uppict, hint, ordernum, spacenum) "
            "values (?, ?, ?, ?, ?, ?, ?, ?)",
            {function.id, method.letter, method.name, method.event, method.picture,
             QString(method.name + ',' + method.name), ++order, method.startsGroup ? 1 : 0});
    }
    for (const QString &role : function.roles) {
        run("insert into pub_t_userfunc (usergh, funcid) values (?, ?)", {role, function.id});
        // Copies the methods from pub_t_funcmeth, so it must follow the loop that stores them;
        // each role gets them all.
        run("insert into pub_t_userfuncmeth select ?, funcid, methid from pub_t_funcmeth where funcid = ?",
            {role, function.id});
    }
    chooseFunction(function.id);
}

void Shop::chooseFunction(int id)
{
    const auto found = rows("select funcname, micohelp, runpara from pub_t_func where funcid = ?", {id});
    // An unknown id throws before the context is touched, so the function chosen earlier stays.
    if (found.isEmpty())
        throw std::runtime_error("there is no function " + std::to_string(id));
    const ValueList &row = found.first();
    context().str_lastfunc = {.efid = QString::number(id),
                              .efname = row[0].toText(),
                              .efmicohelp = row[1].toText(),
                              .para = row[2].toText()};
}
