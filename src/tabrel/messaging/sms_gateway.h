#pragma once

#include "platform/core/settings.h"
#include "platform/net/http_client.h"

#include <QStringList>

// The SMS provider's web service: where it is, how a message is asked of it, and how the stored account
// password is protected. One GET per number; the reply is judged by its status line, its body is not read.
namespace sms {

// "http://host" or "https://host:port"; a base without a scheme is taken as plain HTTP. Empty: not set up.
inline constexpr Setting gatewayAddress{"sms", "gateway"};
inline constexpr Setting registrationPage{"sms", "registration_page"};
// Seconds that one request may wait for the gateway's answer. A gateway that stays silent longer is taken
// for down, and the numbers after it are not tried.
inline constexpr Setting replySeconds{"sms", "timeout", "10", 1, 3600};
// Enciphers the gateway password in msg_user_tbl. Without it the password cannot be stored.
inline constexpr Setting passwordKey{"sms", "password_key"};

// Every octet of the UTF-8 text except letters, digits and "-._~" as %XX.
QByteArray percentEncoded(const QString &value);

struct Request {
    QString account;
    QString password;
    QString mobile;
    QString content;
};
// Empty when no gateway is set up.
QByteArray requestUrl(const QString &gatewayBase, const Request &request);

// The name under which msg_user_tbl's definitions protect the password.
inline constexpr auto passwordCodec = "sms_password";
// Whether the account's stored password was sealed with another key than the installation's, so that it
// reads as none although one was saved.
bool isPasswordLost(qint64 accountId);

} // namespace sms
