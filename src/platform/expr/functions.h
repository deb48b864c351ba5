#pragma once

#include "platform/expr/nodes.h"

// The functions of the expression language, built in and registered.
namespace expr {

struct Function {
    int fewestArguments = 0;
    int mostArguments = 0;
    // Gives no node when the arguments are not of the form that the function needs.
    std::function<NodePointer(const Nodes &arguments)> call;
};

// By lower-case name; null when there is none.
const Function *findFunction(const QString &name);

} // namespace expr
