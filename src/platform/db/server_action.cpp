#include "platform/db/server_action.h"

#include "platform/db/server_wait.h"

#include <utility>

namespace server_action {
namespace {

// Per thread, since other threads use connections of their own.
thread_local int depth = 0;
thread_local std::optional<DbError> met;
thread_local bool restartTried = false;
thread_local bool told = false;

Restarter &restarter()
{
    static Restarter starts;
    return starts;
}

} // namespace

Scope::Scope()
{
    if (depth++ == 0) {
        met.reset();
        restartTried = false;
        told = false;
    }
}

Scope::~Scope()
{
    --depth;
}

Pause::Pause()
    : m_depth(std::exchange(depth, 0)), m_failure(std::move(met)), m_restartTried(restartTried),
      m_told(std::exchange(told, false))
{
    met.reset();
}

Pause::~Pause()
{
    depth = m_depth;
    met = std::move(m_failure);
    restartTried = m_restartTried;
    told = m_told;
}

std::optional<DbError> failure()
{
    return met;
}

void noteFailure(const DbError &error)
{
    if (depth > 0 && error.isLostServer() && !met)
        met = error;
}

bool toBeTold(const DbError &error)
{
    if (depth == 0 || !error.isLostServer())
        return true;
    return !std::exchange(told, true);
}

void setRestarter(Restarter starts)
{
    restarter() = std::move(starts);
}

bool tryRestart(const ConnectOptions &options)
{
    if (!restarter() || std::exchange(restartTried, true))
        return false;
    const server_wait::Scope waiting;
    return restarter()(options);
}

} // namespace server_action
