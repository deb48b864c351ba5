/*
 * Starts this test executable again as a helper that runs one named part, and reads what it
 * prints. Static Entry objects register the parts; in the child, work() finds the part by its name
 * among the arguments and runs it. The part reports through tell(), and the parent's await() picks
 * out the line that begins with the wanted word, or leaves the reason for its absence in
 * silence().
 */
#include "support/side_program.h"

#include "support/child_process.h"
#include "support/kept_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <csignal>
#include <iostream>
#include <map>
#include <mutex>

namespace {

constexpr auto option = "--side-program";

std::map<QString, SideProgram::Part> &parts()
{
    // A static inside a function is made at its first use, so Entry variables in several source
    // files can register in whatever order they are initialised.
    static std::map<QString, SideProgram::Part> all;
    return all;
}

} // namespace

SideProgram::Entry::Entry(const char *name, Part part)
{
    parts()[name] = std::move(part);
}

SideProgram::SideProgram(const QString &part, const VirtualDisplay &display, const QString &folder)
{
    m_process.setWorkingDirectory(folder);
    QProcessEnvironment environment = display.environment();
    // Qt takes its temporary folder from TMPDIR on Unix, so what the child leaves behind when
    // killed lies in m_temporary.
    environment.insert("TMPDIR", m_temporary.path());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child_process::keepApart(m_process);
    m_process.start(QCoreApplication::applicationFilePath(), {option, part});
}

SideProgram::~SideProgram()
{
    m_process.kill();
    m_process.waitForFinished();
    if (keepIfFailed(m_temporary, "The side program's temporary folder"))
        return;
    // Its own servers end with it, but each a moment later, and one may still write as it goes.
    const QDeadlineTimer patience(10'000);
    // A removal fails while a server still writes into the folder, so it is tried again every 20
    // ms for up to ten seconds.
    while (!QDir(m_temporary.path()).removeRecursively() && !patience.hasExpired())
        QThread::msleep(20);
}

QStringList SideProgram::await(const QString &word, int patienceMs)
{
    QStringList words;
    QString skipped;
    const bool told = VirtualDisplay::waitUntil(
        [&] {
            m_process.waitForReadyRead(10);
            // Stops at the first match, so later lines stay buffered for the next await(), while
            // lines passed over are lost to it. When waiting for "ready", the line "ready 3 4"
            // gives the three words ready, 3 and 4.
            while (words.isEmpty() && m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).simplified();
                if (line.section(' ', 0, 0) == word)
                    words = line.split(' ');
                else
                    skipped = line;
            }
            // The end of the process also ends the wait, so a program that failed early does not
            // use up the whole patience.
            return !words.isEmpty() || m_process.state() == QProcess::NotRunning;
        },
        patienceMs);
    if (!words.isEmpty())
        return words;
    const QString last =
        skipped.isEmpty() ? QString() : QString("; the last other line: \"%1\"").arg(skipped);
    if (!told)
        m_silence = QString("the program is still running but wrote no line beginning with \"%1\"").arg(word);
    else if (m_process.exitStatus() == QProcess::CrashExit)
        m_silence = "the program ended by a signal";
    else
        m_silence = QString("the program ended with code %1").arg(m_process.exitCode());
    m_silence += last;
    return {};
}

bool SideProgram::isThisProcess()
{
    return QCoreApplication::arguments().value(1) == option;
}

void SideProgram::tell(const QString &line)
{
    static std::mutex writing;
    // Text and newline are joined first and written under one lock, so lines from two threads
    // cannot mix. The flush matters because output to a pipe is otherwise held back.
    const std::string whole = line.toStdString() + '\n';
    const std::lock_guard guard(writing);
    std::cout << whole << std::flush;
}

int SideProgram::work()
{
    const auto part = parts().find(QCoreApplication::arguments().value(2));
    // An unknown name gives EXIT_FAILURE, which the parent sees as an exit code in silence().
    return part == parts().end() ? EXIT_FAILURE : part->second();
}
