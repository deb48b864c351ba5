#pragma once

#include "platform/core/secrets.h"

// bas_operators.pwd holds a salted hash or, in older rows, the password itself. No password is empty.
inline bool isOperatorPassword(const QString &typed, const QString &stored)
{
    if (secrets::isPasswordHash(stored))
        return secrets::verifyPassword(typed, stored);
    return !stored.isEmpty() && typed == stored;
}
