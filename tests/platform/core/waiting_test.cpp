#include "platform/core/waiting.h"

#include <QSemaphore>

#include <gtest/gtest.h>

namespace {

// The work goes on in a thread of its own until this thread has done what it does meanwhile; what the work
// throws comes out here. Without a Meanwhile, and in another thread than the one that made it, the work is
// done where it is asked for.
TEST(Waiting, workGoesOnElsewhereWhileThisThreadDoesItsTask)
{
    QThread *const here = QThread::currentThread();
    QSemaphore taskRan;
    QList<QThread *> taskThreads;
    QThread *workThread = nullptr;
    {
        const waiting::Meanwhile meanwhile([&] {
            taskThreads << QThread::currentThread();
            taskRan.release();
        });
        waiting::elsewhere([&] {
            workThread = QThread::currentThread();
            EXPECT_TRUE(taskRan.tryAcquire(1, 180'000));
        });
        EXPECT_NE(workThread, here);
        EXPECT_EQ(taskThreads.value(0), here);
        EXPECT_THROW(waiting::elsewhere([] { throw std::runtime_error("stopped"); }), std::runtime_error);

        const std::unique_ptr<QThread> other(QThread::create([&] {
            waiting::elsewhere([&] { workThread = QThread::currentThread(); });
            waiting::meanwhile();
        }));
        const qsizetype runs = taskThreads.size();
        other->start();
        other->wait();
        EXPECT_EQ(workThread, other.get());
        EXPECT_EQ(taskThreads.size(), runs);
    }
    waiting::elsewhere([&] { workThread = QThread::currentThread(); });
    EXPECT_EQ(workThread, here);
}

} // namespace
