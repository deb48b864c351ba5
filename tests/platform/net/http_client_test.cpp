/*
 * Checks the HTTP client against loopback servers that drip, keep silent, redirect, send too much
 * or show a self-signed certificate. The servers live on the test's own thread, so their handlers
 * can run only while http::get processes events there as it waits. The tests then compare the
 * reply's flags, body and error text, and where it matters the requests that reached the server.
 * Two flags are kept apart: ok follows the status line, while answerLost marks a request that went
 * out and got no answer.
 */
#include "platform/net/http_client.h"

#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A server that answers a byte at a time keeps the line busy, but a request still ends at its limit; its
// status line has come, so the answer stands, with the body cut where the limit fell. One that never says
// a word is timed out.
TEST(HttpRequest, aServerThatTricklesOrKeepsSilentIsGivenUpAtTheTimeLimit)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // The server owns its sockets and may delete them; the pointer then turns null, which the
    // timer's handler checks before it writes.
    QPointer<QTcpSocket> peer;
    QTimer drip;
    bool silent = false;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        peer = server.nextPendingConnection();
        // Stops the drip meant for the previous connection. Without this the silent case would
        // still be fed bytes, because the timer writes to whichever peer is current.
        drip.stop();
        if (silent)
            return;
        peer->write("HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n");
        // One byte each 50 ms makes the 40 announced bytes take about 2 seconds: too long for the
        // first limit of 1000 ms, which falls after some 20 bytes, and well within the second of
        // 5000 ms.
        drip.start(50);
    });
    QObject::connect(&drip, &QTimer::timeout, [&] {
        if (peer)
            peer->write("x");
    });
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/";

    const http::Reply cut = http::get(url, std::chrono::milliseconds(1000));
    EXPECT_TRUE(cut.ok) << qPrintable(cut.errorText);
    EXPECT_FALSE(cut.bodyWhole);
    EXPECT_LT(cut.body.size(), 40);

    const http::Reply patient = http::get(url, std::chrono::milliseconds(5000));
    EXPECT_TRUE(patient.ok) << qPrintable(patient.errorText);
    EXPECT_TRUE(patient.bodyWhole);
    EXPECT_EQ(patient.body, QByteArray(40, 'x'));

    silent = true;
    const http::Reply reply = http::get(url, std::chrono::milliseconds(1000));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.errorText, "服务器没有在规定时间内回答");
    EXPECT_TRUE(reply.timedOut);
    EXPECT_TRUE(reply.answerLost);
}

QByteArray answer(const QByteArray &status, const QByteArray &headers = {}, const QByteArray &body = {})
{
    // The extra headers are pasted in as they are, so each one must bring its own line end. The
    // length is counted from the body, so an empty body is announced as 0 and the client doesn't
    // wait for more.
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Answers each request on loopback with what the script gives for its target, as raw bytes; an empty
// answer closes the line without a word. Notes each target asked.
class ScriptedServer
{
public:
    using Script = std::function<QByteArray(const QByteArray &target)>;

    explicit ScriptedServer(Script script) : m_script(std::move(script))
    {
        // No port is named, so the system picks a free one and address() reports it. A constructor
        // cannot use the ASSERT macros, hence the exception.
        if (!m_server.listen(QHostAddress::LocalHost))
            throw std::runtime_error("no port for the server");
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time. The socket is also the context of the inner connection, which therefore ends
            // with it.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(*socket); });
        });
    }

    // The server listens on 127.0.0.1. Asking for "localhost" gives the same server under another
    // host name, which the redirect cases need.
    QByteArray address(const QByteArray &host = "127.0.0.1") const
    {
        return "http://" + host + ':' + QByteArray::number(m_server.serverPort());
    }

    QList<QByteArray> targets;

private:
    void serve(QTcpSocket &socket)
    {
        // A request may arrive in pieces, so they are gathered per socket until the blank line
        // that ends the headers. Nothing after that line is waited for, which is enough for a GET.
        QByteArray &request = m_pending[&socket];
        request += socket.readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The second word of the request line: "GET /a?password=x HTTP/1.1" gives "/a?password=x".
        const QByteArray target = request.split(' ').value(1);
        // The reference taken above dangles from here on, so the target had to be copied out
        // first. Removing the entry also keeps a later socket at the same address from inheriting
        // old bytes.
        m_pending.remove(&socket);
        targets << target;
        socket.write(m_script(target));
        // Closes only after the written bytes have gone out, so a large answer is not cut short by
        // the server.
        socket.disconnectFromHost();
    }

    Script m_script;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// Each case with the requests that the server logged and what the caller is told.
TEST(HttpRequest, eachRequestIsSentOnceAndOnlyToTheHostNamed)
{
    ScriptedServer elsewhere([](const QByteArray &) { return answer("200 OK", {}, "0"); });
    // One server under two addresses: the first differs from the case's own server in its host
    // name, the second only in its port.
    const QByteArray otherHost = elsewhere.address("localhost"), otherPort = elsewhere.address();
    // What unpacks to far more than the limit travels as a few kilobytes.
    const QByteArray bomb = qCompress(QByteArray(20 * http::bodyLimit, '0'), 9).mid(4);
    // The cases share the request /a?password=x. The targets in asked must match in order and
    // number, and told is the exact error text, with PORT standing for the port that the case's
    // server gets. Where a redirect carries a query, told leaves it out, so the password must not
    // show up in the message.
    const struct {
        const char *name;
        ScriptedServer::Script script;
        QList<QByteArray> asked;
        bool ok;
        bool answerLost;
        QString told;
    } cases[] = {
        {"closes before answering",
         [](const QByteArray &) { return QByteArray(); },
         {"/a?password=x"},
         false,
         true,
         "服务器收到请求后没有回答就断开了连接"},
        {"redirect on the same host",
         [](const QByteArray &target) {
             return target.startsWith("/a") ? answer("302 Found", "Location: /b?password=x\r\n")
                                            : answer("200 OK", {}, "0");
         },
         {"/a?password=x", "/b?password=x"},
         true,
         false,
         ""},
        {"redirect to another host",
         [&](const QByteArray &) {
             return answer("302 Found", "Location: " + otherHost + "/steal?password=x\r\n");
         },
         {"/a?password=x"},
         false,
         false,
         "服务器要求转到另一台主机 " + QString::fromLatin1(otherHost) + "/steal，没有跟随"},
        {"redirect to another port of the same host",
         [&](const QByteArray &) {
             return answer("302 Found", "Location: " + otherPort + "/steal?password=x\r\n");
         },
         {"/a?password=x"},
         false,
         false,
         "服务器要求转到同一主机的另一个端口 " + QString::fromLatin1(otherPort) + "/steal，没有跟随"},
        {"redirect from http to https",
         [&](const QByteArray &) { return answer("302 Found", "Location: https://127.0.0.1/b\r\n"); },
         {"/a?password=x"},
         false,
         false,
         "服务器要求转到另一种协议的地址 https://127.0.0.1/b，没有跟随"},
        {"redirect loop",
         [](const QByteArray &target) {
             // /a leads to /b and /b back to /a. The third request would repeat the first, so the
             // server must see only two.
             return answer("302 Found", target.startsWith("/a") ? "Location: /b?password=x\r\n"
                                                                : "Location: /a?password=x\r\n");
         },
         {"/a?password=x", "/b?password=x"},
         false,
         false,
         "服务器的转向回到了已经访问过的地址 http://127.0.0.1:PORT/a，没有再跟随"},
        // The status line has answered: what is not read of the body is dropped.
        {"2 MB body",
         [](const QByteArray &) { return answer("200 OK", {}, QByteArray(2 * http::bodyLimit, 'x')); },
         {"/a?password=x"},
         true,
         false,
         ""},
        {"packed body that unpacks past the limit",
         [&](const QByteArray &) { return answer("200 OK", "Content-Encoding: deflate\r\n", bomb); },
         {"/a?password=x"},
         true,
         false,
         ""},
        {"packed body that does not unpack",
         [&](const QByteArray &) { return answer("200 OK", "Content-Encoding: deflate\r\n", "not packed"); },
         {"/a?password=x"},
         true,
         false,
         ""},
        {"refusal with a 2 MB body",
         [](const QByteArray &) { return answer("500 Refused", {}, QByteArray(2 * http::bodyLimit, 'x')); },
         {"/a?password=x"},
         false,
         false,
         "服务器回答 500"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // A new server for each case, so that its list of targets starts empty.
        ScriptedServer server(test.script);
        const http::Reply reply = http::get(server.address() + "/a?password=x", std::chrono::seconds(5));
        EXPECT_EQ(server.targets, test.asked);
        EXPECT_EQ(reply.ok, test.ok);
        EXPECT_EQ(reply.answerLost, test.answerLost);
        EXPECT_LE(reply.body.size(), http::bodyLimit);
        EXPECT_EQ(reply.errorText,
                  QString(test.told).replace("PORT", QString::fromLatin1(server.address()).section(u':', -1)))
            << qPrintable(reply.errorText);
    }
    // Checked once after the loop: no redirect in the table may have reached the other server.
    EXPECT_EQ(elsewhere.targets, QList<QByteArray>());
}

// A certificate that nothing vouches for is named as such, and the request never leaves.
TEST(HttpRequest, aServerWithACertificateThatIsNotTrustedGetsNoRequest)
{
    QTemporaryDir folder;
    QProcess openssl;
    // Makes a self-signed certificate that lasts a day. With -nodes the key is written without a
    // passphrase, so it can be read back below without one.
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                   "-keyout", folder.filePath("key.pem"), "-out", folder.filePath("cert.pem")});
    if (!openssl.waitForFinished(30'000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl cannot make a certificate";
    QFile keyFile(folder.filePath("key.pem")), certificateFile(folder.filePath("cert.pem"));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certificateFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    tls.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    QSslServer server;
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int requests = 0;
    // QSslServer gives this signal once a connection has finished its handshake and is in the
    // queue; newConnection comes earlier, when there may be nothing to fetch. What is counted is
    // decrypted data, so handshake traffic doesn't count as a request.
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, [&requests] { ++requests; });
    });

    const http::Reply reply =
        http::get("https://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/a?password=x",
                  std::chrono::seconds(5));
    EXPECT_FALSE(reply.ok);
    // Nothing was sent, so no answer can have been lost and a caller may try again.
    EXPECT_FALSE(reply.answerLost);
    EXPECT_EQ(reply.errorText, "服务器的证书不受信任，没有发送");
    EXPECT_EQ(requests, 0);
}

} // namespace
