/*
 * Keeps a task running at intervals while a thread waits. The living Meanwhile objects form a
 * stack through one shared pointer, whose top is consulted by the functions here.
 */
#include "platform/core/waiting.h"

#include <atomic>
#include <exception>

#include <unistd.h>

namespace waiting {
namespace {

std::atomic<Meanwhile *> innermost = nullptr;

constexpr int pauseMs = 40;

} // namespace

Meanwhile::Meanwhile(std::function<void()> task)
    : m_task(std::move(task)), m_thread(QThread::currentThread()), m_process(getpid()),
      m_outer(innermost.exchange(this))
{}

Meanwhile::~Meanwhile()
{
    // Puts the outer one back, so objects must be destroyed in the reverse order of their making.
    innermost = m_outer;
}

// Other threads may wait too, without a task of theirs, and so may a child process that this thread forked.
bool Meanwhile::isHere() const
{
    return m_thread == QThread::currentThread() && m_process == getpid();
}

void started()
{
    Meanwhile *current = innermost;
    if (!current || !current->isHere() || !current->m_task)
        return;
    current->m_task();
    // Timed from the end of the task, so that a slow one still leaves a pause before its next run.
    current->m_lastRun.start();
}

void meanwhile()
{
    const Meanwhile *current = innermost;
    if (current && current->isHere() && current->m_lastRun.isValid() &&
        !current->m_lastRun.hasExpired(pauseMs))
        return;
    started();
}

void elsewhere(const std::function<void()> &work)
{
    const Meanwhile *current = innermost;
    if (!current || !current->isHere()) {
        work();
        return;
    }
    std::exception_ptr failure;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work();
        } catch (...) {
            // An exception that left the thread's function would end the program. It is kept until
            // wait() has reported the thread finished.
            failure = std::current_exception();
        }
    }));
    worker->start();
    for (started(); !worker->wait(QDeadlineTimer(pauseMs));)
        meanwhile();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace waiting
