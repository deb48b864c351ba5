/*
 * Keeps one state for an action of a thread and lets statements share it through a depth count and
 * a plain pointer. The scope objects set both and put them back when they end, so they have to end
 * in the reverse order of their start. The functions between them read or mark that state, and a
 * depth of zero means that no action runs.
 */
#include "platform/db/server_action.h"

#include "platform/db/server_wait.h"

#include <utility>

namespace server_action {

struct State : std::enable_shared_from_this<State> {
    std::optional<DbError> met;
    bool restartTried = false;
    bool told = false;
    QPointer<QObject> origin;
};

namespace {

// Per thread, since other threads use connections of their own. Plain values, so that a statement made
// while the program ends finds no destroyed state: what holds an action is its outermost scope and what it
// posted.
thread_local int depth = 0;
thread_local State *action = nullptr;

Restarter &restarter()
{
    static Restarter starts;
    return starts;
}

} // namespace

Handle current()
{
    // The thread's pointer owns nothing, so what is posted takes a share here and the state
    // outlives the scope that began it.
    return depth > 0 && action ? action->shared_from_this() : Handle();
}

Scope::Scope()
{
    if (depth++ == 0) {
        m_began = std::make_shared<State>();
        action = m_began.get();
    }
}

Scope::~Scope()
{
    if (--depth == 0 && m_began)
        action = nullptr;
}

Pause::Pause() : m_depth(std::exchange(depth, 0)), m_action(std::exchange(action, nullptr)) {}

Pause::~Pause()
{
    depth = m_depth;
    action = m_action;
}

// A depth of 1 makes a Scope opened inside count as nested, so it begins no action of its own.
Join::Join(Handle joined)
    : m_depth(std::exchange(depth, 1)), m_around(action),
      m_joined(joined ? std::move(joined) : std::make_shared<State>())
{
    action = m_joined.get();
}

Join::~Join()
{
    depth = m_depth;
    action = m_around;
}

void setOrigin(QObject *origin)
{
    if (depth > 0 && action)
        action->origin = origin;
}

QObject *origin()
{
    return depth > 0 && action ? action->origin.data() : nullptr;
}

std::optional<DbError> failure()
{
    return depth > 0 && action ? action->met : std::nullopt;
}

void noteFailure(const DbError &error)
{
    if (depth > 0 && action && error.endsAction() && !action->met)
        action->met = error;
}

bool toBeTold(const DbError &error)
{
    if (depth == 0 || !action || !error.endsAction())
        return true;
    return !std::exchange(action->told, true);
}

void setRestarter(Restarter starts)
{
    restarter() = std::move(starts);
}

bool tryRestart(const ConnectOptions &options, QString *problem)
{
    // Without a restarter the action's one attempt is not used up, and outside an action nothing
    // counts attempts.
    if (!restarter() || (depth > 0 && action && std::exchange(action->restartTried, true)))
        return false;
    const server_wait::Scope waiting;
    QString why;
    const bool answers = restarter()(options, &why);
    if (problem)
        *problem = why;
    return answers;
}

} // namespace server_action
