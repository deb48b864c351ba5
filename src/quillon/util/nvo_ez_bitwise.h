#pragma once

#include <QString>

#include <array>

// Bit operations on 32-bit words, and their binary and hexadecimal texts.
struct nvo_ez_bitwise {
    static QString of_dec2bin(quint32 k); // 32 digits
    // Gives each set bit's element its weight, and leaves the others alone.
    static void of_dec2bin(quint32 k, std::array<quint32, 32> &r);
    // The first character is bit 31, also in a shorter text.
    static quint32 of_bin2dec(const QString &as_bin);
    static QString of_dec2hex(quint32 k); // upper case, no leading zeros: empty for 0
    static quint32 of_hex2dec(const QString &as_hex);

    static quint32 bitshl(quint32 k, int bit) { return bit < 0 || bit > 31 ? 0 : k << bit; }
    // Throws std::domain_error for a negative count, as bitrol does for one above 32.
    static quint32 bitshr(quint32 k, int bit);
    static quint32 bitrol(quint32 k, int bit) { return bitshl(k, bit) + bitshr(k, 32 - bit); }
    static quint32 bitnot(quint32 k) { return ~k; }
    static quint32 bitand_(quint32 k1, quint32 k2) { return k1 & k2; } // without "_", C++ keywords
    static quint32 bitor_(quint32 k1, quint32 k2) { return k1 | k2; }
    static quint32 bitxor(quint32 k1, quint32 k2) { return k1 ^ k2; }
};
