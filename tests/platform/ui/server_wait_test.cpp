#include "platform/ui/input.h"
#include "support/test_database.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

Qt::CursorShape pointer()
{
    const QCursor *shown = QGuiApplication::overrideCursor();
    return shown ? shown->shape() : Qt::ArrowCursor;
}

TEST(ServerWait, TheBusyPointerShowsWhileAStatementWaitsAndIsGoneAfter)
{
    TestDatabase shop;
    // Read while the window's thread waits for the server, as a user would see it.
    std::atomic<bool> done = false;
    auto seen = std::async(std::launch::async, [&done] {
        for (; !done; std::this_thread::sleep_for(std::chrono::milliseconds(5)))
            if (pointer() == Qt::WaitCursor)
                return true;
        return false;
    });
    const bool answered = shop.db().selectRow("select sleep(1.5)").ok();
    done = true;
    ASSERT_TRUE(answered);
    EXPECT_TRUE(seen.get()) << "no busy pointer while the statement waited";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    {
        const WaitPointer own; // a window's own stays as it is
        ASSERT_TRUE(shop.db().selectRow("select 1").ok());
        EXPECT_EQ(pointer(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
