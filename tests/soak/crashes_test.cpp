#include "support/printers.h"
#include "support/shared_shop.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>

namespace {

class CrashTest : public SharedShopTest
{
protected:
    CrashTest() { report(QString("TABREL_SEED=%1").arg(seed)); }

    void keepBusy(Clerk &clerk)
    {
        QCoreApplication::processEvents();
        if (clerk.unfinished() < 8)
            clerk.order(notes(12));
    }

    // Returns at a random moment of one of the clerk's next saves. The span is drawn too, from 1 to 64 ms,
    // so that on a machine of any speed some of these moments fall into each phase.
    void awaitRandomMoment(Clerk &clerk)
    {
        const int saves = 1 + random.bounded(3);
        for (int save = 0; save < saves; ++save) {
            keepBusy(clerk);
            ASSERT_TRUE(clerk.awaitSave());
        }
        QThread::usleep(random.bounded(1000 << random.bounded(7)));
    }

    const quint32 seed = qEnvironmentVariableIsSet("TABREL_SEED") ? qgetenv("TABREL_SEED").toUInt()
                                                                  : QRandomGenerator::system()->generate();
    QRandomGenerator random{seed};
};

using KilledProgram = CrashTest;
using KilledServer = CrashTest;
using AbsentServer = SharedShopTest;

TEST_F(KilledProgram, EveryConfirmedNoteIsThereAndNoneInPart)
{
    const int kills = size(6, 50);
    auto clerks = readyClerks(3);
    QStringList confirmed, messages;
    const auto end = [&](Clerk &clerk) {
        clerk.kill();
        confirmed << clerk.confirmed;
        messages << clerk.messages;
    };
    for (int kill = 0; kill < kills; ++kill) {
        std::unique_ptr<Clerk> &victim = clerks[kill % clerks.size()];
        ASSERT_NO_FATAL_FAILURE(awaitRandomMoment(*victim));
        end(*victim);
        victim = newClerk();
        victim->order(notes(10));
    }
    for (const auto &clerk : clerks) {
        ASSERT_TRUE(clerk->finish());
        end(*clerk);
    }

    EXPECT_EQ(messages.count("保存成功"), messages.size())
        << "a death disturbed the others"
        << qPrintable(messages.filter(QRegularExpression("^(?!保存成功$)")).join(" | "));
    const QSet<QString> stored = expectWholeNotes();
    for (const QString &customer : confirmed)
        EXPECT_TRUE(stored.contains(customer)) << qPrintable(customer);
    report(QString("%1 kills, %2 notes confirmed, %3 stored")
               .arg(kills)
               .arg(confirmed.size())
               .arg(stored.size()));
}

// The clerks press 保存 again until it works, so each note must be there exactly once in the end.
TEST_F(KilledServer, EveryNoteIsThereOnceAndWhole)
{
    const int kills = size(4, 50);
    const auto clerks = readyClerks(3);
    for (int kill = 0; kill < kills; ++kill) {
        for (const auto &clerk : clerks)
            keepBusy(*clerk);
        // Every other recovery then starts from a checkpoint later than the last one.
        if (PrivateServer::movingCheckpoint() && kill % 2 == 1) {
            ASSERT_TRUE(server.awaitCheckpoint([&] {
                for (const auto &clerk : clerks)
                    keepBusy(*clerk);
            })) << "the server's checkpoint does not move";
        }
        ASSERT_NO_FATAL_FAILURE(awaitRandomMoment(*clerks[kill % clerks.size()]));
        server.kill();
        server.start();
    }
    QStringList confirmed, messages;
    for (const auto &clerk : clerks) {
        // A damaged table refuses every save; a clerk that stands still says where it stopped.
        ASSERT_TRUE(clerk->finish())
            << qPrintable(tablesCheck()) << "\nthe clerk has " << clerk->unfinished()
            << " orders left, shows \"" << qPrintable(clerk->screen) << "\" and was told last: "
            << qPrintable(
                   clerk->messages.mid(std::max<qsizetype>(0, clerk->messages.size() - 5)).join(" | "));
        confirmed << clerk->confirmed;
        messages << clerk->messages;
    }

    const QSet<QString> stored = expectWholeNotes();
    const QSet<QString> told(confirmed.begin(), confirmed.end());
    EXPECT_EQ(QSet<QString>(stored).subtract(told), QSet<QString>()) << "stored, never confirmed";
    EXPECT_EQ(QSet<QString>(told).subtract(stored), QSet<QString>()) << "confirmed, not stored";
    // A save that meets the killed server is told in the database's words, one box.
    QStringList failedSaves;
    for (const QString &message : messages) {
        if (message.contains(DbError::lostServerText) || message.contains("保存失败"))
            failedSaves << message;
    }
    EXPECT_FALSE(failedSaves.isEmpty());
    // Damage that no statement of the run happened to read is found only by the check.
    EXPECT_EQ(tablesCheck(), soundTables);
    if (PrivateServer::movingCheckpoint()) {
        EXPECT_GT(server.checkpointsRecoveredFrom(), 1) << "every recovery started from one checkpoint";
    }
    report(
        QString("%1 kills, %2 notes, %3 failed saves, %4 unanswered commits, recoveries from %5 checkpoints")
            .arg(kills)
            .arg(confirmed.size())
            .arg(failedSaves.size())
            .arg(messages.count(DbError::unansweredText().replace('\n', ' ')))
            .arg(server.checkpointsRecoveredFrom()));
}

// Killed, or stopped so that it answers nothing until the time limit.
TEST_F(AbsentServer, TheSaveFailsKeepsTheEditsAndWorksOnceTheServerIsBack)
{
    limitServerSilence(2);
    const auto clerks = readyClerks(1);
    Clerk &clerk = *clerks[0];
    const std::pair<QStringList, QString> cases[] = {
        {{"new 甲-2 2"}, "甲-2 1,2"},
        {{"edit", "set 0 bz 急用", "set 1 quantity 2", "set 2 quantity 1"}, "甲-2 急用 2,1"},
        {{"edit", "set 0 bz 下午", "set 1 quantity 1", "set 2 quantity 2"}, "甲-2 下午 1,2"},
    };
    bool hangs = false;
    for (const auto &[edits, shown] : cases) {
        clerk.perform(edits);
        hangs ? server.pause() : server.kill();
        const QStringList told = clerk.perform({"save"});
        EXPECT_EQ(told.size(), 1) << qPrintable(told.join('|'));
        EXPECT_EQ(told.value(0).section('\n', -1), DbError::lostServerText);
        EXPECT_EQ(clerk.screen, "编辑 " + shown);

        hangs ? server.resume() : server.start();
        hangs = true;
        EXPECT_EQ(clerk.perform({"save"}), QStringList{"保存成功"});
        clerk.perform({"edit"}); // reads it anew
        EXPECT_EQ(clerk.screen, "编辑 " + shown);
        EXPECT_EQ(expectWholeNotes().size(), 1);
    }
}

} // namespace
