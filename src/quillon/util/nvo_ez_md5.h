#pragma once

#include "quillon/util/nvo_ez_bitwise.h"

// MD5 over character codes, each added whole at its byte position. For Latin-1 text that is the digest of
// RFC 1321; for other text it is no library's, which is why none is used.
struct nvo_ez_md5 : nvo_ez_bitwise {
    static QString of_compute(const QString &as_password); // 32 lower-case digits
    static QString pof_hex(quint32 k);                     // 8 digits, the lowest byte first
};

inline QString md5(const QString &as_des)
{
    return nvo_ez_md5::of_compute(as_des);
}
