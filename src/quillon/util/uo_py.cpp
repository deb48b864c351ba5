#include "quillon/util/uo_py.h"

#include "platform/core/encodings.h"
#include "platform/ui/dialogs.h"
#include "quillon/util/chinese_converter.h"
#include "quillon/util/pinyin.h"

#include <unicode/uvernum.h>

using encodings::Encoding;

namespace {

// Each character that has a spelling gives way to it.
template <class Spelling>
QString spelled(const QString &text, Spelling spellingOf)
{
    QString result;
    for (const char32_t character : text.toUcs4()) {
        const auto spelling = spellingOf(character);
        if (spelling == decltype(spelling)())
            result += QStringView(QChar::fromUcs4(character));
        else
            result += spelling;
    }
    return result;
}

QString reread(const QString &text, Encoding writtenAs, Encoding readAs)
{
    return encodings::decode(encodings::encode(text, writtenAs), readAs).value_or(text);
}

} // namespace

QString uo_py::uf_set_firstpy(const QString &as_source)
{
    return pinyin::wordInitials(as_source).toUpper();
}

QString uo_py::uf_hz_2_py(const QString &as_source)
{
    return spelled(as_source, pinyin::reading);
}

QString uo_py::uf_jt_2_ft(const QString &as_source)
{
    // Taiwan's standard forms, the characters of Big5: 挂面 is 掛麵.
    static const ChineseConverter toTraditional("s2tw.json");
    return toTraditional(as_source);
}

QString uo_py::uf_ft_2_jt(const QString &as_source)
{
    static const ChineseConverter toSimplified("tw2s.json");
    return toSimplified(as_source);
}

QString uo_py::uf_gb_2_big5(const QString &as_source)
{
    return reread(uf_jt_2_ft(as_source), Encoding::Big5, Encoding::Gbk);
}

QString uo_py::uf_big5_2_gb(const QString &as_source)
{
    return uf_ft_2_jt(reread(as_source, Encoding::Gbk, Encoding::Big5));
}

QString uo_py::uf_unicode_2_ansic(const QByteArray &as_source)
{
    const QString text = encodings::decode(as_source, Encoding::Utf16Le).value_or(QString());
    return reread(text.section(QChar(), 0, 0), Encoding::Gbk, Encoding::Gbk);
}

QByteArray uo_py::uf_ansic_2_unicode(const QString &as_source)
{
    return encodings::encode(reread(as_source, Encoding::Gbk, Encoding::Gbk), Encoding::Utf16Le);
}

void uo_py::about()
{
    dialogs::message("About ShuChinese", "拼音: ICU " U_ICU_VERSION "、pinyin-database 词库; 简繁: OpenCC");
}
