/*
 * Checks which result a call to an event gives, once with an extension that swaps the handler
 * during the call and once with a handler that throws.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(CoreEvent, AnExtensionRunsAfterTheHandlerAndGivesTheResult)
{
    std::string order;
    Event<int(char)> event([&](char c) {
        order += c;
        return 1;
    });
    // The swap takes effect from the next call: 'a' still yields the extension's 2, while 'b'
    // reaches only the new handler, so order stays "a!".
    event.extend([&](char) {
        event.replace([](char) { return 3; });
        order += '!';
        return 2;
    });
    EXPECT_EQ(event('a'), 2);
    EXPECT_EQ(event('b'), 3);
    EXPECT_EQ(order, "a!");
}

TEST(CoreEvent, AThrowingHandlerIsLoggedAndTheProgramLives)
{
    // In a child process, because the count of failed handlers cannot be taken back.
    const auto raise = [] {
        const int before = failedHandlerCount();
        const Event<int()> event([]() -> int { throw std::runtime_error("out of paper"); });
        std::_Exit(event() == 0 && failedHandlerCount() == before + 1 ? 0 : 1);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(raise(), testing::ExitedWithCode(0), "out of paper");
}

} // namespace
