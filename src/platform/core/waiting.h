#pragma once

#include <QElapsedTimer>
#include <QThread>

#include <functional>

// What a thread does while it waits for work that goes on elsewhere, such as a workbook that a child process
// reads or a file that a thread of its own writes: a user interface paints meanwhile. The waiting code calls
// started() once the work has begun, which runs the task at once, and then meanwhile() as often as it likes,
// which runs it every few hundredths of a second.
namespace waiting {

// While one lives, meanwhile() in its thread runs its task; the one made last holds. The thread of the user
// interface makes them.
class Meanwhile
{
public:
    explicit Meanwhile(std::function<void()> task);
    Meanwhile(const Meanwhile &) = delete;
    ~Meanwhile();

private:
    friend void started();
    friend void meanwhile();
    friend void elsewhere(const std::function<void()> &work);

    bool isHere() const;

    std::function<void()> m_task;
    QThread *m_thread;
    qint64 m_process;
    QElapsedTimer m_lastRun;
    Meanwhile *m_outer;
};

void started();
void meanwhile();

// Runs `work` in a thread of its own while this thread calls meanwhile(), where a Meanwhile lives in this
// thread; else runs it here. The work must not touch what the task does. What it throws is thrown here.
void elsewhere(const std::function<void()> &work);

} // namespace waiting
