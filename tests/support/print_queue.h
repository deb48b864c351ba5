#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS server of the test's own with one queue of the CUPS-PDF driver: configuration, spool, socket and
// output all lie in a throw-away folder, and the machine's own print system is neither asked nor changed.
// The process that makes one talks to this server only (CUPS_SERVER), so a suite that uses it makes it
// before it prints. Each job comes out as a PDF file of its own. A failure to start throws.
class PrintQueue
{
public:
    PrintQueue();
    ~PrintQueue();
    PrintQueue(const PrintQueue &) = delete;

    // Why a PrintQueue cannot be had on this machine, or empty.
    static QString unavailable();

    QString name() const { return m_name; }
    // The PDF files that the queue has written, oldest first, once `count` are there and every job is
    // done; fewer when the time is up.
    QStringList waitForOutput(int count, int milliseconds = 60'000) const;
    // How many jobs the server knows of that have not finished.
    int pendingJobs() const;

    // The queue as it was made, taking jobs, with no output.
    void reset();
    void stop();   // jobs wait, and new ones are held
    void start();  // again
    void refuse(); // new jobs are refused
    void accept(); // again
    void remove(); // the queue is gone
    // The server refuses a request longer than that many bytes, as with a full spool; 0: no limit.
    void limitRequests(qint64 bytes);
    void freeze(); // the server is stopped where it stands and answers nothing
    void thaw();   // it goes on
    void kill();   // the server is gone, its socket left behind, as after a crash
    void revive(); // started again, with its queues

private:
    // True when the tool succeeds and says the answer.
    static bool asRoot();
    static bool withBackend();
    QString printedFile() const;
    void collectPrintedFile() const;
    void launch();
    void add();
    bool writeServerSettings(qint64 requestLimit);
    bool admin(const QString &program, const QStringList &arguments, const QString &answer = {}) const;

    QTemporaryDir m_folder;
    QString m_name;
    QProcess m_server;
    mutable int m_collected = 0;
};
