#pragma once

#include "platform/db/transaction.h"

#include <functional>
#include <memory>
#include <optional>

// What the user waits for in one action is one time limit, however many statements or reconnects the action
// holds: once a statement of it has found the server lost or silent, the rest of it fails at once with the
// same error, and nothing more waits on the server until the next action. The user interface makes each
// event that it hands out an action, and an event loop that a handler waits in starts actions of its own
// meanwhile; a statement outside any action is one by itself. What an action posts to run later is part of
// it, so that a window's opening, which goes on in the events that its open posts, is one action too.
namespace server_action {

struct State;
// The action that is running, as what it posts holds it; empty outside any action.
using Handle = std::shared_ptr<State>;
Handle current();

// The outermost scope of a thread begins an action and the last one ends it.
class Scope
{
public:
    Scope();
    Scope(const Scope &) = delete;
    ~Scope();

private:
    Handle m_began; // by the outermost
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
    State *m_action;
};

// Runs what an action posted as part of that action, whatever runs around it, and gives the action
// around it back afterwards. Without an action it is one by itself.
class Join
{
public:
    explicit Join(Handle action);
    Join(const Join &) = delete;
    ~Join();

private:
    int m_depth;
    State *m_around;
    Handle m_joined;
};

// What the user acted on to begin the current action, as far as the user interface tells; null when unknown.
void setOrigin(QObject *origin);
QObject *origin();

// The lost server that the current action has met, if it has, or the refusal to work in its database.
std::optional<DbError> failure();
void noteFailure(const DbError &error);

// Whether the user is still to be told of this error: yes, unless it is the failure that has ended the
// current action and been told of already. What shows a database's error asks first, so that an action that
// meets a lost server shows one message, however many lists it reads.
bool toBeTold(const DbError &error);

// Starts the program's own server again when a connection finds it gone, at most once an action. It says
// whether the server answers now; a server that is not the program's own is never started. A start that
// fails for a cause that the user can mend says which in `problem`, in Chinese, for the message.
using Restarter = std::function<bool(const ConnectOptions &options, QString *problem)>;
void setRestarter(Restarter restarter);
bool tryRestart(const ConnectOptions &options, QString *problem = nullptr);

} // namespace server_action
