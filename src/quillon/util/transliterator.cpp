#include "quillon/util/transliterator.h"

#include <stdexcept>

Transliterator::Transliterator(const char *id)
{
    UErrorCode status = U_ZERO_ERROR;
    m_transform.reset(icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU lacks the transform ") + id);
}

QString Transliterator::operator()(const QString &text) const
{
    icu::UnicodeString work(QStringView(text).utf16(), int32_t(text.size()));
    m_transform->transliterate(work);
    return QString::fromUtf16(work.getBuffer(), work.length());
}
