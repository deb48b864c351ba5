/*
 * Converts a text as a whole through an OpenCC handle that the object owns, and falls back to
 * single characters when the number of characters would change.
 */
#include "quillon/util/chinese_converter.h"

#include <opencc.h>

#include <stdexcept>

namespace {

// opencc_open() reports failure with this value and not with null.
const opencc_t failed = reinterpret_cast<opencc_t>(-1);

} // namespace

ChineseConverter::ChineseConverter(const char *configuration) : m_handle(opencc_open(configuration))
{
    // When a constructor throws, the destructor does not run, so the failed handle is not closed.
    if (m_handle == failed)
        throw std::runtime_error(std::string("OpenCC cannot open ") + configuration + ": " + opencc_error());
}

ChineseConverter::~ChineseConverter()
{
    opencc_close(m_handle);
}

QString ChineseConverter::convert(const QString &text) const
{
    const QByteArray bytes = text.toUtf8();
    char *converted = opencc_convert_utf8(m_handle, bytes.constData(), size_t(bytes.size()));
    // On failure the text comes back unconverted.
    if (!converted)
        return text;
    QString result = QString::fromUtf8(converted);
    // OpenCC allocated the buffer and has to free it, after the copy is taken.
    opencc_convert_utf8_free(converted);
    return result;
}

QString ChineseConverter::operator()(const QString &text) const
{
    const QString whole = convert(text);
    // Counted in code points, because a rare character can take two QChars.
    const QList<uint> characters = text.toUcs4();
    if (whole.toUcs4().size() == characters.size())
        return whole;
    QString result;
    for (const char32_t character : characters) {
        const QString single = QString::fromUcs4(&character, 1);
        const QString converted = convert(single);
        result += converted.toUcs4().size() == 1 ? converted : single;
    }
    return result;
}
