#pragma once

#include "context/context.h"
#include "support/program_folder.h"
#include "support/test_database.h"

// A row of pub_t_funcmeth; its place in the list gives its order.
struct TestMethod {
    QString letter;
    QString name;
    QString event;
    bool startsGroup = false;
    QString picture = "New!";
};

struct TestFunction {
    int id;
    QString name;
    QString window;
    QList<TestMethod> methods;
    QString parameter;
    int module = 206;
    QStringList roles = {"0000", "4"}; // granted the function and all its methods
};

// The state just after operator 9999 has signed in to a new account set: a temporary program folder with
// the installation's settings, and sqlca() connected as the database user. The process has one such set,
// which each new Shop puts back as it was made: rows, counters, columns, tables and triggers.
// run(), value() and rows() use a second connection with all rights, and so see only what is committed.
class Shop : public TestConnection
{
public:
    Shop();
    ~Shop();

    // The state that a new Shop finds, for a second try within one test: the set as it was made, sqlca on
    // it, operator 9999 signed in. The program folder and what the test did outside the set stay.
    void startAgain();

    // Replaces a function with the same id, and chooses it.
    void addFunction(const TestFunction &function);
    // Fills str_lastfunc, as the launcher does before it opens the function's window.
    void chooseFunction(int id);

    TempProgramFolder folder;
};
