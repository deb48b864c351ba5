#include "support/side_program.h"

#include <QCoreApplication>

#include <csignal>
#include <map>
#include <sys/prctl.h>

namespace {

constexpr auto option = "--side-program";

std::map<QString, SideProgram::Part> &parts()
{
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
    m_process.setProcessEnvironment(display.environment());
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(QCoreApplication::applicationFilePath(), {option, part});
}

SideProgram::~SideProgram()
{
    m_process.kill();
    m_process.waitForFinished();
}

QStringList SideProgram::await(const QString &word)
{
    QStringList words;
    const bool told = VirtualDisplay::waitUntil([&] {
        m_process.waitForReadyRead(10);
        while (words.isEmpty() && m_process.canReadLine()) {
            const QStringList line = QString::fromUtf8(m_process.readLine()).simplified().split(' ');
            if (line.first() == word)
                words = line;
        }
        return !words.isEmpty() || m_process.state() == QProcess::NotRunning;
    });
    return told ? words : QStringList();
}

bool SideProgram::isThisProcess()
{
    return QCoreApplication::arguments().value(1) == option;
}

int SideProgram::work()
{
    const auto part = parts().find(QCoreApplication::arguments().value(2));
    return part == parts().end() ? EXIT_FAILURE : part->second();
}
