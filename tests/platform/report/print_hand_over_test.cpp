// A job handed to a print system that keeps silent at a chosen request: a small print system of the test's
// own on loopback, spoken to through the real client library.
#include "platform/core/settings.h"
#include "platform/report/print_job.h"
#include "platform/report/printers.h"
#include "support/numbered_list.h"
#include "support/program_folder.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QtEndian>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// Writes all four bytes, highest first, and keeps the last ones: 7 in two bytes is 00 07. A value
// too large for the bytes asked for loses its high part.
QByteArray bigEndian(quint32 value, int bytes)
{
    QByteArray out(4, 0);
    qToBigEndian(value, out.data());
    return out.right(bytes);
}

// One attribute as the print protocol carries it, with two-byte lengths before name and value. A
// job-id of 7 becomes 21, 00 06, the six letters, 00 04, 00 00 00 07 in hex.
QByteArray attribute(char tag, const QByteArray &name, const QByteArray &value)
{
    return tag + bigEndian(name.size(), 2) + name + bigEndian(value.size(), 2) + value;
}

// Answers the requests of one connection in turn, up to the one at which it keeps silent: it reads that one
// whole, and then answers nothing more.
class SilentPrintSystem
{
public:
    // The numbers are the places of the requests on a connection, and answer() compares them with
    // its own count.
    enum class Request { LookUp = 1, Job = 2, Document = 3 };

    explicit SilentPrintSystem(Request silentAt) : m_silentAt(int(silentAt))
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The address has port 0, so the system picks a free one, and getsockname tells which.
        socklen_t length = sizeof address;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            listen(m_listener, 4) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length))
            throw std::runtime_error("cannot listen on loopback");
        port = ntohs(address.sin_port);
        // Started last, when the listener and the port are set and all members exist, since the
        // thread uses them at once.
        m_thread = std::thread([this] { serve(); });
    }
    ~SilentPrintSystem()
    {
        // The order matters: the flag ends a wait in readMore within 50 ms, the shutdown wakes a
        // blocked accept, and the descriptor is closed only after the thread has gone, so that it
        // never calls accept on a closed or reused number.
        m_stop = true;
        shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        close(m_listener);
    }

    int port = 0;
    std::atomic<int> documents = 0; // taken whole

private:
    void serve()
    {
        while (!m_stop) {
            const int client = accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            // One connection at a time; others wait in the backlog until this one is done.
            answer(client);
            close(client);
        }
    }

    // False once the peer has gone or the test ends.
    bool readMore(int client, QByteArray &into)
    {
        while (!m_stop) {
            // Waits in steps of 50 ms, so that the stop flag is noticed even when the peer sends
            // nothing.
            pollfd wanted{client, POLLIN, 0};
            if (poll(&wanted, 1, 50) <= 0)
                continue;
            char buffer[65536];
            const ssize_t count = recv(client, buffer, sizeof buffer, 0);
            if (count <= 0)
                return false;
            into.append(buffer, count);
            return true;
        }
        return false;
    }

    void answer(int client)
    {
        QByteArray input;
        // The count starts anew with each connection. Bytes read beyond one request stay in the
        // input for the next.
        for (int request = 1;; ++request) {
            qsizetype headEnd;
            while ((headEnd = input.indexOf("\r\n\r\n")) < 0) {
                if (!readMore(client, input))
                    return;
            }
            // Header names may come in either case, so the copy that is searched is in lower case.
            const QByteArray head = input.left(headEnd).toLower();
            input.remove(0, headEnd + 4);
            // The client may hold its body back until it hears this, and both sides would wait. 25
            // is the length of the text in bytes.
            if (head.contains("expect: 100-continue"))
                send(client, "HTTP/1.1 100 Continue\r\n\r\n", 25, MSG_NOSIGNAL);
            QByteArray body;
            if (head.contains("transfer-encoding: chunked")) {
                // A chunked body ends with a chunk of length 0, which stands either at the very
                // start or after the line end of the chunk before.
                while (!input.startsWith("0\r\n\r\n") && !input.contains("\r\n0\r\n\r\n")) {
                    if (!readMore(client, input))
                        return;
                }
                // Counted only when the last chunk is in, and before any silence, so the test can
                // tell a whole document from a started one. Requests with a plain length are not
                // counted.
                ++documents;
                body = input;
                input.clear();
            } else {
                const qsizetype at = head.indexOf("content-length:");
                const qsizetype length =
                    at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                while (input.size() < length) {
                    if (!readMore(client, input))
                        return;
                }
                body = input.left(length);
                input.remove(0, length);
            }
            // Comes after the request was read whole. The connection stays open and further bytes
            // are read and dropped, because closing it would show the client an error instead of
            // silence.
            if (request >= m_silentAt) {
                while (readMore(client, input)) {
                }
                return;
            }
            // The operation stands in bytes 2 and 3 of the body. A body shorter than the 8-byte
            // head gives 0, which matches neither branch and is answered without a group of its
            // own.
            const quint16 operation = body.size() >= 8 ? qFromBigEndian<quint16>(body.constData() + 2) : 0;
            QByteArray groups;
            if (operation == 0x000B) // the queue's attributes
                groups = '\x04' + attribute('\x23', "printer-state", bigEndian(3, 4)) +
                         attribute('\x22', "printer-is-accepting-jobs", "\x01");
            else if (operation == 0x0005) // a new job
                groups = '\x02' + attribute('\x21', "job-id", bigEndian(7, 4)) +
                         attribute('\x23', "job-state", bigEndian(3, 4));
            // The four bytes copied from the request are its number, by which the client matches
            // the answer. The length 4 is given because the literal contains zero bytes and would
            // otherwise end at the first.
            const QByteArray ipp = QByteArray("\x02\x00\x00\x00", 4) + body.mid(4, 4) + '\x01' +
                                   attribute('\x47', "attributes-charset", "utf-8") +
                                   attribute('\x48', "attributes-natural-language", "en") + groups + '\x03';
            const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                                     QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp;
            send(client, reply.constData(), reply.size(), MSG_NOSIGNAL);
        }
    }

    // Set before the thread starts and never changed, so it needs no lock.
    const int m_silentAt;
    int m_listener = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
};

// Silent at the queue's look-up, nothing went out; silent once the whole document went out, the print system
// may still print it, and that is told as not known. Either within one limit.
TEST(PrintHandOver, aPrintSystemSilentAtTheLookUpOrAtTheHandOverIsToldWithinOneLimit)
{
    const TempProgramFolder folder;
    const Setting limit{"printing", "timeout"};
    ASSERT_TRUE(limit.set("2"));
    // The variable belongs to the whole process, so its value is kept and written back by the
    // guard below, however the test is left.
    const QByteArray server = qgetenv("CUPS_SERVER");
    printers::setWaiting({});
    const auto restored = qScopeGuard([&] {
        qputenv("CUPS_SERVER", server);
        printers::setService(nullptr);
    });
    RowStore list;
    fillNumberedList(list, 3);
    // Silent at the look-up, no document may have arrived. Silent at the document, the look-up and
    // the job have been answered and the document counts as taken, so the message must warn
    // against printing twice.
    const struct {
        SilentPrintSystem::Request silentAt;
        QString told;
        int documents;
    } cases[] = {
        {SilentPrintSystem::Request::LookUp,
         "打印系统（CUPS）在 2 秒内没有回答，打印没有完成。请检查打印服务是否在运行。", 0},
        {SilentPrintSystem::Request::Document,
         "打印系统（CUPS）在 2 "
         "秒内没有回答，不知道打印机“前台”是否收到了这份打印作业。请查看打印队列，确实没有时再打印。",
         1},
    };
    for (const auto &[silentAt, told, documents] : cases) {
        SCOPED_TRACE(int(silentAt));
        printers::setService(nullptr);
        SilentPrintSystem printSystem(silentAt);
        // Each print system gets a port of its own, so the address is set after it has started and
        // before the job looks for it.
        qputenv("CUPS_SERVER", "127.0.0.1:" + QByteArray::number(printSystem.port));
        PrintJob job(list);
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(job.printOn("前台"));
        // The limit of 2 seconds holds for the whole hand-over, with 1.5 seconds to spare. Waiting
        // the limit out twice would take 4000 ms and fail here.
        EXPECT_LT(waited.elapsed(), 2000 + 1500);
        EXPECT_EQ(job.error(), told);
        EXPECT_EQ(printSystem.documents, documents);
    }
}

} // namespace
