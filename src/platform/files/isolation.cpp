/*
 * Forks a child that runs the reader and sends its rows, or an error text, back through a pipe.
 * The parent gathers the bytes up to the end of the pipe, reaps the child and only then decodes
 * them. The stream carries no tags, so send() and receive() have to keep the same order of items.
 */
#include "platform/files/isolation.h"

#include "platform/core/waiting.h"

#include <QDataStream>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace files {
namespace {

constexpr rlim_t memoryAllowance = 768 << 20;
constexpr unsigned secondsAllowed = 60;

void applyLimits()
{
    QFile sizes("/proc/self/statm");
    // RLIMIT_AS counts the whole address space, with what the fork inherited, so the allowance
    // goes on top of the present size. 100000 pages of 4096 bytes give a limit of 409600000 +
    // 805306368 bytes.
    const rlim_t pages = sizes.open(QIODevice::ReadOnly) ? sizes.readAll().split(' ')[0].toULongLong() : 0;
    const rlim_t bytes = pages * sysconf(_SC_PAGESIZE) + memoryAllowance;
    const rlimit memory{bytes, bytes};
    const rlimit noCoreFile{0, 0};
    setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_CORE, &noCoreFile);
    // A handler or an ignored signal of the parent's would outlast the fork. The default action
    // ends the child, and readIsolated() knows the timeout by that signal.
    std::signal(SIGALRM, SIG_DFL);
    alarm(secondsAllowed);
}

// Values travel as their type and their text.
void send(QDataStream &out, const Rows &rows)
{
    // The empty text in front says that there is no error and that rows follow.
    out << QString() << qint32(rows.size());
    for (const ValueList &row : rows) {
        out << qint32(row.size());
        for (const Value &value : row)
            out << quint8(value.type()) << value.toText();
    }
    out << qint32(rows.shown.size());
    for (auto shown = rows.shown.cbegin(); shown != rows.shown.cend(); ++shown)
        out << qint64(shown.key().first) << qint64(shown.key().second) << shown->text << shown->unknown;
}

Rows receive(QDataStream &in)
{
    // The status is checked after each item, so an answer that is cut short, or empty, ends as a
    // damaged file.
    const auto next = [&]<class T>(T item) {
        if ((in >> item).status() != QDataStream::Ok)
            throw FileError::damaged();
        return item;
    };
    if (const QString error = next(QString()); !error.isEmpty())
        throw FileError{error};
    RowCollector rows;
    for (qint32 row = 0, rowCount = next(qint32()); row < rowCount; ++row) {
        waiting::meanwhile();
        for (qint32 column = 0, count = next(qint32()); column < count; ++column) {
            const auto type = Value::Type(next(quint8()));
            const Value text = next(QString());
            // A null is not set but still takes up its column. A text that does not convert back
            // to its type stays a text.
            if (type != Value::Type::Null)
                rows.set(row, column, text.convertedTo(type).value_or(text));
        }
    }
    for (qint32 count = next(qint32()); count > 0; --count) {
        const qint64 row = next(qint64()), column = next(qint64());
        const QString text = next(QString());
        rows.setShown(row, column, {text, next(QString())});
    }
    return rows.take();
}

// An exception other than those caught here ends the child, as the function is noexcept, and so
// cannot run on into the parent's code.
[[noreturn]] void runChild(const std::function<Rows()> &reader, int pipe) noexcept
{
    QFile channel;
    channel.open(pipe, QIODevice::WriteOnly);
    QDataStream out(&channel);
    try {
        applyLimits();
        // reader() finishes before send() writes anything, so when it throws, the stream is still
        // empty for the error text.
        send(out, reader());
    } catch (const FileError &failure) {
        out << failure.text;
    } catch (const std::bad_alloc &) {
        out << FileError::workbookTooLarge(QString("读取所需的内存超过 %1 MB").arg(memoryAllowance >> 20))
                   .text;
    }
    // _exit() runs no destructors, so what is still buffered has to go out here.
    channel.flush();
    // Nothing of the parent's, such as its database connection, may be closed down from here.
    _exit(0);
}

// Whatever comes down the pipe until the child closes it; this thread does what it does meanwhile.
QByteArray answerOf(int pipe)
{
    QByteArray answer;
    char buffer[1 << 16];
    for (;;) {
        waiting::meanwhile();
        pollfd ready{pipe, POLLIN, 0};
        // The wait ends after 40 ms, so that meanwhile() has its turn while the child is silent.
        if (const int polled = ::poll(&ready, 1, 40); polled == 0 || (polled < 0 && errno == EINTR))
            continue;
        const ssize_t count = ::read(pipe, buffer, sizeof buffer);
        if (count > 0)
            answer.append(buffer, count);
        else if (count == 0 || errno != EINTR)
            return answer;
    }
}

} // namespace

Rows readIsolated(const std::function<Rows()> &reader)
{
    const FileError noResources{"系统资源不足，无法读取文件"};
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw noResources;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // The reader ends with the program, however the program ends, also if it has ended already.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(1);
        runChild(reader, ends[1]);
    }
    // While this end stays open here, the read cannot see the end of the pipe.
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        throw noResources;
    }

    waiting::started();
    // This comes before waitpid(): a child whose pipe is full blocks until somebody reads, and
    // waiting for it would never end.
    const QByteArray answer = answerOf(ends[0]);
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (answer.isEmpty() && WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        throw FileError::workbookTooLarge(QString("读取超过 %1 秒").arg(secondsAllowed));
    QDataStream in(answer);
    return receive(in);
}

} // namespace files
