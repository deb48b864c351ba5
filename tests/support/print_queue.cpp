/*
 * Runs a private cupsd for the tests and hands back what it printed as PDF files. The constructor
 * writes the settings, launch() starts the server and waits for its answer, and add() makes the
 * queue; waitForOutput() then polls for finished files. withBackend() chooses between two roads,
 * which launch(), add() and collectPrintedFile() all follow: the PDF backend writes into out, or
 * ps2pdf converts a PostScript file. The server is steered by the CUPS tools through admin() and
 * by signals to its process.
 */
#include "support/print_queue.h"

#include "platform/core/paths.h"
#include "support/child_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <grp.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int patienceMs = 30'000;
const QString driver = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
// The PDF driver reads its settings from this fixed place; the server sees a file of ours there.
const QString driverSettings = "/etc/cups/cups-pdf.conf";

QString program(const QString &name)
{
    // The empty folder stands for the PATH. /usr/sbin is tried next, since a plain user's PATH
    // often leaves it out although cupsd and lpadmin tend to lie there.
    for (const QString &folder : {QString(), QString("/usr/sbin")})
        if (const QString found =
                QStandardPaths::findExecutable(name, folder.isEmpty() ? QStringList() : QStringList{folder});
            !found.isEmpty())
            return found;
    return {};
}

bool writeText(const QString &path, const QString &text)
{
    return paths::writeFile(path, text.toUtf8());
}

} // namespace

bool PrintQueue::asRoot()
{
    return geteuid() == 0;
}

// The PDF driver's own backend, which writes the PDF files, runs only for root, and it reads its settings
// from a fixed place that only a private mount can point at ours. Where either is missing, the queue hands
// the driver's PostScript to a file, which the interpreter that the backend calls turns into PDF.
bool PrintQueue::withBackend()
{
    // Probed once per process, so that the methods that depend on it cannot disagree. Being root
    // is not enough, as a container may forbid new mounts, so unshare is really tried, with a
    // command that does nothing.
    static const bool possible = [] {
        if (!asRoot())
            return false;
        QProcess probe;
        probe.start(program("unshare"), {"--mount", "--propagation", "private", "true"});
        return probe.waitForFinished(patienceMs) && probe.exitStatus() == QProcess::NormalExit &&
               probe.exitCode() == 0;
    }();
    return possible;
}

QString PrintQueue::unavailable()
{
    for (const char *name : {"cupsd", "lpadmin", "lpstat", "cupsdisable", "cupsreject", "unshare", "ps2pdf"})
        if (program(name).isEmpty())
            return QString("%1 is not installed").arg(name);
    if (!QFileInfo::exists(driver) || !QFileInfo::exists(driverSettings))
        return "the PDF printer driver is not installed";
    return {};
}

PrintQueue::PrintQueue() : m_name(QString("tabrel_pdf_%1").arg(getpid()))
{
    if (const QString reason = unavailable(); !reason.isEmpty())
        throw std::runtime_error(reason.toStdString());
    const QDir folder(m_folder.path());
    for (const char *sub : {"spool", "cache", "state", "log", "out", "ppd", "file"})
        folder.mkpath(sub);
    QString account;
    if (asRoot()) {
        // The server drops its rights to lp, and the driver writes as root.
        account = "User lp\nGroup lp\nSystemGroup root\n";
        QFile::setPermissions(m_folder.path(),
                              QFile::permissions(m_folder.path()) | QFile::ExeOther | QFile::ReadOther);
        const group *printing = getgrnam("lp");
        // The folders go to root and the group lp. 0x7770 is made of Qt's own flags, one hex digit
        // for each class: owner, user and group may do everything, others nothing.
        for (const char *sub : {"spool", "cache", "state", "file"})
            if (!printing || chown(qPrintable(folder.filePath(sub)), 0, printing->gr_gid) != 0 ||
                !QFile::setPermissions(folder.filePath(sub), QFileDevice::Permissions(0x7770)))
                throw std::runtime_error("cannot prepare the spool folders");
    }

    const bool written =
        writeServerSettings(0) &&
        writeText(folder.filePath("cups-files.conf"),
                  QString("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                          "TempDir %1/spool\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                          "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                          "FileDevice Yes\n%2")
                      .arg(m_folder.path(), account)) &&
        writeText(folder.filePath("cups-pdf.conf"),
                  QString("Out %1/out\nAnonDirName %1/out\nSpool %1/spool/cups-pdf\nLog %1/log\n"
                          "Grp root\nLabel 1\n")
                      .arg(m_folder.path()));
    if (!written)
        throw std::runtime_error("cannot write the print server's settings");

    launch();
    add();
}

void PrintQueue::launch()
{
    const QDir folder(m_folder.path());
    const QString socket = folder.filePath("cups.sock");
    child_process::keepApart(m_server);
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.setStandardOutputFile(folder.filePath("log/server_output"));
    // -f keeps cupsd in the foreground; detached, it would be lost to m_server, whose state and
    // process id are used later.
    const QStringList server{"-f", "-c", folder.filePath("cupsd.conf"), "-s",
                             folder.filePath("cups-files.conf")};
    // In the shell, $1 is our cups-pdf.conf and $2 the driver's fixed path. After the mount, shift
    // 2 leaves just the server's arguments for cupsd. The exec matters: cupsd takes over the
    // process id that m_server holds, so the signals sent later reach the server and not a shell.
    if (withBackend())
        m_server.start(program("unshare"),
                       QStringList{"--mount", "--propagation", "private", "sh", "-c",
                                   R"(mount --bind "$1" "$2" && shift 2 && exec cupsd "$@")", "sh",
                                   folder.filePath("cups-pdf.conf"), driverSettings} +
                           server);
    else
        m_server.start(program("cupsd"), server);
    if (!m_server.waitForStarted(patienceMs))
        throw std::runtime_error("the print server does not start");
    // Set before the first admin() call, which passes this environment on to its tool.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    const QDeadlineTimer deadline(patienceMs);
    // The socket file alone proves nothing, as a killed server leaves it behind; only lpstat's
    // answer ends the wait well. A server that has exited makes the loop throw at once instead of
    // after thirty seconds.
    while (!QFileInfo::exists(socket) || !admin("lpstat", {"-r"}, "scheduler is running")) {
        if (deadline.hasExpired() || m_server.state() != QProcess::Running)
            throw std::runtime_error(
                "the print server does not answer: " +
                paths::readFile(folder.filePath("log/error_log")).value_or("").toStdString());
        QThread::msleep(50);
    }
}

bool PrintQueue::writeServerSettings(qint64 requestLimit)
{
    const QDir folder(m_folder.path());
    return writeText(
        folder.filePath("cupsd.conf"),
        QString("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                "MaxRequestSize %2\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
                "</Policy>\n")
            .arg(folder.filePath("cups.sock"))
            .arg(requestLimit));
}

void PrintQueue::limitRequests(qint64 bytes)
{
    if (!writeServerSettings(bytes) || ::kill(pid_t(m_server.processId()), SIGHUP) != 0)
        throw std::runtime_error("cannot change the print server's settings");
    // It reads them again once its jobs are done, and then answers again.
    QThread::msleep(500);
    // The pause above comes first because the server still answers until it acts on the signal,
    // and this loop would end at once.
    const QDeadlineTimer deadline(patienceMs);
    while (!admin("lpstat", {"-r"}, "scheduler is running"))
        if (deadline.hasExpired())
            throw std::runtime_error("the print server does not come back");
}

// A frozen server answers no tool, so an admin() call can run to its thirty seconds and give
// false. terminate() does not end it either before thaw(); kill() does.
void PrintQueue::freeze()
{
    ::kill(pid_t(m_server.processId()), SIGSTOP);
}

void PrintQueue::thaw()
{
    ::kill(pid_t(m_server.processId()), SIGCONT);
}

void PrintQueue::kill()
{
    m_server.kill();
    // Waiting matters for revive(): QProcess does not start again while the old process still
    // runs.
    m_server.waitForFinished(patienceMs);
}

void PrintQueue::revive()
{
    launch();
}

QString PrintQueue::printedFile() const
{
    return m_folder.filePath("file/job.ps");
}

void PrintQueue::add()
{
    // The file device is allowed by FileDevice in cups-files.conf. -E has to come after -p, where
    // it enables the queue and lets it accept jobs; in front it would ask for encryption.
    const QString device = withBackend() ? "cups-pdf:/" : "file://" + printedFile();
    if (!admin("lpadmin", {"-p", m_name, "-E", "-v", device, "-P", driver}))
        throw std::runtime_error("cannot add the print queue");
}

void PrintQueue::reset()
{
    if (!admin("lpstat", {"-p", m_name}))
        add();
    start();
    accept();
    for (const QFileInfo &file : QDir(m_folder.filePath("out")).entryInfoList(QDir::Files))
        QFile::remove(file.absoluteFilePath());
    QFile::remove(printedFile());
}

PrintQueue::~PrintQueue()
{
    // A polite end first, then a forced one: the server should be gone before m_folder is
    // destroyed and its files with it.
    m_server.terminate();
    if (!m_server.waitForFinished(patienceMs))
        m_server.kill();
    m_server.waitForFinished(patienceMs);
    qunsetenv("CUPS_SERVER");
}

bool PrintQueue::admin(const QString &name, const QStringList &arguments, const QString &answer) const
{
    QProcess tool;
    // The tools answer in the language of the environment, and their answers are read here.
    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    plain.insert("LC_ALL", "C");
    plain.insert("LANG", "C");
    plain.remove("LANGUAGE");
    tool.setProcessEnvironment(plain);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program(name), arguments);
    // Without an expected answer the empty string is looked for, which every text contains, so the
    // exit code decides.
    return tool.waitForFinished(patienceMs) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0 && QString::fromUtf8(tool.readAll()).contains(answer);
}

// A finished job's PostScript becomes the next PDF file of the output.
void PrintQueue::collectPrintedFile() const
{
    // While a job is pending the file may still be growing, so it is left for a later round.
    if (withBackend() || !QFileInfo::exists(printedFile()) || pendingJobs() > 0)
        return;
    const QString pdf =
        QDir(m_folder.filePath("out")).filePath(QString("job-%1.pdf").arg(++m_collected, 3, 10, QChar('0')));
    QProcess converter;
    converter.start(program("ps2pdf"), {printedFile(), pdf});
    converter.waitForFinished(patienceMs);
    // Otherwise the next poll would convert the same job again and count it twice.
    QFile::remove(printedFile());
}

int PrintQueue::pendingJobs() const
{
    QProcess tool;
    tool.start(program("lpstat"), {"-o", m_name});
    tool.waitForFinished(patienceMs);
    // lpstat -o prints one line for each unfinished job. Errors go to the other channel and are
    // not counted, so a tool that fails without output gives 0.
    return int(QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size());
}

QStringList PrintQueue::waitForOutput(int count, int milliseconds) const
{
    const QDir out(m_folder.filePath("out"));
    const QDeadlineTimer deadline(milliseconds);
    QStringList files;
    do {
        collectPrintedFile();
        files.clear();
        for (const QFileInfo &file : out.entryInfoList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed))
            files << file.absoluteFilePath();
        // Enough files alone would not do, as the last one may still be in the making while its
        // job is pending.
        if (files.size() >= count && pendingJobs() == 0)
            break;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return files;
}

void PrintQueue::stop()
{
    admin("cupsdisable", {m_name});
}

void PrintQueue::start()
{
    admin("cupsenable", {m_name});
}

void PrintQueue::accept()
{
    admin("cupsaccept", {m_name});
}

void PrintQueue::refuse()
{
    // CUPS keeps accepting apart from printing: jobs already waiting are still printed.
    admin("cupsreject", {m_name});
}

void PrintQueue::remove()
{
    admin("lpadmin", {"-x", m_name});
}
