/*
 * Keeps a handler's exception from reaching the caller: it is caught, logged and counted for the
 * whole process. An empty std::function counts as a failure too, since calling it throws.
 */
#include "platform/core/event.h"

#include <cstdio>
#include <exception>

namespace {

int failures = 0;

void reportFailure(const char *reason)
{
    ++failures;
    std::fprintf(stderr, "tabrel: an event handler failed: %s\n", reason);
}

} // namespace

bool runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &failure) {
        reportFailure(failure.what());
    } catch (...) {
        reportFailure("unknown exception");
    }
    return false;
}

int failedHandlerCount()
{
    return failures;
}
