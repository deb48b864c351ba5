/*
 * Lists a folder on an FTP server: libcurl fetches a machine listing into a buffer, and each line
 * of it is then parsed into an entry. A failure gives no list and leaves its reason in m_error,
 * while an empty folder gives an empty list. The caller waits for the result, but the program's
 * events are handled meanwhile.
 */
#include "platform/net/ftp_client.h"

#include "platform/net/curl_transfer.h"

#include <QUrl>

#include <memory>

namespace {

// Called for each piece that arrives, which may end in the middle of a line, so parsing waits for
// the whole. Returning any other count would make libcurl abort the transfer.
size_t collect(char *data, size_t size, size_t count, void *buffer)
{
    static_cast<QByteArray *>(buffer)->append(data, qsizetype(size * count));
    return size * count;
}

// Each segment on its own, so that a name with "#", "?" or "%" stays one name.
QString encodedPath(const QString &folder)
{
    // "a b//c#1" gives "a%20b/c%231/". The slash at the end makes libcurl take the path for a
    // folder; an empty path or "/" gives nothing, which means the folder of the login.
    QStringList parts;
    for (const QString &part : folder.split('/', Qt::SkipEmptyParts))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
    return parts.isEmpty() ? QString() : parts.join('/') + '/';
}

// One line of a machine listing: "type=file;size=3;modify=20260101120000; name".
std::optional<FtpClient::Entry> parseFacts(const QString &line)
{
    // The facts end at the first space, so any further spaces belong to the name.
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return {};
    FtpClient::Entry entry{.name = line.mid(space + 1)};
    QString type;
    for (const QString &fact : line.left(space).split(';', Qt::SkipEmptyParts)) {
        const qsizetype equals = fact.indexOf('=');
        const QString name = fact.left(equals).toLower();
        const QString value = fact.mid(equals + 1);
        if (name == "type")
            type = value.toLower();
        else if (name == "modify") {
            // A fraction of a second after the 14 digits is dropped. The listing gives UTC, so the
            // time is only labelled as such, not shifted.
            entry.modified = QDateTime::fromString(value.left(14), "yyyyMMddHHmmss");
            entry.modified.setTimeSpec(Qt::UTC);
        }
    }
    // The folder itself and its parent are no entries, whether marked by type or by name.
    if (type == "cdir" || type == "pdir" || entry.name == "." || entry.name == "..")
        return {};
    // Any other type, or none, counts as no folder.
    entry.folder = type == "dir";
    return entry;
}

QString reasonFor(CURLcode code, const FtpClient::Login &login, const QString &folder)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return QString("无法连接FTP服务器 %1:%2").arg(login.host).arg(login.port);
    case CURLE_LOGIN_DENIED:
        return QString("FTP服务器拒绝了用户 %1 的登录").arg(login.user);
    // libcurl gives this code when the server refuses to change into the folder.
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QString("FTP服务器上没有文件夹 %1").arg(folder);
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return QString("FTP服务器 %1 没有应答").arg(login.host);
    default:
        return QString("FTP出错：%1").arg(QString::fromUtf8(curl_easy_strerror(code)));
    }
}

} // namespace

FtpClient::FtpClient(Login login, std::chrono::seconds timeout)
    : m_login(std::move(login)), m_timeout(timeout)
{
    // Must come before the first easy handle is made; repeating it for each client costs nothing.
    curl_transfer::initialise();
}

std::optional<QList<FtpClient::Entry>> FtpClient::list(const QString &folder) const
{
    m_error.clear();
    if (m_login.host.trimmed().isEmpty()) {
        m_error = "没有设置FTP服务器";
        return {};
    }
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    const QByteArray url = QString("ftp://%1:%2/%3")
                               .arg(m_login.host.trimmed())
                               .arg(m_login.port)
                               .arg(encodedPath(folder))
                               .toUtf8();
    const QByteArray user = m_login.user.toUtf8();
    const QByteArray password = m_login.password.toUtf8();
    const long seconds = long(m_timeout.count());
    // libcurl writes here through a bare pointer, so the buffer must live until the transfer is
    // over.
    QByteArray listing;

    curl_easy_setopt(easy.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(easy.get(), CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(easy.get(), CURLOPT_PASSWORD, password.constData());
    // Replaces the usual LIST, whose lines have no fixed form, with the command whose facts
    // parseFacts reads.
    curl_easy_setopt(easy.get(), CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(easy.get(), CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    // Less than one byte a second for the whole timeout ends the transfer. There is no limit on
    // the total time, so a long listing that keeps coming can finish.
    curl_easy_setopt(easy.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &listing);

    if (const CURLcode result = curl_transfer::perform(easy.get()); result != CURLE_OK) {
        m_error = reasonFor(result, m_login, folder);
        return {};
    }
    QList<Entry> entries;
    for (QString line : QString::fromUtf8(listing).split('\n', Qt::SkipEmptyParts)) {
        // Lines end in CR LF, and a CR left behind would become part of the name.
        if (line.endsWith('\r'))
            line.chop(1);
        if (std::optional<Entry> entry = parseFacts(line))
            entries << *entry;
    }
    return entries;
}
