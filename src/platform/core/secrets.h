#pragma once

#include <QString>

#include <optional>

// Password hashes and the keyed cipher.
namespace secrets {

// Salted scrypt behind a format marker.
QString hashPassword(const QString &password);
bool isPasswordHash(const QString &stored);
bool verifyPassword(const QString &password, const QString &hash);

// Deterministic (equal texts give equal results), as Base64 text. A wrong key or damaged text gives nothing.
std::optional<QString> encipher(const QString &text, const QString &key);
std::optional<QString> decipher(const QString &base64, const QString &key);

// Randomised AES-GCM (equal texts give different results), as Base64 text. A wrong key or damaged text
// gives nothing.
std::optional<QString> seal(const QString &text, const QString &key);
std::optional<QString> unseal(const QString &base64, const QString &key);

} // namespace secrets
