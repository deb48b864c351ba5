/*
 * Searches, replaces, splits, trims and scrambles texts. The replacing functions all end in
 * uf_string_replaceall, which holds the rule for an empty search text, and wf_posback adds its
 * limit checks to uf_string_rightpos. The scrambling pair shares shiftCodes and runs its steps in
 * opposite order.
 */
#include "quillon/util/string_functions.h"

#include "platform/core/characters.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

// Codes wrap at 16 bits, so the two directions are exact inverses.
void shiftCodes(QString &text, int direction)
{
    constexpr int positionOffset = 3;
    constexpr int stepFactor = 2;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        // Depends only on length and position, so decoding finds the same shifts. Four characters
        // are shifted by 0, -2, -4 and -6: "ABCD" is reversed to "DCBA" and becomes "DA>;".
        const qsizetype shift = (text.size() - i - positionOffset) * stepFactor;
        text[i - 1] = QChar(char16_t(text.at(i - 1).unicode() + direction * shift));
    }
}

} // namespace

int StringFunctions::uf_string_rightpos(const QString &as_string1, const QString &as_string2, int al_start,
                                        bool ab_overendpos)
{
    if (al_start < 0 || as_string2.isEmpty())
        return 0;
    const qsizetype limit = al_start == 0 ? as_string1.size() : al_start;
    // In "abcabc" with start 5, "bc" is sought in "abcab" and gives 2; with ab_overendpos one more
    // character is included and it gives 5. No match gives -1 + 1 = 0.
    return int(as_string1.left(limit + (ab_overendpos ? as_string2.size() - 1 : 0)).lastIndexOf(as_string2)) +
           1;
}

int StringFunctions::wf_posback(const QString &a_str1, const QString &a_str2, int a_start)
{
    if (a_str1.size() < a_str2.size() || a_str1.size() < a_start)
        return -1;
    return uf_string_rightpos(a_str1, a_str2, a_start, true);
}

QString StringFunctions::uf_string_replaceall(QString as_string1, const QString &as_string2,
                                              const QString &as_string3)
{
    // Qt would insert the replacement at every position for an empty search text.
    return as_string2.isEmpty() ? as_string1 : as_string1.replace(as_string2, as_string3);
}

QString StringFunctions::wf_find_replace_rtnstr(const QString &a_string, const QString &a_find,
                                                const QString &a_replace)
{
    return uf_string_replaceall(a_string, a_find, a_replace);
}

int StringFunctions::wf_find_replace(QString &a_string, const QString &a_find, const QString &a_replace)
{
    a_string = uf_string_replaceall(a_string, a_find, a_replace);
    return 0;
}

QString StringFunctions::wf_replaceall(const QString &str, const QString &str1, const QString &str2, int pos1)
{
    if (f_str_isnull(str1) || f_str_isnull(str2) || pos1 < 1)
        return str;
    // A match that begins before pos1 is cut and stays: "abab" from 2, with "ab" to "x", gives
    // "abx".
    return str.left(pos1 - 1) + uf_string_replaceall(str.mid(pos1 - 1), str1, str2);
}

QString StringFunctions::wf_xsubs(const QString &s, QChar c, int n)
{
    // section counts from 0 and takes negative numbers from the end, so without the check n = 0
    // would give the last field.
    return n < 1 ? QString() : s.section(c, n - 1, n - 1);
}

int StringFunctions::wf_findnum(const QString &a_string, const QString &a_find)
{
    return a_find.isEmpty() ? 1 : int(a_string.split(a_find).size());
}

int StringFunctions::wf_xcnts(const std::optional<QString> &s, const QString &c)
{
    if (!s)
        return 0;
    // An empty text has one field and a missing one none. A separator that is not a single
    // character never splits.
    return c.size() == 1 ? int(s->count(c.front())) + 1 : 1;
}

QString StringFunctions::wf_nulltostr(const Value &as_para)
{
    return trimSpaces(as_para.toText());
}

int StringFunctions::wf_random()
{
    return QRandomGenerator::global()->bounded(1, 32768);
}

QString StringFunctions::of_str_encrypt(const QString &as_source)
{
    QString text = trimSpaces(as_source);
    std::reverse(text.begin(), text.end());
    shiftCodes(text, +1);
    return text;
}

QString StringFunctions::of_str_decrypt(const QString &as_source)
{
    // Not trimmed: a space at an end may be a shifted character, and a changed length would alter
    // the shifts.
    QString text = as_source;
    shiftCodes(text, -1);
    std::reverse(text.begin(), text.end());
    return text;
}

QString trimSpaces(QStringView text)
{
    while (text.startsWith(u' '))
        text = text.sliced(1);
    while (text.endsWith(u' '))
        text.chop(1);
    return text.toString();
}

bool f_str_isnull(const Value &ls_string)
{
    return characters::isBlank(ls_string.toText());
}
