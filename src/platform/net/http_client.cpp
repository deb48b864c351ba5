#include "platform/net/http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace http {

Reply get(const QByteArray &url, std::chrono::milliseconds timeout, Input input)
{
    Reply result;
    const QUrl address = QUrl::fromEncoded(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty()) {
        result.errorText = QStringLiteral("网址无效");
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    // The transfer timeout counts silence; this one ends a server that trickles at the same limit.
    QTimer::singleShot(timeout, &wait, [reply] { reply->abort(); });
    if (!reply->isFinished())
        wait.exec(input == Input::Held ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    switch (reply->error()) {
    case QNetworkReply::NoError:
        result.ok = result.status < 400;
        if (!result.ok)
            result.errorText = QStringLiteral("服务器回答 %1").arg(result.status);
        break;
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        result.timedOut = true;
        result.errorText = QStringLiteral("服务器没有在规定时间内回答");
        break;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
        result.errorText = QStringLiteral("无法连接服务器");
        break;
    default:
        result.errorText = result.status ? QStringLiteral("服务器回答 %1").arg(result.status)
                                         : QStringLiteral("无法连接服务器");
        break;
    }
    return result;
}

} // namespace http
