/*
 * Runs this same test executable again with an option, an account set and a title, and follows it
 * over its standard output. The constructor starts the child; in the child, work() connects and
 * runs the damage check under a dialog service that prints the final box as one line and then
 * never returns. awaitEndBox() polls for that line, and kill() ends the child while it still waits
 * there.
 */
#include "support/restore_process.h"

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "support/child_process.h"
#include "support/test_database.h"
#include "tabrel/install/installation.h"
#include "tabrel/login/damage_check.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <iostream>

namespace {

constexpr auto option = "--restore-set";
constexpr auto atTheBox = "end box: ";
constexpr int patience = 120'000;

// 是 to every question; the box that tells how the restore went is held open for good.
class HeldAtTheEnd : public dialogs::Service
{
public:
    HeldAtTheEnd() { dialogs::setService(this); }
    ~HeldAtTheEnd() override { dialogs::setService(nullptr); }
    HeldAtTheEnd(const HeldAtTheEnd &) = delete;

    dialogs::Answer message(const dialogs::Message &message) override
    {
        if (message.buttons != dialogs::Buttons::Ok)
            return dialogs::Answer::Yes;
        if (message.text.startsWith("已用备份恢复")) {
            // Line breaks become tabs so that the text travels as one output line; awaitEndBox()
            // turns them back. std::endl also flushes, without which the line could stay in the
            // buffer during the endless sleep.
            std::cout << atTheBox << QString(message.text).replace('\n', '\t').toStdString() << std::endl;
            for (;;)
                QThread::sleep(1);
        }
        return dialogs::Answer::Ok;
    }
    std::optional<QString> chooseFile(FileMode, const dialogs::FileRequest &) override
    {
        return std::nullopt;
    }
};

} // namespace

RestoreProcess::RestoreProcess(const QString &programFolder, const QString &accountSet, const QString &title)
{
    child_process::keepApart(m_process);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setWorkingDirectory(programFolder);
    m_process.start(QCoreApplication::applicationFilePath(), {option, accountSet, title});
}

QString RestoreProcess::awaitEndBox()
{
    QDeadlineTimer deadline(patience);
    QByteArray said;
    while (!deadline.hasExpired()) {
        m_process.waitForReadyRead(100);
        said += m_process.readAllStandardOutput();
        for (const QByteArray &line : said.split('\n')) {
            // The last piece of the split may be a line still being written, so the second test
            // accepts it only once its newline has arrived.
            if (line.startsWith(atTheBox) && said.contains(line + '\n'))
                return QString::fromUtf8(line.mid(qstrlen(atTheBox))).replace('\t', '\n');
        }
        if (m_process.state() == QProcess::NotRunning)
            return {};
    }
    return {};
}

void RestoreProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(patience);
}

bool RestoreProcess::isThisProcess()
{
    return QCoreApplication::arguments().value(1) == option;
}

int RestoreProcess::work()
{
    const QStringList arguments = QCoreApplication::arguments();
    requireSuccess(sqlca(), sqlca().connect(installation::connectOptions(arguments.value(2))));
    // It must exist before admit() runs, whose questions it answers.
    const HeldAtTheEnd dialogs;
    return damage_check::admit(arguments.value(3)) ? 0 : 1;
}
