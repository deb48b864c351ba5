#include "platform/core/characters.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace characters {
namespace {

enum class Kind { Allowed, Mark, Control, Direction, Separator, Invisible, PrivateUse, Unknown };

// Letters and signs that show as nothing, or as the box that stands for a character not there, although
// their kind is one that shows: the blank Braille pattern, the musical null notehead, and the stand-ins for
// an object and for a character that could not be read.
bool looksBlank(char32_t code)
{
    return code == 0x2800 || code == 0x1d159 || code == 0xfffc || code == 0xfffd;
}

// What the character is wherever it stands. A mark is a character only on a base, which its place decides.
Kind kindOf(char32_t code)
{
    const auto point = UChar32(code);
    if (u_hasBinaryProperty(point, UCHAR_BIDI_CONTROL))
        return Kind::Direction;
    const auto type = UCharCategory(u_charType(point));
    switch (type) {
    case U_CONTROL_CHAR:
        return Kind::Control;
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return Kind::Separator;
    case U_FORMAT_CHAR:
        return Kind::Invisible;
    case U_PRIVATE_USE_CHAR:
        return Kind::PrivateUse;
    default:
        break;
    }
    if (u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || looksBlank(code))
        return Kind::Invisible;
    switch (type) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
    case U_SPACE_SEPARATOR:
        return Kind::Allowed;
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
        return Kind::Mark;
    default: // a surrogate, a noncharacter, a code point without a character, and whatever is still to come
        return Kind::Unknown;
    }
}

// Code points; a half of a pair stands for itself, and is no character.
std::u32string codePoints(const QString &text)
{
    std::u32string points;
    points.reserve(size_t(text.size()));
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text[at];
        if (unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            points += QChar::surrogateToUcs4(unit, text[at + 1]);
            ++at;
        } else {
            points += char32_t(unit.unicode());
        }
    }
    return points;
}

bool isPictograph(const std::u32string &points, size_t at)
{
    return at < points.size() && u_hasBinaryProperty(UChar32(points[at]), UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool isVariationSelector(char32_t code)
{
    return code == 0xfe0e || code == 0xfe0f;
}

bool isTag(char32_t code)
{
    return code >= 0xe0020 && code <= 0xe007f;
}

// A family of three is three pictographs with joiners, each with its selector or skin tone: a joiner
// stands between two of them.
bool joinsPictographs(const std::u32string &points, size_t at)
{
    size_t before = at;
    while (before > 0 && (isVariationSelector(points[before - 1]) ||
                          u_hasBinaryProperty(UChar32(points[before - 1]), UCHAR_EMOJI_MODIFIER)))
        --before;
    return before > 0 && isPictograph(points, before - 1) && isPictograph(points, at + 1);
}

// ❤️ asks for the picture of a pictograph, 1️⃣ for a keycap.
bool selectsPresentation(const std::u32string &points, size_t at)
{
    if (at == 0)
        return false;
    const char32_t base = points[at - 1];
    const bool keycap = (base >= u'0' && base <= u'9') || base == u'#' || base == u'*';
    return isPictograph(points, at - 1) || (keycap && at + 1 < points.size() && points[at + 1] == 0x20e3);
}

// 🏴 followed by the letters of a region in tags and the cancel tag is that region's flag.
bool isInFlagTags(const std::u32string &points, size_t at)
{
    size_t first = at;
    while (first > 0 && isTag(points[first - 1]))
        --first;
    size_t last = at;
    while (last + 1 < points.size() && isTag(points[last + 1]))
        ++last;
    if (first == 0 || points[first - 1] != 0x1f3f4 || points[last] != 0xe007f || last == first)
        return false;
    for (size_t tag = first; tag < last; ++tag) {
        if (points[tag] == 0xe007f)
            return false;
    }
    return true;
}

bool isPartOfEmoji(const std::u32string &points, size_t at)
{
    const char32_t code = points[at];
    if (code == 0x200d)
        return joinsPictographs(points, at);
    if (isVariationSelector(code))
        return selectsPresentation(points, at);
    return isTag(code) && isInFlagTags(points, at);
}

// Over the marks before it, a letter, digit, sign or emoji; a blank carries none.
bool standsOnABase(const std::u32string &points, size_t at)
{
    while (at > 0) {
        const char32_t before = points[--at];
        const Kind kind = kindOf(before);
        if (kind == Kind::Allowed)
            return u_charType(UChar32(before)) != U_SPACE_SEPARATOR;
        if (kind != Kind::Mark && !isPartOfEmoji(points, at))
            return false;
    }
    return false;
}

bool isAllowed(char32_t code, Allowance allowed)
{
    return (allowed.tab && code == u'\t') || (allowed.lineBreaks && (code == u'\n' || code == u'\r'));
}

} // namespace

std::optional<Stray> stray(const QString &text, Allowance allowed)
{
    // Nearly every text is printable ASCII and common Han characters alone, which are read at once.
    const bool plain = std::ranges::all_of(text, [](QChar unit) {
        const char16_t code = unit.unicode();
        return (code >= 0x20 && code < 0x7f) || (code >= 0x4e00 && code <= 0x9fff);
    });
    if (plain)
        return std::nullopt;
    const std::u32string points = codePoints(text);
    for (size_t at = 0; at < points.size(); ++at) {
        const char32_t code = points[at];
        const Kind kind = kindOf(code);
        if (kind == Kind::Allowed || (kind == Kind::Mark && standsOnABase(points, at)) ||
            isAllowed(code, allowed) || isPartOfEmoji(points, at))
            continue;
        return Stray{qsizetype(at) + 1, code};
    }
    return std::nullopt;
}

QString describe(const Stray &stray)
{
    // What shows nothing, and a letter or sign that shows as nothing, is "看不见的字符".
    constexpr std::pair<Kind, const char *> names[] = {
        {Kind::Control, "控制字符"},         {Kind::Direction, "改变文字方向的字符"},
        {Kind::Separator, "行或段落分隔符"}, {Kind::Unknown, "无法识别的字符"},
        {Kind::PrivateUse, "私用区的字符"},  {Kind::Mark, "没有依附在字符上的附加符号"},
    };
    const Kind kind = kindOf(stray.code);
    const auto named = std::ranges::find(names, kind, &std::pair<Kind, const char *>::first);
    const QString what = named == std::end(names) ? "看不见的字符" : named->second;
    const QString code = QString::number(uint(stray.code), 16).toUpper().rightJustified(4, u'0');
    return QString("%1（第 %2 个字符，U+%3）").arg(what).arg(stray.position).arg(code);
}

QString normalized(const QString &text)
{
    const bool plain = std::ranges::all_of(text, [](QChar unit) {
        const char16_t code = unit.unicode();
        return code < 0x300 || (code >= 0x4e00 && code <= 0x9fff);
    });
    return plain ? text : text.normalized(QString::NormalizationForm_C);
}

Checked checked(const QString &text, Allowance allowed)
{
    if (std::optional<Stray> found = stray(text, allowed))
        return {{}, found};
    return {normalized(text), std::nullopt};
}

bool isBlank(const QString &text)
{
    return std::ranges::all_of(
        text, [](QChar character) { return character.category() == QChar::Separator_Space; });
}

} // namespace characters
