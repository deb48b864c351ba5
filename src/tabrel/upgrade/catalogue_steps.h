#pragma once

#include "tabrel/upgrade/upgrade_run.h"

#include <optional>
#include <utility>

// The rows that an upgrade adds to the function catalogue, and how it copies a function's methods and
// grants from a model function.
namespace catalogue_steps {

struct Function {
    int funcid;
    QString name;
    int upid;
    QString runwhat;
    int efismenu = 1;
    QString help = {}; // empty: the name
};

struct Method {
    int funcid;
    QString methid;
    QString methname;
    QString method;
    QString uppict;
    QString hint;
    int ordernum;
    int spacenum = 0;
    // The table's own defaults stand in for indexnum and tabseq when false.
    bool withIndex = true;
};

// The built-in roles that new methods are granted to.
inline const QStringList builtInRoles{"0000", "4"};

BoundStatement insertFunction(const Function &function);
BoundStatement insertMethod(const Method &method);
QString grantFunction(const QString &role, int funcid);
QString grantMethod(const QString &role, int funcid, const QString &methid);
QString removeFunction(const QString &table, int funcid);

enum class Help { Copied, Left };
// Copies of the model's rows for the new function: its methods, the grants of the function to roles
// (with comflag and comtimes 0), and the grants of its methods. `fromRole` takes the method grants of
// that role of the model only.
QString copyMethods(int funcid, int model, Help help);
QString copyGrants(int funcid, int model);
QString copyMethodGrants(int funcid, int model, const QString &toRole = {}, const QString &fromRole = {});

// A method with its grants to the built-in roles, then one commit.
void addGrantedMethod(UpgradeRun &run, const Method &method);

// How a new function takes the methods and grants of its model.
struct CloneWay {
    Help help = Help::Left;
    // When set, a failure of the function row or of its grants ends the upgrade: the first title goes with
    // the message "error", the second with "error1". Otherwise nothing is checked.
    std::optional<std::pair<QString, QString>> stopTitles;
    bool oneCommit = false; // else each statement is committed
    bool clearMethodGrants = false;
    // Empty: the model's grants are copied, role by role. Else these roles get the function, and the
    // methods that role 0000 has of the model.
    QStringList roles;
};
// The function row, its grants, its methods and the grants of those. False when the upgrade ends.
[[nodiscard]] bool cloneFunction(UpgradeRun &run, const Function &function, int model, const CloneWay &way);

} // namespace catalogue_steps
