#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// Plain HTTP and HTTPS requests of the program's web services (Qt Network). A call waits for its answer
// with a time limit; windows keep painting meanwhile, but take no input unless the caller says so. A URL may
// hold a password, so no text of this class, and nothing it logs, ever holds the URL.
namespace http {

struct Reply {
    bool ok = false; // an answer came, with a status below 400
    int status = 0;  // the HTTP status, 0 when no answer came
    QByteArray body;
    QString errorText;     // in Chinese when !ok: refused, timed out, or the status
    bool timedOut = false; // the server took the request but did not answer within the time limit
};

// Whether the user's input waits until the request is over, or reaches the windows meanwhile: for a
// caller that has made sure that it goes only where it may, such as to a progress window's 取消.
enum class Input { Held, Taken };

// `url` is sent exactly as given: it is already percent-encoded, and nothing encodes it again. The
// request ends with a time-out error once `timeout` has passed.
Reply get(const QByteArray &url, std::chrono::milliseconds timeout = std::chrono::seconds(10),
          Input input = Input::Held);

} // namespace http
