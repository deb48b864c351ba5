#include "platform/net/http_client.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A server that answers a byte at a time keeps the line busy, but a request still ends at its limit.
TEST(HttpRequest, aServerThatTricklesItsAnswerIsGivenUpAtTheTimeLimit)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QPointer<QTcpSocket> peer;
    QTimer drip;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        peer = server.nextPendingConnection();
        peer->write("HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n");
        drip.start(50);
    });
    QObject::connect(&drip, &QTimer::timeout, [&] {
        if (peer)
            peer->write("x");
    });
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/";

    const http::Reply reply = http::get(url, std::chrono::milliseconds(1000));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.errorText, "服务器没有在规定时间内回答");
    EXPECT_TRUE(reply.timedOut);

    const http::Reply patient = http::get(url, std::chrono::milliseconds(5000));
    EXPECT_TRUE(patient.ok) << qPrintable(patient.errorText);
    EXPECT_FALSE(patient.timedOut);
    EXPECT_EQ(patient.body, QByteArray(40, 'x'));
}

} // namespace
