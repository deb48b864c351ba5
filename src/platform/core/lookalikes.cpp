#include "platform/core/lookalikes.h"

#include <unicode/uchar.h>
#include <unicode/uspoof.h>

#include <memory>

namespace lookalikes {

namespace {

struct CheckerDeleter {
    void operator()(USpoofChecker *checker) const { uspoof_close(checker); }
};

// Made once: it loads the confusables table.
USpoofChecker *checker()
{
    static const std::unique_ptr<USpoofChecker, CheckerDeleter> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker *opened = uspoof_open(&status);
        uspoof_setChecks(opened, USPOOF_RESTRICTION_LEVEL, &status);
        uspoof_setRestrictionLevel(opened, USPOOF_HIGHLY_RESTRICTIVE);
        return std::unique_ptr<USpoofChecker, CheckerDeleter>(U_SUCCESS(status) ? opened : nullptr);
    }();
    return made.get();
}

const UChar *units(const QString &text)
{
    return reinterpret_cast<const UChar *>(text.utf16());
}

QString skeleton(const QString &text)
{
    USpoofChecker *spoof = checker();
    if (!spoof)
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uspoof_getSkeleton(spoof, 0, units(text), int32_t(text.size()), nullptr, 0, &status);
    QString result(length, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    uspoof_getSkeleton(spoof, 0, units(text), int32_t(text.size()), reinterpret_cast<UChar *>(result.data()),
                       length, &status);
    return U_SUCCESS(status) ? result : text;
}

} // namespace

// A checker that cannot be made takes every text as mixed, so that no name passes unchecked.
bool mixesScripts(const QString &text)
{
    USpoofChecker *spoof = checker();
    if (!spoof)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t found = uspoof_check(spoof, units(text), int32_t(text.size()), nullptr, &status);
    return U_FAILURE(status) || (found & USPOOF_RESTRICTION_LEVEL) != 0;
}

// Width is folded and accents are dropped, and nothing more: compatibility forms that look different, such as
// ① beside 1 or ² beside 2, stay what they are, and so do the kana's voiced marks, by which が is no か.
QString plain(const QString &text)
{
    QString narrow;
    narrow.reserve(text.size());
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        if ((code >= 0xff01 && code <= 0xffee) || code == 0x3000)
            narrow += QString(unit).normalized(QString::NormalizationForm_KC);
        else
            narrow += unit;
    }
    const QString decomposed = narrow.toCaseFolded().normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar unit : decomposed) {
        const bool voicing = unit.unicode() == 0x3099 || unit.unicode() == 0x309a;
        if (unit.category() != QChar::Mark_NonSpacing || voicing)
            bare += unit;
    }
    return bare.toCaseFolded().simplified();
}

// A skeleton alone knows no case: of small letters it tells m from rn, of capitals Т from T. Many small
// letters of other scripts, such as т, к, м and н, look like no Latin one, although their capitals do. The
// skeleton of capitals is kept as it is, in which an I is an l, and ALI no ALL.
Keys keys(const QString &text)
{
    const QString folded = plain(text);
    return {plain(skeleton(folded)), skeleton(folded.toUpper())};
}

} // namespace lookalikes
