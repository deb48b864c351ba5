/*
 * Carries out a GET as a chain of single requests. get() checks the address, has exchange() ask
 * one URL at a time with libcurl's own redirect following switched off, and puts each redirect to
 * refusedRedirect() before it asks again. One deadline spans the chain, so a later request gets
 * only the time that is left. collect() gathers the body during the transfer, and
 * describeFailure() fills in the Reply when a request ended without a final status.
 */
#include "platform/net/http_client.h"

#include "platform/net/curl_transfer.h"

#include <QSet>
#include <QUrl>

#include <memory>

namespace http {
namespace {

// Counted in redirects, not requests: get() compares only after an answer has come, so up to
// eleven requests may go out.
constexpr int redirectsFollowed = 10;

struct Body {
    QByteArray bytes;
    bool tooLarge = false;
};

// The body is kept up to the limit; past it the transfer stops, and what came after the limit is dropped.
size_t collect(char *data, size_t size, size_t count, void *target)
{
    auto *body = static_cast<Body *>(target);
    const auto length = qsizetype(size * count);
    // A body of exactly bodyLimit bytes still passes. With 1048000 bytes held and 1000 arriving,
    // 576 are kept; the 0 returned then differs from the length offered, which makes libcurl end
    // the transfer with CURLE_WRITE_ERROR.
    if (body->bytes.size() + length > bodyLimit) {
        body->bytes.append(data, bodyLimit - body->bytes.size());
        body->tooLarge = true;
        return 0;
    }
    body->bytes.append(data, length);
    return size * count;
}

// What may be shown of an address: no password, no query.
QString shown(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toDisplayString();
}

// Why a redirect from `from` to `to` is not followed, or nothing.
QString refusedRedirect(const QUrl &from, const QUrl &to)
{
    if (!to.isValid() || to.host().isEmpty())
        return "服务器要求转到一个无效的地址，没有跟随";
    if (to.host().compare(from.host(), Qt::CaseInsensitive) != 0)
        return QString("服务器要求转到另一台主机 %1，没有跟随").arg(shown(to));
    const QString scheme = to.scheme().toLower(), fromScheme = from.scheme().toLower();
    if (scheme != "http" && scheme != "https")
        return QString("服务器要求转到 %1，没有跟随").arg(shown(to));
    // The step down from https has its own text, so what is left for the next check is a change
    // from http to https, which is refused as well.
    if (fromScheme == "https" && scheme == "http")
        return QString("服务器要求转到不加密的地址 %1，没有跟随").arg(shown(to));
    if (scheme != fromScheme)
        return QString("服务器要求转到另一种协议的地址 %1，没有跟随").arg(shown(to));
    const auto port = [](const QUrl &url) { return url.port(url.scheme().toLower() == "https" ? 443 : 80); };
    if (port(to) != port(from))
        return QString("服务器要求转到同一主机的另一个端口 %1，没有跟随").arg(shown(to));
    // An empty text is the sign for get() to go on.
    return {};
}

// One request, without following a redirect.
struct Exchange {
    CURLcode result = CURLE_OK;
    long status = 0;
    bool requestSent = false;
    QByteArray redirect;
    Body body;
};

Exchange exchange(const QByteArray &url, std::chrono::milliseconds timeout, Input input)
{
    curl_transfer::initialise();
    Exchange done;
    // The handle is released on every way out of the function, the failed start included.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy) {
        done.result = CURLE_FAILED_INIT;
        return done;
    }
    CURL *handle = easy.get();
    // libcurl takes a limit of 0 as no limit at all, so the least that is passed is 1 ms.
    const long ms = long(std::max<qint64>(timeout.count(), 1));
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // A connection of its own that ends with the request, so that nothing is sent again on another.
    curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    // Straight to the host named, whatever the environment says of proxies.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    // collect() writes through this pointer during the transfer, so `done` has to stay in place
    // until perform() returns.
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &done.body);
    done.result = curl_transfer::perform(handle, input == Input::Held ? QEventLoop::ExcludeUserInputEvents
                                                                      : QEventLoop::AllEvents);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &done.status);
    // Counts the bytes of the HTTP request itself: it stays 0 when the connection or the TLS
    // handshake failed, and then the server cannot have acted.
    long sent = 0;
    curl_easy_getinfo(handle, CURLINFO_REQUEST_SIZE, &sent);
    done.requestSent = sent > 0;
    // The string belongs to the handle, so it is copied into `redirect` before the handle goes.
    const char *location = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        done.redirect = location;
    return done;
}

void describeFailure(const Exchange &done, Reply &reply)
{
    switch (done.result) {
    case CURLE_OPERATION_TIMEDOUT:
        reply.timedOut = true;
        // A limit reached while still connecting leaves this false, as no request had gone out.
        reply.answerLost = done.requestSent;
        reply.errorText = "服务器没有在规定时间内回答";
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        reply.errorText = "服务器的证书不受信任，没有发送";
        break;
    case CURLE_SSL_CONNECT_ERROR:
        reply.errorText = "无法与服务器建立加密连接，没有发送";
        break;
    case CURLE_WRITE_ERROR:
    case CURLE_BAD_CONTENT_ENCODING:
        reply.errorText = "服务器的回答无法读取";
        break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
        reply.answerLost = done.requestSent;
        reply.errorText = done.requestSent ? "服务器收到请求后没有回答就断开了连接" : "无法连接服务器";
        break;
    default:
        reply.errorText = "无法连接服务器";
        break;
    }
}

} // namespace

Reply get(const QByteArray &url, std::chrono::milliseconds timeout, Input input)
{
    Reply reply;
    // Used only for checking and comparing; what is sent are the bytes of `url`.
    QUrl address = QUrl::fromEncoded(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty()) {
        reply.errorText = "网址无效";
        return reply;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QByteArray asked = url;
    // Holds the first address too, so a redirect of a page to itself is refused at once.
    QSet<QByteArray> visited{url};
    for (int redirects = 0;; ++redirects) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // If the first request used 4 of 10 seconds, the second gets 6. Past the deadline `left`
        // is zero or negative, and 1 ms lets the request run into its time limit.
        Exchange done = exchange(asked, std::max(left, std::chrono::milliseconds(1)), input);
        reply.status = int(done.status);
        reply.body = std::move(done.body.bytes);
        // Once the status line has come, the answer is given: whatever becomes of the body after it (too
        // long, cut off, not unpacked, late) does not undo it, so a request that went through is never told
        // as failed.
        reply.bodyWhole = done.result == CURLE_OK;
        if (reply.status >= 200)
            done.result = CURLE_OK;
        if (done.result != CURLE_OK) {
            describeFailure(done, reply);
            return reply;
        }
        // A 3xx that names no target, such as 304, ends here too, as an answer that is not ok.
        if (reply.status < 300 || reply.status >= 400 || done.redirect.isEmpty()) {
            reply.ok = reply.status >= 200 && reply.status < 300;
            if (!reply.ok)
                reply.errorText = QString("服务器回答 %1").arg(reply.status);
            return reply;
        }
        const QUrl target = QUrl::fromEncoded(done.redirect);
        // The first reason found is kept. It is empty for a redirect that is followed, so no text
        // is left over in a later success.
        reply.errorText = refusedRedirect(address, target);
        if (reply.errorText.isEmpty() && visited.contains(done.redirect))
            reply.errorText = QString("服务器的转向回到了已经访问过的地址 %1，没有再跟随").arg(shown(target));
        if (reply.errorText.isEmpty() && redirects == redirectsFollowed)
            reply.errorText = QString("服务器转向了 %1 次，没有再跟随").arg(redirects);
        if (!reply.errorText.isEmpty())
            return reply;
        visited.insert(done.redirect);
        asked = done.redirect;
        // The next redirect is judged against the address just asked; as each step keeps scheme,
        // host and port, the whole chain does.
        address = target;
    }
}

} // namespace http
