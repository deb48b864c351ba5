/*
 * Lists folders through the FTP client on a server that each test starts for itself, and checks
 * the outcome of both success and failure. A helper builds the login from the running server, so
 * that a test need only vary the password. A failed listing tests false and leaves its reason in
 * the client's error text, which is read right after the call.
 */
#include "platform/net/ftp_client.h"

#include "support/ftp_server.h"

#include <gtest/gtest.h>

namespace {

FtpClient::Login loginTo(const FtpServer &server, const QString &password = FtpServer::password)
{
    return {.host = "127.0.0.1", .port = server.port(), .user = FtpServer::user, .password = password};
}

TEST(FtpListing, givesNamesKindsAndTimesOfAFolder)
{
    FtpServer server;
    const QDateTime written(QDate(2026, 3, 5), QTime(7, 8, 9), Qt::UTC);
    server.put("程序/a b#1.txt", written);
    server.makeFolder("程序/报表");
    server.makeFolder("空");
    const FtpClient client(loginTo(server));

    // Slashes at both ends here and none in the call for 空 below: both forms must find their
    // folder.
    const auto entries = client.list("/程序/");
    ASSERT_TRUE(entries) << client.errorText().toStdString();
    ASSERT_EQ(entries->size(), 2);
    const auto file = std::ranges::find(*entries, QString("a b#1.txt"), &FtpClient::Entry::name);
    // Stops the test if the name is missing, as the next lines dereference the iterator.
    ASSERT_NE(file, entries->end());
    EXPECT_FALSE(file->folder);
    EXPECT_EQ(file->modified, written);
    EXPECT_TRUE(std::ranges::find(*entries, QString("报表"), &FtpClient::Entry::name)->folder);

    const auto empty = client.list("空");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(client.list("无"));
    EXPECT_TRUE(client.errorText().contains("无"));
}

TEST(FtpListing, failsWithAReasonThatKeepsThePasswordToItself)
{
    FtpServer server;
    const FtpClient refused(loginTo(server, "wrong secret"));
    EXPECT_FALSE(refused.list("/"));
    EXPECT_FALSE(refused.errorText().isEmpty());
    EXPECT_FALSE(refused.errorText().contains("secret"));

    EXPECT_FALSE(FtpClient({}).list("/"));
    server.stop();
    const FtpClient stopped(loginTo(server), std::chrono::seconds(2));
    EXPECT_FALSE(stopped.list("/"));
    EXPECT_TRUE(stopped.errorText().contains("127.0.0.1")) << stopped.errorText().toStdString();
}

} // namespace
