#pragma once

#include <QString>

// Pinyin and conversions of Chinese text. What is not Chinese comes back as it was.
struct uo_py {
    // The memory code of a name: its initials, all in upper case.
    static QString uf_set_firstpy(const QString &as_source);
    static QString uf_hz_2_first_py(const QString &as_source) { return uf_set_firstpy(as_source); }
    static QString uf_hz_2_py(const QString &as_source);

    static QString uf_jt_2_ft(const QString &as_source);
    static QString uf_ft_2_jt(const QString &as_source);
    // Big5 text is held as the characters that its bytes are in GBK, as a GBK system would show it.
    static QString uf_gb_2_big5(const QString &as_source);
    static QString uf_big5_2_gb(const QString &as_source);
    // From and to UTF-16LE bytes, through GBK: a character that GBK lacks becomes "?".
    static QString uf_unicode_2_ansic(const QByteArray &as_source);
    static QByteArray uf_ansic_2_unicode(const QString &as_source);

    static void about();
};
