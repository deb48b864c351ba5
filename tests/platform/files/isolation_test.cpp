#include "platform/files/isolation.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(Isolation, aReaderThatDiesIsAnError)
{
    const auto dying = [] {
        std::raise(SIGSEGV);
        return files::Rows{{1}};
    };
    EXPECT_THROW(files::readIsolated(dying), files::FileError);
}

TEST(Isolation, aReaderCannotTakeAllMemory)
{
    const auto greedy = [] { return files::Rows{{QByteArray(2LL << 30, 'x').size()}}; };
    EXPECT_THROW(files::readIsolated(greedy), files::FileError);
}

} // namespace
