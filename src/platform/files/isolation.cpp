#include "platform/files/isolation.h"

#include <QDataStream>
#include <QFile>

#include <csignal>
#include <fcntl.h>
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
    const rlim_t pages = sizes.open(QIODevice::ReadOnly) ? sizes.readAll().split(' ')[0].toULongLong() : 0;
    const rlim_t bytes = pages * sysconf(_SC_PAGESIZE) + memoryAllowance;
    const rlimit memory{bytes, bytes};
    const rlimit noCoreFile{0, 0};
    setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_CORE, &noCoreFile);
    std::signal(SIGALRM, SIG_DFL);
    alarm(secondsAllowed);
}

// Values travel as their type and their text.
void send(QDataStream &out, const Rows &rows)
{
    out << QString() << qint32(rows.size());
    for (const ValueList &row : rows) {
        out << qint32(row.size());
        for (const Value &value : row)
            out << quint8(value.type()) << value.toText();
    }
}

Rows receive(QDataStream &in)
{
    const auto next = [&]<class T>(T item) {
        if ((in >> item).status() != QDataStream::Ok)
            throw FileError::damaged();
        return item;
    };
    if (const QString error = next(QString()); !error.isEmpty())
        throw FileError{error};
    RowCollector rows;
    for (qint32 row = 0, rowCount = next(qint32()); row < rowCount; ++row) {
        for (qint32 column = 0, count = next(qint32()); column < count; ++column) {
            const auto type = Value::Type(next(quint8()));
            const Value text = next(QString());
            if (type != Value::Type::Null)
                rows.set(row, column, text.convertedTo(type).value_or(text));
        }
    }
    return rows.take();
}

[[noreturn]] void runChild(const std::function<Rows()> &reader, int pipe) noexcept
{
    QFile channel;
    channel.open(pipe, QIODevice::WriteOnly);
    QDataStream out(&channel);
    try {
        applyLimits();
        send(out, reader());
    } catch (const FileError &failure) {
        out << failure.text;
    } catch (const std::bad_alloc &) {
        out << FileError::workbookTooLarge(QString("读取所需的内存超过 %1 MB").arg(memoryAllowance >> 20))
                   .text;
    }
    channel.flush();
    // Nothing of the parent's, such as its database connection, may be closed down from here.
    _exit(0);
}

} // namespace

Rows readIsolated(const std::function<Rows()> &reader)
{
    const FileError noResources{"系统资源不足，无法读取文件"};
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw noResources;
    const pid_t child = fork();
    if (child == 0)
        runChild(reader, ends[1]);
    close(ends[1]);
    QFile channel;
    channel.open(ends[0], QIODevice::ReadOnly, QFile::AutoCloseHandle);
    if (child < 0)
        throw noResources;

    const QByteArray answer = channel.readAll();
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (answer.isEmpty() && WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        throw FileError::workbookTooLarge(QString("读取超过 %1 秒").arg(secondsAllowed));
    QDataStream in(answer);
    return receive(in);
}

} // namespace files
