/*
 * Converts 32-bit numbers to and from binary and hexadecimal text, and shifts them to the right
 * with the count checked.
 */
#include "quillon/util/nvo_ez_bitwise.h"

#include <stdexcept>

QString nvo_ez_bitwise::of_dec2bin(quint32 k)
{
    return QString::number(k, 2).rightJustified(32, '0');
}

void nvo_ez_bitwise::of_dec2bin(quint32 k, std::array<quint32, 32> &r)
{
    // Only set bits are written: 5 puts 1 in r[0] and 4 in r[2], and the other entries keep their
    // values.
    for (int bit = 0; bit < 32; ++bit) {
        if (const quint32 weight = k & 1u << bit)
            r[bit] = weight;
    }
}

quint32 nvo_ez_bitwise::of_bin2dec(const QString &as_bin)
{
    quint32 number = 0;
    // Short text is filled up on the right, so its first digit is bit 31: "1" gives 2147483648.
    for (const QChar digit : as_bin.leftJustified(32, '0', true))
        number = number << 1 | (digit == u'1');
    return number;
}

QString nvo_ez_bitwise::of_dec2hex(quint32 k)
{
    // Zero becomes an empty text, which of_hex2dec() reads back as 0.
    return k == 0 ? QString() : QString::number(k, 16).toUpper();
}

quint32 nvo_ez_bitwise::of_hex2dec(const QString &as_hex)
{
    quint32 number = 0;
    for (const QChar digit : as_hex) {
        const int code = qint16(digit.unicode());
        number = number * 16 + quint32(code >= 'a'   ? code - 'a' + 10
                                       : code >= 'A' ? code - 'A' + 10
                                                     : code - '0');
    }
    return number;
}

quint32 nvo_ez_bitwise::bitshr(quint32 k, int bit)
{
    if (bit < 0)
        throw std::domain_error("a shift to the right by a negative count");
    // C++ leaves a 32-bit shift by 32 or more undefined, hence the explicit 0.
    return bit > 31 ? 0 : k >> bit;
}
