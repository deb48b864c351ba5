/*
 * Holds the run's single Context, built on first use and rebuilt in place by a reset.
 */
#include "context/context.h"

namespace {

std::optional<Context> &storage()
{
    static std::optional<Context> state(std::in_place);
    return state;
}

} // namespace

Context &context()
{
    return *storage();
}

void resetContext()
{
    storage().emplace();
}
