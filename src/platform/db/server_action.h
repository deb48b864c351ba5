#pragma once

#include "platform/db/transaction.h"

#include <functional>
#include <optional>

// What the user waits for in one action is one time limit, however many statements or reconnects the action
// holds: once a statement of it has found the server lost or silent, the rest of it fails at once with the
// same error, and nothing more waits on the server until the next action. The user interface makes each
// event that it hands out an action, and an event loop that a handler waits in starts actions of its own
// meanwhile; a statement outside any action is one by itself.
namespace server_action {

// The outermost scope of a thread begins an action and the last one ends it.
class Scope
{
public:
    Scope();
    Scope(const Scope &) = delete;
    ~Scope();
};

// Lets the events of a nested event loop be actions of their own, and gives the action around it back
// afterwards, as it was.
class Pause
{
public:
    Pause();
    Pause(const Pause &) = delete;
    ~Pause();

private:
    int m_depth;
    std::optional<DbError> m_failure;
    bool m_restartTried;
    bool m_told;
};

// The lost server that the current action has met, if it has.
std::optional<DbError> failure();
void noteFailure(const DbError &error);

// Whether the user is still to be told of this error: yes, unless it is the lost server that the current
// action has told of already. What shows a database's error asks first, so that an action that meets a lost
// server shows one message, however many lists it reads.
bool toBeTold(const DbError &error);

// Starts the program's own server again when a connection finds it gone, at most once an action. It says
// whether the server answers now; a server that is not the program's own is never started.
using Restarter = std::function<bool(const ConnectOptions &options)>;
void setRestarter(Restarter restarter);
bool tryRestart(const ConnectOptions &options);

} // namespace server_action
