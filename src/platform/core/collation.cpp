/*
 * Compares texts and makes sort keys with one shared ICU collator, so that both ways of ordering
 * agree.
 */
#include "platform/core/collation.h"

#include <unicode/ucol.h>
#include <unicode/uscript.h>

#include <iterator>
#include <stdexcept>

namespace collation {

namespace {

icu::LocalUCollatorPointer openCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUCollatorPointer collator(ucol_open("zh@collation=pinyin", &status));
    // The locale's own order puts Chinese ahead of Latin letters; people expect codes ahead of names.
    const int32_t scripts[] = {USCRIPT_LATIN, USCRIPT_HAN};
    // ICU calls do nothing once status holds a failure, so the one check below covers the opening
    // too.
    ucol_setReorderCodes(collator.getAlias(), scripts, std::size(scripts), &status);
    if (U_FAILURE(status))
        throw std::runtime_error(u_errorName(status));
    return collator;
}

const UCollator *collator()
{
    // Opened at the first call; if that throws, the next call tries again.
    static const icu::LocalUCollatorPointer instance = openCollator();
    return instance.getAlias();
}

const UChar *unitsOf(QStringView text)
{
    // A null view has no data pointer, so an empty text gets a real address.
    return text.isEmpty() ? u"" : text.utf16();
}

} // namespace

int compare(QStringView a, QStringView b)
{
    return ucol_strcoll(collator(), unitsOf(a), int(a.size()), unitsOf(b), int(b.size()));
}

QByteArray sortKey(QStringView text)
{
    QByteArray key(text.size() * 4 + 8, Qt::Uninitialized);
    const auto fill = [&] {
        return ucol_getSortKey(collator(), unitsOf(text), int(text.size()),
                               reinterpret_cast<uint8_t *>(key.data()), int(key.size()));
    };
    // ICU returns the size needed, closing zero included, even when the buffer is too small, so a
    // second call is enough.
    const int size = fill();
    if (size > key.size()) {
        key.resize(size);
        fill();
    }
    key.truncate(size - 1); // without the closing zero
    return key;
}

} // namespace collation
