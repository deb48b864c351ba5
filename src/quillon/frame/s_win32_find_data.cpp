/*
 * Keeps a file name as UTF-8 in a fixed field of 260 bytes and reads it back up to the first zero
 * byte.
 */
#include "quillon/frame/s_win32_find_data.h"

#include <cstring>

void s_win32_find_data::setFileName(const QString &name)
{
    QByteArray bytes = name.toUtf8();
    const qsizetype room = qsizetype(sizeof cfilename) - 1;
    if (bytes.size() > room) {
        // bytes[cut] is the first byte left out. A three-byte character at 258 to 260 puts cut on
        // its middle byte; stepping back to 258 drops it whole.
        qsizetype cut = room;
        // Back to the start of the character that would be split.
        while (cut > 0 && (quint8(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    std::memset(cfilename, 0, sizeof cfilename);
    std::memcpy(cfilename, bytes.constData(), size_t(bytes.size()));
}

QString s_win32_find_data::fileName() const
{
    return QString::fromUtf8(cfilename, qsizetype(strnlen(cfilename, sizeof cfilename)));
}
