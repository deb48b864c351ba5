/*
 * Plays a clerk who works on a delivery note in a process of its own, so that several can save at
 * the same time. Clerk is the test's side: it starts the test program again with a special
 * argument, writes one order per line to its input and sorts the reports that come back. work() is
 * the other side: it connects, opens the window through Desk and carries out the orders one by
 * one. Each order ends with a "done" report, which is how the test's side knows what is still
 * outstanding.
 */
#include "support/clerk.h"

#include "platform/db/server_action.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "support/child_process.h"
#include "support/delivery_notes.h"
#include "support/test_frame.h"
#include "support/widgets.h"
#include "tabrel/install/installation.h"
#include "tabrel/install/private_server.h"
#include "tabrel/login/damage_check.h"

#include <QDeadlineTimer>
#include <QScopedValueRollback>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

namespace {

constexpr auto option = "--clerk";
// In milliseconds: three minutes.
constexpr int patience = 180'000;

// One report is one line, kind and text with a tab between, so line breaks in the text become
// blanks. endl flushes; otherwise the report would sit in the buffer while the test waits for it.
void tell(const QString &kind, QString text = {})
{
    std::cout << (kind + '\t' + text.replace('\n', ' ')).toStdString() << std::endl;
}

// The window, and the eyes in front of it.
class Desk : public dialogs::Service
{
public:
    Desk()
    {
        // Set before the window opens and taken back after the windows are gone, so that messages
        // from either moment come here.
        dialogs::setService(this);
        m_note = TestFrame::open()->dockAs(delivery_notes::function, std::make_unique<w_delivery_note>());
    }
    ~Desk() override
    {
        widgets::destroyWindows();
        dialogs::setService(nullptr);
    }

    // order has been split at blanks, so no value can contain one. "new" just fills in the note;
    // "enter" also saves it, trying again every 100 ms until the save succeeds.
    void carryOut(const QStringList &order)
    {
        const QString &verb = order[0];
        if (verb == "new" || verb == "enter")
            delivery_notes::fill(*m_note, order[1], order[2].toInt());
        if (verb == "enter") {
            while (!save())
                QThread::msleep(100);
        } else if (verb == "save") {
            save();
        } else if (verb == "delete") {
            tell("deleting");
            const server_action::Scope action;
            // Holds for this deletion alone and is reset on leaving the branch.
            const QScopedValueRollback confirming(m_confirming, true);
            m_note->ue_rowdelete();
        } else if (verb == "edit") {
            m_note->ue_undo();
            m_note->ue_refresh();
            m_note->ue_edit();
        } else if (verb == "set" && order[1] == "0") {
            // Row 0 stands for the note's head, other numbers for a detail row: "set 2 quantity 5"
            // puts 5 into quantity of detail row 2.
            m_note->dw_main->setItem(m_note->dw_main->currentRow(), order[2], order[3]);
        } else if (verb == "set") {
            m_note->dw_detail->setItem(order[1].toInt(), order[2], order[3]);
        }
    }

    void reportDone()
    {
        // Lets the window come to rest first, so the report shows the final state.
        widgets::settle();
        QStringList quantities;
        for (int row = 1; row <= m_note->dw_detail->rowCount(); ++row) {
            // Rows without a quantity are left out: 3, null, 5 is reported as "3,5".
            if (!m_note->dw_detail->item(row, "quantity").isNull())
                quantities << m_note->dw_detail->displayText(row, "quantity");
        }
        const QStringList parts{m_note->isEditing() ? "编辑" : "查看", head("kh_mc"), head("bz"),
                                quantities.join(',')};
        tell("done", parts.join(' ').simplified());
    }

private:
    // Each save is one action of the clerk's, as a click on 保存 is.
    bool save()
    {
        // Told before the save starts, so that awaitSave() can return while the save is still
        // running.
        tell("saving");
        const server_action::Scope action;
        return m_note->ue_save() == 1;
    }

    QString head(const char *column) const
    {
        return m_note->dw_main->text(m_note->dw_main->currentRow(), column);
    }

    dialogs::Answer message(const dialogs::Message &message) override
    {
        // A message box waits for a person, and locks held meanwhile would block the other clerks.
        // qFatal ends the process.
        if (sqlca().hasPendingWrites())
            qFatal("database locks are held during: %s", qPrintable(message.text));
        // Which customers and products a save added, and their codes, depend on how the clerks' saves meet.
        const QString text = delivery_notes::withoutAdded({message.text}).constFirst();
        // A save whose answer was lost and that the next one found to have gone through is as good as told.
        if (text == "保存成功" || text == unanswered_commit::settledText("保存", true))
            tell("confirmed", head("kh_mc"));
        tell("message", text);
        // Questions outside a deletion get Ok, which is not a yes.
        return m_confirming && message.buttons == dialogs::Buttons::YesNo ? dialogs::Answer::Yes
                                                                          : dialogs::Answer::Ok;
    }
    std::optional<QString> chooseFile(FileMode, const dialogs::FileRequest &) override { return {}; }

    w_delivery_note *m_note = nullptr;
    bool m_confirming = false; // the deletion's question is answered yes
};

} // namespace

Clerk::Clerk(const QString &programFolder, const QString &accountSet)
{
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { read(); });
    // Has to come before start(), since it sets what the child does before it runs the program.
    child_process::keepApart(m_process);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setWorkingDirectory(programFolder);
    m_process.start(QCoreApplication::applicationFilePath(), {option, accountSet});
}

// Counts the orders before sending them; each "done" read takes one off again.
void Clerk::order(const QStringList &orders)
{
    m_unfinished += orders.size();
    for (const QString &each : orders)
        m_process.write(each.toUtf8() + '\n');
}

bool Clerk::finish()
{
    return await([this] { return m_unfinished == 0; });
}

// Returns just the messages that arrived during these orders.
QStringList Clerk::perform(const QStringList &orders)
{
    const qsizetype before = messages.size();
    order(orders);
    EXPECT_TRUE(finish()) << qPrintable(orders.join("; "));
    return messages.mid(before);
}

bool Clerk::awaitSave()
{
    // The count is taken at the call, so a save reported earlier does not satisfy it.
    return await([this, before = m_savesBegun] { return m_savesBegun > before; });
}

void Clerk::kill()
{
    m_process.kill();
    m_process.waitForFinished(patience);
    // Picks up the lines the clerk had written before it died.
    read();
}

// The event loop serves the other clerks' pipes.
bool Clerk::await(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(patience);
    while (!condition() && m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        // Each confirmed save starts the patience anew, so a long run of orders passes as long as
        // it makes progress.
        const qsizetype confirmedBefore = confirmed.size();
        // processEvents() may have read the awaited report already; waiting for more output would
        // then cost time for nothing.
        if (!condition())
            m_process.waitForReadyRead(20);
        if (confirmed.size() > confirmedBefore)
            deadline.setRemainingTime(patience);
    }
    return condition();
}

void Clerk::read()
{
    // A line that has arrived in part stays in the process's buffer until its end comes.
    while (m_process.canReadLine()) {
        const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
        const QString kind = line.section('\t', 0, 0);
        const QString text = line.section('\t', 1);
        if (kind == "message") {
            messages << text;
        } else if (kind == "confirmed") {
            confirmed << text;
        } else if (kind == "saving") {
            ++m_savesBegun;
        } else if (kind == "deleting") {
        } else if (kind == "done") {
            screen = text;
            --m_unfinished;
        } else {
            ADD_FAILURE() << "a clerk reports: " << qPrintable(line);
        }
    }
}

bool Clerk::isThisProcess()
{
    return QCoreApplication::arguments().value(1) == option;
}

int Clerk::work()
{
    private_server::restartWhenDead();
    damage_check::checkAfterRestarts();
    ConnectOptions options = installation::connectOptions(QCoreApplication::arguments().value(2));
    options.timeoutSeconds = 60;
    requireSuccess(sqlca(), sqlca().connect(options));
    context().gs_userid = "9999";
    context().gs_roleid = "0000";

    Desk desk;
    // Reports once before any order, which tells the test that the window is open.
    desk.reportDone();
    // Ends when the test closes the pipe or is gone.
    for (std::string order; std::getline(std::cin, order);) {
        desk.carryOut(QString::fromStdString(order).split(' '));
        desk.reportDone();
    }
    return 0;
}
