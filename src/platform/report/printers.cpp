#include "platform/report/printers.h"

#include "platform/core/settings.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QUrl>

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace printers {
namespace {

// Qt's key for further job options, which its public headers do not name.
const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Every wait on the print system ends after this long, so that a scheduler that hangs cannot freeze the
// program.
constexpr Setting printSystemSilence{"printing", "timeout", "10", 1, 3600};

std::chrono::seconds silenceLimit()
{
    const int configured = printSystemSilence.value().toInt();
    return std::chrono::seconds(configured > 0 ? configured
                                               : QByteArrayView(printSystemSilence.fallback).toInt());
}

using Clock = std::chrono::steady_clock;

// Until when the print system is not asked again after it kept silent to the limit: one limit, so that an
// action that asks several times waits one limit at most. Lookups run on other threads too.
class Silence
{
public:
    static bool holds()
    {
        const std::lock_guard lock(mutex());
        return until() && Clock::now() < *until();
    }
    static void begin()
    {
        const std::lock_guard lock(mutex());
        until() = Clock::now() + silenceLimit();
    }
    static void end()
    {
        const std::lock_guard lock(mutex());
        until().reset();
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex shared;
        return shared;
    }
    static std::optional<Clock::time_point> &until()
    {
        static std::optional<Clock::time_point> time;
        return time;
    }
};

// A connection to the print system of our own, whose waits are bounded. A lookup's waits all end at one
// limit from its opening (the library also waits a second of its own for an early answer to each request,
// which counts within it). Handing a job over, which may take long while the print system answers, gives
// each wait the limit. Once the print system has kept silent, nothing more on the connection waits.
class CupsConnection
{
public:
    enum class Waits { Together, EachOwn };

    explicit CupsConnection(Waits waits = Waits::Together, const std::atomic<bool> *givenUp = nullptr)
        : m_waits(waits), m_deadline(Clock::now() + silenceLimit()), m_givenUp(givenUp)
    {
        if (Silence::holds()) {
            m_silent = true;
            return;
        }
        int cancel = 0;
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              int(std::chrono::milliseconds(silenceLimit()).count()), &cancel);
        if (m_http)
            httpSetTimeout(m_http, waits == Waits::Together ? checkEvery : double(silenceLimit().count()),
                           &CupsConnection::expired, this);
    }
    ~CupsConnection()
    {
        if (m_http)
            httpClose(m_http);
    }
    CupsConnection(const CupsConnection &) = delete;

    http_t *http() const { return m_http; }
    bool silent() const { return m_silent; }
    // Why a request on it failed, for the user, with the print system's own words.
    QString failure(const QString &doing) const
    {
        if (m_silent)
            return QString("打印系统（CUPS）在 %1 秒内没有回答，%2没有完成。请检查打印服务是否在运行。")
                .arg(silenceLimit().count())
                .arg(doing);
        if (!m_http)
            return QString("无法连接打印系统（CUPS），%1没有完成。").arg(doing);
        return QString("%1没有完成，打印系统（CUPS）回答：%2")
            .arg(doing, QString::fromUtf8(cupsLastErrorString()));
    }

private:
    static constexpr double checkEvery = 0.1; // seconds

    // Called after each stretch of silence: a lookup waits on while its limit is not yet past.
    static int expired(http_t *http, void *connection)
    {
        auto *cups = static_cast<CupsConnection *>(connection);
        const bool givenUp = cups->m_givenUp && *cups->m_givenUp;
        if (givenUp) {
            cups->m_silent = true;
            httpShutdown(http);
            return 0;
        }
        if (!cups->m_silent && cups->m_waits == Waits::Together && Clock::now() < cups->m_deadline)
            return 1;
        if (!std::exchange(cups->m_silent, true)) {
            Silence::begin();
            // The library would otherwise wait once more for the rest of its answer.
            httpShutdown(http);
        }
        return 0;
    }
    Waits m_waits;
    Clock::time_point m_deadline;
    const std::atomic<bool> *m_givenUp;
    http_t *m_http = nullptr;
    bool m_silent = false;
};

// The default that the user's environment names, as the print system's own tools take it.
QString environmentDefault()
{
    for (const char *variable : {"LPDEST", "PRINTER"}) {
        if (const QString name = qEnvironmentVariable(variable); !name.isEmpty() && name != "lp")
            return name;
    }
    return {};
}

// One request for the queues and which of them is the default, so that the lookup waits one limit at
// most. Safe on any thread: it touches nothing but its own connection and the silence.
Listing listSystemPrinters()
{
    Listing listed;
    CupsConnection cups;
    ipp_t *response = nullptr;
    if (cups.http()) {
        ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        static const char *const wanted[] = {"printer-name", "printer-type"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                      wanted);
        response = cupsDoRequest(cups.http(), request, "/");
    }
    QString name;
    bool isDefault = false;
    const auto addPrinter = [&] {
        if (name.isEmpty())
            return;
        if (isDefault)
            listed.systemDefault = name;
        listed.installed << name;
        name.clear();
        isDefault = false;
    };
    for (ipp_attribute_t *attribute = ippFirstAttribute(response); attribute;
         attribute = ippNextAttribute(response)) {
        const char *key = ippGetName(attribute);
        if (!key)
            addPrinter(); // between two printers
        else if (qstrcmp(key, "printer-name") == 0)
            name = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        else if (qstrcmp(key, "printer-type") == 0)
            isDefault = ippGetInteger(attribute, 0) & CUPS_PRINTER_DEFAULT;
    }
    addPrinter();
    ippDelete(response);
    if (const QString wantedDefault = environmentDefault(); listed.installed.contains(wantedDefault))
        listed.systemDefault = wantedDefault;
    if (!listed.systemDefault.isEmpty())
        listed.installed.move(listed.installed.indexOf(listed.systemDefault), 0);
    if (listed.installed.isEmpty() && (cups.silent() || !cups.http()))
        // Short enough for the line beside the printer's name.
        listed.failure =
            cups.silent() ? QString("打印系统在 %1 秒内没有回答，请检查打印服务").arg(silenceLimit().count())
                          : QString("无法连接打印系统，请检查打印服务");
    return listed;
}

// What one hand-over of a job shares between the window's thread and the thread that talks to the print
// system.
struct HandOver {
    QString name, title;
    QByteArray document;
    QPageLayout layout;
    std::atomic<bool> givenUp = false;
    std::atomic<bool> finished = false;
    // The last of the document has gone out, and only the answer is missing: the print system may print it.
    std::atomic<bool> wholeSent = false;
    QString outcome; // written before `finished`
};

QString notKnown(const QString &name)
{
    return QString(
               "打印系统（CUPS）在 %1 秒内没有回答，不知道打印机“%2”是否收到了这份打印作业。请查看打印队列，"
               "确实没有时再打印。")
        .arg(silenceLimit().count())
        .arg(name);
}

QString refused(const QString &name, const CupsConnection &cups)
{
    if (cups.silent())
        return cups.failure(QString("打印机“%1”的打印").arg(name));
    return QString("打印机“%1”没有接受打印作业，没有打印。\n打印系统（CUPS）回答：%2")
        .arg(name, QString::fromUtf8(cupsLastErrorString()));
}

// The queue's address in requests, and the path that they are posted to.
struct QueueAddress {
    QByteArray uri;
    QByteArray resource;

    explicit QueueAddress(const QString &name) : resource("/printers/" + QUrl::toPercentEncoding(name))
    {
        char text[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, text, sizeof text, "ipp", nullptr, "localhost", ippPort(),
                         "/printers/%s", name.toUtf8().constData());
        uri = text;
    }
};

// A request about one job of the queue, with who asks.
ipp_t *jobRequest(ipp_op_t operation, const QueueAddress &queue, int id)
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queue.uri.constData());
    if (id > 0)
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// Whether the print system answered the request as done, its answer read to its end.
bool answeredWell(ipp_t *response)
{
    ippDelete(response);
    return response && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The print system takes a job for a stopped or refusing queue without a word, so it is asked first, on the
// job's own connection, whose waits end within the same limit.
QString queueRefusal(const CupsConnection &cups, const QString &name, const QueueAddress &queue)
{
    ipp_t *request = jobRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue, 0);
    static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t *response = cupsDoRequest(cups.http(), request, "/");
    const auto freed = qScopeGuard([response] { ippDelete(response); });
    if (cups.silent())
        return cups.failure("打印");
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        return QString("找不到打印机“%1”").arg(name);
    if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        return cups.failure("打印");
    if (ipp_attribute_t *accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        accepting && !ippGetBoolean(accepting, 0))
        return QString("打印机“%1”不接受打印作业").arg(name);
    if (ipp_attribute_t *state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
        state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
        return QString("打印机“%1”已暂停").arg(name);
    return {};
}

// The new job's number; 0 where the print system did not make one.
int createJob(const CupsConnection &cups, const HandOver &job, const QueueAddress &queue)
{
    cups_option_t *options = nullptr;
    int count = cupsAddOption("print-scaling", "none", 0, &options);
    count = cupsAddOption("media", job.layout.pageSize().key().toUtf8().constData(), count, &options);
    count = cupsAddOption("sides", "one-sided", count, &options);
    if (job.layout.orientation() == QPageLayout::Landscape)
        count = cupsAddOption("landscape", "", count, &options);
    ipp_t *request = jobRequest(IPP_OP_CREATE_JOB, queue, 0);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 job.title.toUtf8().constData());
    cupsEncodeOptions2(request, count, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    cupsFreeOptions(count, options);
    ipp_t *response = cupsDoRequest(cups.http(), request, queue.resource.constData());
    ipp_attribute_t *id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    const int number = id && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    return number;
}

// Each answer is read: the job counts as printed only once the print system has said that it has the whole
// document. Every request is our own, on one connection whose waits end together at one limit: the client
// library's shortcuts would look the queue up again on connections of their own, which nothing bounds.
QString sendJob(HandOver &job)
{
    CupsConnection cups(CupsConnection::Waits::Together, &job.givenUp);
    if (!cups.http())
        return cups.failure("打印");
    const QueueAddress queue(job.name);
    if (const QString refusal = queueRefusal(cups, job.name, queue); !refusal.isEmpty())
        return refusal;
    const int id = createJob(cups, job, queue);
    if (id == 0)
        return refused(job.name, cups);

    ipp_t *request = jobRequest(IPP_OP_SEND_DOCUMENT, queue, id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                 job.title.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    bool whole = cupsSendRequest(cups.http(), request, queue.resource.constData(), CUPS_LENGTH_VARIABLE) ==
                 HTTP_STATUS_CONTINUE;
    ippDelete(request);
    if (whole) {
        constexpr qsizetype piece = 64 * 1024;
        const QByteArray &bytes = job.document;
        for (qsizetype at = 0; whole && at < bytes.size(); at += piece)
            whole = cupsWriteRequestData(cups.http(), bytes.constData() + at,
                                         size_t(std::min(piece, bytes.size() - at))) == HTTP_STATUS_CONTINUE;
        job.wholeSent = whole && !cups.silent();
        // Its answer is read even after a refused piece: it holds the print system's reason.
        whole = answeredWell(cupsGetResponse(cups.http(), queue.resource.constData())) && whole;
    }
    if (whole && !cups.silent())
        return {};
    if (cups.silent() && job.wholeSent)
        return notKnown(job.name);
    job.wholeSent = false;
    const QString reason = refused(job.name, cups);
    if (!cups.silent())
        (void)answeredWell(cupsDoRequest(cups.http(), jobRequest(IPP_OP_CANCEL_JOB, queue, id), "/jobs/"));
    return reason;
}

void handOver(HandOver &job)
{
    job.outcome = sendJob(job);
    job.finished = true;
}

bool waitWithoutWindow(const QString &, const std::function<bool()> &done)
{
    while (!done())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}

Waiting &waiting()
{
    static Waiting installed = &waitWithoutWindow;
    return installed;
}

class SystemPrinters : public Service
{
    QStringList installed() override
    {
        const Listing listed = listSystemPrinters();
        m_listingFailure = listed.failure;
        return listed.installed;
    }

    QString listingFailure() override { return m_listingFailure; }
    Listing listing() override { return listSystemPrinters(); }
    bool answersAtOnce() const override { return false; }

    // Qt's own lookup of the printer has no limit, so it is made only for a printer that the print system
    // has just listed within the limit.
    std::unique_ptr<QPrinter> open(const QString &name) override
    {
        if (!listSystemPrinters().installed.contains(name))
            return nullptr;
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // CUPS might otherwise shrink a page to what the printer can reach, which moves a form's fields.
        printer->printEngine()->setProperty(cupsOptions, QStringList{"print-scaling", "none"});
        return printer;
    }

    // The pages are painted here, as one PDF document; the print system is asked on a thread of its own,
    // while this one waits with the window painting and Esc giving up, so that a print system that does
    // not answer holds the program for one limit at most.
    QString print(const QString &name, const QString &documentName, const Painting &paint) override
    {
        auto job = std::make_shared<HandOver>();
        {
            QBuffer content;
            content.open(QIODevice::WriteOnly);
            QPdfWriter writer(&content);
            writer.setTitle(documentName);
            if (!paint(writer))
                return QString("无法在打印机“%1”上打印").arg(name);
            content.close();
            job->layout = writer.pageLayout();
            job->document = content.data();
        }
        job->name = name;
        job->title = documentName;
        // The thread's own waits end at the limit; this is for a wait beyond them, such as a name lookup.
        const Clock::time_point end = Clock::now() + silenceLimit() + std::chrono::seconds(2);
        std::thread worker([job] { handOver(*job); });
        const bool waited = waiting()(name, [&] { return job->finished || Clock::now() > end; });
        if (job->finished) {
            worker.join();
            return job->outcome;
        }
        job->givenUp = true;
        // The connection sees it within a tenth of a second.
        for (int tries = 0; tries < 50 && !job->finished; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (job->finished)
            worker.join();
        else
            worker.detach();
        if (!waited && !job->wholeSent)
            return QString("已取消打印，打印作业没有交给打印机“%1”。").arg(name);
        if (!waited)
            return QString(
                       "已不再等待打印系统的回答。不知道打印机“%1”是否收到了这份打印作业，请查看打印队列，"
                       "确实没有时再打印。")
                .arg(name);
        return job->wholeSent
                   ? notKnown(name)
                   : QString("打印系统（CUPS）在 %1 秒内没有回答，打印机“%2”的打印没有完成。请检查打印服务"
                             "是否在运行。")
                         .arg(silenceLimit().count())
                         .arg(name);
    }

    QString m_listingFailure;
};

struct Run {
    Service *scripted = nullptr;
    QString printer; // empty: the system's default
    Paper paper;
} run;

} // namespace

QString pdfOutput()
{
    return "输出为 PDF 文件";
}

QStringList names()
{
    return service().installed() << pdfOutput();
}

QString systemDefault()
{
    return names().first();
}

QString current()
{
    return run.printer.isEmpty() ? systemDefault() : run.printer;
}

QString chosen()
{
    return run.printer;
}

bool choose(const QString &name)
{
    if (name.isEmpty() || !names().contains(name))
        return false;
    run.printer = name;
    return true;
}

void insistOn(const QString &name)
{
    run.printer = name;
}

Paper paper()
{
    return run.paper;
}

bool setPaper(const Paper &paper)
{
    if (!paper.isValid())
        return false;
    run.paper = paper;
    return true;
}

Listing listing()
{
    return service().listing();
}

Listing Service::listing()
{
    QStringList listed = installed();
    const QString first = listed.value(0);
    return {std::move(listed), first, listingFailure()};
}

Service &service()
{
    static SystemPrinters system;
    return run.scripted ? *run.scripted : system;
}

QString Service::print(const QString &name, const QString &documentName, const Painting &paint)
{
    const std::unique_ptr<QPrinter> printer = open(name);
    if (!printer)
        return QString("找不到打印机“%1”").arg(name);
    printer->setDocName(documentName);
    printer->setFullPage(true);
    if (!paint(*printer) || printer->printerState() == QPrinter::Error)
        return QString("无法在打印机“%1”上打印").arg(name);
    return {};
}

void setWaiting(Waiting wait)
{
    waiting() = wait ? std::move(wait) : Waiting(&waitWithoutWindow);
}

void setService(Service *service)
{
    run = {service};
    Silence::end();
}

} // namespace printers
