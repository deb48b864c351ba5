#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// Plain HTTP and HTTPS requests of the program's web services (libcurl). A call waits for its answer with a
// time limit; windows keep painting meanwhile, but take no input unless the caller says so. A URL may hold a
// password, so no text of this class, and nothing it logs, ever holds the URL's query.
//
// A request is sent once: nothing sends it again by itself, so that a service that acted on it before the
// line broke does not act twice. It goes only where the URL names: a redirect is followed only to the same
// scheme, host and port, and never back to an address already asked. The status line decides the answer:
// a 2xx answer stays one when its body is too long, cut off or cannot be unpacked.
namespace http {

struct Reply {
    bool ok = false;        // an answer came, with a status of 2xx, whatever came of its body
    int status = 0;         // the HTTP status, 0 when no answer came
    QByteArray body;        // at most bodyLimit bytes, unpacked
    bool bodyWhole = false; // the body was read to its end
    QString errorText; // in Chinese when !ok: refused, timed out, the status, or the redirect not followed
    bool timedOut = false; // the server took the request but did not answer within the time limit
    // The request reached the server, but its answer did not come: whether the server acted on it is not
    // known.
    bool answerLost = false;
};

// Whether the user's input waits until the request is over, or reaches the windows meanwhile: for a
// caller that has made sure that it goes only where it may, such as to a progress window's 取消.
enum class Input { Held, Taken };

// The most of an answer's body that is read, once unpacked; the rest of a longer one is dropped.
inline constexpr qsizetype bodyLimit = 1024 * 1024;

// `url` is sent exactly as given: it is already percent-encoded, and nothing encodes it again. The
// request, redirects included, ends with a time-out error once `timeout` has passed.
Reply get(const QByteArray &url, std::chrono::milliseconds timeout = std::chrono::seconds(10),
          Input input = Input::Held);

} // namespace http
