#pragma once

#include "support/clerk.h"
#include "support/private_server.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

// A shop of several machines: a fully durable server on loopback TCP, set up by the program's own command
// line as docs/shared-server.md says, and an account set without documents. A suite shares one server.
class SharedShopTest : public testing::Test
{
protected:
    SharedShopTest();
    ~SharedShopTest() override;

    // For the clerks that start after it.
    static void limitServerSilence(int seconds);

    // The full size under `scripts/test --soak`.
    static int size(int usual, int full) { return qEnvironmentVariableIsSet("TABREL_SOAK") ? full : usual; }
    static void report(const QString &figures);

    std::unique_ptr<Clerk> newClerk() const;
    std::vector<std::unique_ptr<Clerk>> readyClerks(int count) const;
    // Orders for that many notes. Each has a customer of its own, whose name tells its number of lines.
    QStringList notes(int count);

    // Every head has exactly its lines and every line its head, no customer occurs twice, and each day's
    // numbers run from 1 without a gap. Gives the customers.
    QSet<QString> expectWholeNotes();
    // Whether the server's own check finds the notes' tables sound, in words; run when the rows are wrong.
    QString tablesCheck();
    static constexpr auto soundTables =
        "The server finds its tables sound, so the rows above are as the program wrote them.";

    PrivateServer &server;
    TestConnection root;

private:
    int m_notesOrdered = 0;
};
