#include "tabrel/messaging/sms_gateway.h"

#include "context/context.h"
#include "platform/core/secrets.h"
#include "platform/data/definition.h"

namespace sms {
namespace {

// Marks a password that was stored enciphered; any other text was stored in the clear before.
constexpr auto sealedMark = QLatin1StringView("aes-gcm:");

std::optional<Value> sealPassword(const Value &value)
{
    const QString key = passwordKey.value();
    if (key.isEmpty())
        return std::nullopt;
    const std::optional<QString> sealed = secrets::seal(value.toText(), key);
    return sealed ? std::optional<Value>(sealedMark + *sealed) : std::nullopt;
}

// A password sealed with another key reads as none: the account is still read, and the password can be
// typed in again, where a failure would hide the account and every later one from the window.
std::optional<Value> openPassword(const Value &value)
{
    const QString stored = value.toText();
    if (!stored.startsWith(sealedMark))
        return value;
    const std::optional<QString> text = secrets::unseal(stored.mid(sealedMark.size()), passwordKey.value());
    return text ? Value(*text) : Value();
}

[[maybe_unused]] const bool codecAdded = [] {
    ColumnCodec::add(passwordCodec, {sealPassword, openPassword});
    return true;
}();

} // namespace

bool isPasswordLost(qint64 accountId)
{
    const QString stored =
        sqlca().selectRow("select pwd from msg_user_tbl where id = ?", {accountId})[0].toText();
    return stored.startsWith(sealedMark) &&
           !secrets::unseal(stored.mid(sealedMark.size()), passwordKey.value()).has_value();
}

QByteArray percentEncoded(const QString &value)
{
    static const QByteArray unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    static const QByteArray hex = "0123456789ABCDEF";
    QByteArray encoded;
    for (const char octet : value.toUtf8()) {
        if (unreserved.contains(octet)) {
            encoded += octet;
        } else {
            const auto byte = uchar(octet);
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xf];
        }
    }
    return encoded;
}

QByteArray requestUrl(const QString &gatewayBase, const Request &request)
{
    QString base = gatewayBase.trimmed();
    while (base.endsWith('/'))
        base.chop(1);
    if (base.isEmpty())
        return {};
    if (!base.contains("://"))
        base.prepend("http://");
    return base.toUtf8() + "/webservice/sms.php?method=Submit&account=" + percentEncoded(request.account) +
           "&password=" + percentEncoded(request.password) + "&mobile=" + percentEncoded(request.mobile) +
           "&content=" + percentEncoded(request.content);
}

} // namespace sms
