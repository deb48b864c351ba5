/*
 * Appends integers in little-endian order whatever the host's own order, and reads them back at an
 * offset through the bounds check in slice.
 */
#pragma once

#include "platform/files/table.h"

#include <QtEndian>

// Little-endian fields of binary files. Reading beyond the end throws.
namespace files {

// The type of each argument sets its width, so two bytes need a quint16, not a plain literal.
template <class... T>
void put(QByteArray &bytes, T... fields)
{
    const auto append = [&](auto field) {
        char raw[sizeof field];
        qToLittleEndian(field, raw);
        bytes.append(raw, sizeof raw);
    };
    (append(fields), ...);
}

inline QByteArrayView slice(QByteArrayView bytes, qint64 at, qint64 size)
{
    if (at < 0 || size < 0 || at + size > bytes.size())
        throw FileError::damaged();
    return bytes.sliced(at, size);
}

template <class T>
T get(QByteArrayView bytes, qint64 at)
{
    return qFromLittleEndian<T>(slice(bytes, at, sizeof(T)).data());
}

} // namespace files
