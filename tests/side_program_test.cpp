#include "support/side_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

const SideProgram::Entry chattering("chattering", [] {
    const auto chatter = [](const QString &what) {
        for (int line = 0; line < 500; ++line)
            SideProgram::tell(QString("at %1 %2").arg(line).arg(what));
    };
    std::thread other(chatter, "pointer busy");
    chatter("message 提示");
    other.join();
    SideProgram::tell("done");
    std::this_thread::sleep_for(std::chrono::hours(1));
    return 0;
});

const SideProgram::Entry ending("ending", [] { return 3; });

// Lines that two threads write come whole; and a program that writes no such line has either ended or is
// still at work, which the failure must tell apart.
TEST(SideProgram, givesWholeLinesAndSaysWhyItGaveNone)
{
    const VirtualDisplay display;
    SideProgram busy("chattering", display);
    for (int line = 0; line < 1000; ++line) {
        const QStringList words = busy.await("at", 60'000);
        ASSERT_EQ(words.size(), 4) << line << ": " << words.join(' ').toStdString()
                                   << busy.silence().toStdString();
    }
    EXPECT_EQ(busy.await("done"), QStringList{"done"});
    EXPECT_TRUE(busy.await("at", 500).isEmpty());
    EXPECT_THAT(busy.silence().toStdString(), testing::StartsWith("the program is still running"));

    SideProgram ended("ending", display);
    EXPECT_TRUE(ended.await("at").isEmpty());
    EXPECT_EQ(ended.silence(), "the program ended with code 3");
}

} // namespace
