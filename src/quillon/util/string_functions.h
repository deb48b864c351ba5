#pragma once

#include "platform/core/value.h"

// Small helpers for texts and values. Positions count from 1, and an empty search text is never found.
struct StringFunctions {
    // The last occurrence that ends (with ab_overendpos: begins) at or before al_start; 0 there means the
    // end.
    static int uf_string_rightpos(const QString &as_string1, const QString &as_string2, int al_start,
                                  bool ab_overendpos);
    // The last occurrence that begins at or before a_start (0: anywhere); -1 for impossible limits.
    static int wf_posback(const QString &a_str1, const QString &a_str2, int a_start);

    static QString uf_string_replaceall(QString as_string1, const QString &as_string2,
                                        const QString &as_string3);
    static QString wf_find_replace_rtnstr(const QString &a_string, const QString &a_find,
                                          const QString &a_replace);
    // In place; always 0.
    static int wf_find_replace(QString &a_string, const QString &a_find, const QString &a_replace);
    // From pos1 on. It never deletes: a blank argument leaves the text as it is.
    static QString wf_replaceall(const QString &str, const QString &str1, const QString &str2, int pos1);

    static QString wf_xsubs(const QString &s, QChar c, int n); // field n; empty when there is none
    // The number of fields, by a separator of any length and by one of a single character.
    static int wf_findnum(const QString &a_string, const QString &a_find);
    static int wf_xcnts(const std::optional<QString> &s, const QString &c);

    static double wf_nullto0(const Value &v_data) { return v_data.toDouble(); }
    static QString wf_nulltostr(const Value &as_para); // also trims spaces
    static QString pub_f_str2str(const Value &arg) { return arg.toText(); }
    static Decimal pub_f_dec2dec(const Value &arg) { return arg.toDecimal(); }
    static int wf_random(); // 1 to 32767

    // A reversible scrambling of the trimmed text, of the same length. It keeps nothing secret.
    static QString of_str_encrypt(const QString &as_source);
    static QString of_str_decrypt(const QString &as_source);
};

// Without the spaces (U+0020 only) at its ends.
QString trimSpaces(QStringView text);
// Null, empty or only blanks: a name of ideographic blanks is as missing as one of spaces. A tab or a line
// break is no blank here.
bool f_str_isnull(const Value &ls_string);
