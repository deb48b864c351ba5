#include "platform/db/server_wait.h"

namespace server_wait {
namespace {

std::function<void(bool)> &indicator()
{
    static std::function<void(bool)> shown;
    return shown;
}

// Per thread, since other threads wait on connections of their own.
thread_local int depth = 0;

} // namespace

void setIndicator(std::function<void(bool waiting)> shown)
{
    indicator() = std::move(shown);
}

Scope::Scope()
{
    if (depth++ == 0 && indicator())
        indicator()(true);
}

Scope::~Scope()
{
    if (--depth == 0 && indicator())
        indicator()(false);
}

} // namespace server_wait
