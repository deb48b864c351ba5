/*
 * Hashes passwords with scrypt and enciphers texts under a key given as a string. A password hash
 * carries its own cost and salt, so verifyPassword() can repeat the computation from the stored
 * text alone. encipher() and seal() put what deciphering needs in front of the body, and
 * decipher() and unseal() cut the bytes at the same fixed sizes. Failures of the library come back
 * as an empty optional, except in hashPassword(), which throws.
 */
#include "platform/core/secrets.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace secrets {

namespace {

// Gives 2^15 = 32768 rounds and about 32 MiB of memory (128 * 8 * 32768 bytes). It must stay
// between 10 and 19, the costs that parseHash() accepts.
constexpr int scryptCostLog2 = 15;
// Not part of the stored text, so another value would make every existing hash fail to verify.
constexpr int scryptBlockSize = 8;
// 300 MiB. A stored cost of 18 needs about 256 MiB and still fits; 19 needs 512 MiB, so scrypt()
// gives nothing and the password does not verify.
constexpr uint64_t scryptMemoryLimit = 300 << 20;
// The pattern in parseHash() depends on this size and the next: without padding, 16 bytes are 22
// Base64 characters and 32 bytes are 43.
constexpr int saltSize = 16;
constexpr int hashSize = 32;
constexpr int tagSize = 16;
constexpr int nonceSize = 12;
// Leads every plain text, since the cipher does not take an empty one.
constexpr char cipherVersion = 1;

const uchar *in(const QByteArray &bytes)
{
    return reinterpret_cast<const uchar *>(bytes.constData());
}

// data() detaches the array from any shared copy, so the library writes into this one only. The
// pointer holds until the array is resized.
uchar *out(QByteArray &bytes)
{
    return reinterpret_cast<uchar *>(bytes.data());
}

// "$scrypt$<log2 of the cost>$<salt>$<hash>"
QRegularExpressionMatch parseHash(const QString &stored)
{
    // \z, unlike $, does not let a line break at the end pass.
    static const QRegularExpression format(
        R"(\A\$scrypt\$(1\d)\$([A-Za-z0-9+/]{22})\$([A-Za-z0-9+/]{43})\z)");
    return format.match(stored);
}

std::optional<QByteArray> scrypt(const QString &password, const QByteArray &salt, int costLog2)
{
    const QByteArray secret = password.toUtf8();
    QByteArray hash(hashSize, 0);
    if (EVP_PBE_scrypt(secret.constData(), secret.size(), in(salt), salt.size(), uint64_t(1) << costLog2,
                       scryptBlockSize, 1, scryptMemoryLimit, out(hash), hash.size()) != 1)
        return std::nullopt;
    return hash;
}

enum class Direction { Decipher, Encipher };

// AES-SIV. Enciphering fills the tag; deciphering checks it.
std::optional<QByteArray> runCipher(Direction direction, const QByteArray &input, QByteArray &tag,
                                    const QString &key)
{
    const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
        EVP_CIPHER_fetch(nullptr, "AES-256-SIV", nullptr), EVP_CIPHER_free);
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX *state = owner.get();
    // AES-256-SIV takes two 256-bit keys in one, which the 64 bytes of SHA-512 fill for a key text
    // of any length.
    const QByteArray keyBytes = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha512);
    const bool enciphering = direction == Direction::Encipher;
    const auto passTag = [&](int request) {
        return EVP_CIPHER_CTX_ctrl(state, request, tagSize, tag.data()) > 0;
    };

    // As long as the input, since neither this mode nor GCM pads.
    QByteArray output(input.size(), 0);
    int length = 0;
    // The order is fixed: the tag to check must be set before the data goes in, and a new tag can
    // be read only after the final call. The first failure skips the rest.
    const bool ok =
        cipher && state &&
        EVP_CipherInit_ex2(state, cipher.get(), in(keyBytes), nullptr, enciphering, nullptr) == 1 &&
        (enciphering || passTag(EVP_CTRL_AEAD_SET_TAG)) &&
        EVP_CipherUpdate(state, out(output), &length, in(input), int(input.size())) == 1 &&
        EVP_CipherFinal_ex(state, out(output) + length, &length) == 1 &&
        (!enciphering || passTag(EVP_CTRL_AEAD_GET_TAG));
    return ok ? std::optional(output) : std::nullopt;
}

// AES-GCM under a fresh nonce. Enciphering fills the tag; deciphering checks it.
std::optional<QByteArray> runSealing(Direction direction, const QByteArray &nonce, const QByteArray &input,
                                     QByteArray &tag, const QString &key)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX *state = owner.get();
    const QByteArray keyBytes = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    const bool enciphering = direction == Direction::Encipher;
    const auto passTag = [&](int request) {
        return EVP_CIPHER_CTX_ctrl(state, request, tagSize, tag.data()) > 0;
    };

    QByteArray output(input.size(), 0);
    int length = 0;
    int finalLength = 0;
    // The cipher is chosen first without key or nonce, because the nonce's length must be set
    // before the nonce itself is loaded.
    const bool ok =
        state && EVP_CipherInit_ex(state, EVP_aes_256_gcm(), nullptr, nullptr, nullptr, enciphering) == 1 &&
        EVP_CIPHER_CTX_ctrl(state, EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) > 0 &&
        EVP_CipherInit_ex(state, nullptr, nullptr, in(keyBytes), in(nonce), enciphering) == 1 &&
        (enciphering || passTag(EVP_CTRL_GCM_SET_TAG)) &&
        EVP_CipherUpdate(state, out(output), &length, in(input), int(input.size())) == 1 &&
        EVP_CipherFinal_ex(state, out(output) + length, &finalLength) == 1 &&
        (!enciphering || passTag(EVP_CTRL_GCM_GET_TAG));
    // GCM writes plain text before the tag has been checked, so the output is given out only when
    // the final call has succeeded.
    return ok ? std::optional(output) : std::nullopt;
}

} // namespace

QString hashPassword(const QString &password)
{
    QByteArray salt(saltSize, 0);
    // A new salt each time, so equal passwords get different texts.
    const auto hash =
        RAND_bytes(out(salt), saltSize) == 1 ? scrypt(password, salt, scryptCostLog2) : std::nullopt;
    if (!hash)
        throw std::runtime_error("cannot compute a password hash");
    const auto text = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::OmitTrailingEquals));
    };
    return QString("$scrypt$%1$%2$%3").arg(QString::number(scryptCostLog2), text(salt), text(*hash));
}

bool isPasswordHash(const QString &stored)
{
    return parseHash(stored).hasMatch();
}

bool verifyPassword(const QString &password, const QString &hash)
{
    const auto parts = parseHash(hash);
    if (!parts.hasMatch())
        return false;
    const auto bytes = [&](int group) {
        return QByteArray::fromBase64(parts.capturedView(group).toLatin1());
    };
    // The cost comes from the stored text, so older hashes still verify after scryptCostLog2
    // changes.
    const auto actual = scrypt(password, bytes(2), parts.capturedView(1).toInt());
    // Takes the same time wherever the first difference lies. Both sides have 32 bytes, as the
    // pattern admits only 43 characters for the hash.
    return actual && CRYPTO_memcmp(actual->constData(), bytes(3).constData(), hashSize) == 0;
}

std::optional<QString> encipher(const QString &text, const QString &key)
{
    QByteArray tag(tagSize, 0);
    // The result is the tag, then the enciphered version byte and text: "ab" gives 16 + 1 + 2 = 19
    // bytes, or 28 Base64 characters.
    const auto body = runCipher(Direction::Encipher, cipherVersion + text.toUtf8(), tag, key);
    return body ? std::optional(QString::fromLatin1((tag + *body).toBase64())) : std::nullopt;
}

std::optional<QString> decipher(const QString &base64, const QString &key)
{
    const auto bytes =
        QByteArray::fromBase64Encoding(base64.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    // At least one byte must follow the tag, since even an empty text has its version byte.
    if (!bytes || bytes.decoded.size() <= tagSize)
        return std::nullopt;
    QByteArray tag = bytes.decoded.first(tagSize);
    const auto plain = runCipher(Direction::Decipher, bytes.decoded.sliced(tagSize), tag, key);
    if (!plain || !plain->startsWith(cipherVersion))
        return std::nullopt;
    return QString::fromUtf8(QByteArrayView(*plain).sliced(1));
}

std::optional<QString> seal(const QString &text, const QString &key)
{
    QByteArray nonce(nonceSize, 0);
    QByteArray tag(tagSize, 0);
    // A nonce used twice under one key breaks GCM, so without random bytes nothing is sealed.
    if (RAND_bytes(out(nonce), nonceSize) != 1)
        return std::nullopt;
    const auto body = runSealing(Direction::Encipher, nonce, text.toUtf8(), tag, key);
    return body ? std::optional(QString::fromLatin1((nonce + tag + *body).toBase64())) : std::nullopt;
}

std::optional<QString> unseal(const QString &base64, const QString &key)
{
    const auto bytes =
        QByteArray::fromBase64Encoding(base64.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    // Exactly 12 + 16 = 28 bytes is allowed: that is a sealed empty text, which has no version
    // byte here.
    if (!bytes || bytes.decoded.size() < nonceSize + tagSize)
        return std::nullopt;
    QByteArray tag = bytes.decoded.sliced(nonceSize, tagSize);
    const auto plain = runSealing(Direction::Decipher, bytes.decoded.first(nonceSize),
                                  bytes.decoded.sliced(nonceSize + tagSize), tag, key);
    return plain ? std::optional(QString::fromUtf8(*plain)) : std::nullopt;
}

} // namespace secrets
