#include "quillon/util/pinyin.h"

#include "platform/core/encodings.h"
#include "quillon/util/transliterator.h"

#include <QHash>

namespace {

// Codes are row * 100 + cell.
constexpr int firstCommon = 1601;
constexpr int lastCommon = 5589;
constexpr int firstRare = 5601;
constexpr int lastRare = 8794;

constexpr struct {
    int firstCode;
    char letter;
} commonInitials[] = {
    {5249, 'Z'}, {4925, 'Y'}, {4684, 'X'}, {4558, 'W'}, {4390, 'T'}, {4086, 'S'}, {4027, 'R'}, {3858, 'Q'},
    {3730, 'P'}, {3722, 'O'}, {3635, 'N'}, {3472, 'M'}, {3212, 'L'}, {3106, 'K'}, {2787, 'J'}, {2594, 'H'},
    {2433, 'G'}, {2302, 'F'}, {2274, 'E'}, {2078, 'D'}, {1833, 'C'}, {1637, 'B'}, {1601, 'A'},
};

constexpr QStringView bareRadicals =
    u"丨丿丶匚刂冂亻勹亠冫冖讠卩阝廴凵艹廾扌囗彳彡犭夂饣忄丬氵宀辶彐屮纟攵灬礻肀钅疒衤虍";

// 0 outside GB 2312.
int gb2312Code(char32_t character)
{
    const QByteArray bytes = encodings::encode(QString::fromUcs4(&character, 1), encodings::Encoding::Gbk);
    if (bytes.size() != 2)
        return 0;
    const int row = quint8(bytes[0]) - 160;
    const int cell = quint8(bytes[1]) - 160;
    return row > 0 && cell > 0 ? row * 100 + cell : 0;
}

bool isCommon(int code)
{
    return code >= firstCommon && code <= lastCommon;
}

QChar findInitial(char32_t character)
{
    if (const int code = gb2312Code(character); isCommon(code)) {
        for (const auto &entry : commonInitials) {
            if (code >= entry.firstCode)
                return QChar(entry.letter);
        }
    }
    const QString syllable = pinyin::reading(character);
    return syllable.isEmpty() ? QChar() : syllable.front().toUpper();
}

QChar gb2312Initial(char32_t character)
{
    const int code = gb2312Code(character);
    if (!isCommon(code) && (code < firstRare || code > lastRare))
        return {};
    return bareRadicals.contains(QChar(character)) ? QChar('[') : pinyin::initial(character);
}

QString initialsKeepingAscii(const QString &text, QChar (*initialOf)(char32_t))
{
    QString initials;
    for (const char32_t character : text.toUcs4()) {
        if (const QChar letter = character < 128 ? QChar(character) : initialOf(character); !letter.isNull())
            initials += letter;
    }
    return initials;
}

} // namespace

QString pinyin::reading(char32_t character)
{
    if (QChar::script(character) != QChar::Script_Han)
        return {};
    static const Transliterator toLatin("Han-Latin");
    // Decomposing parts the tone mark from its letter.
    QString syllable = toLatin(QString::fromUcs4(&character, 1)).normalized(QString::NormalizationForm_D);
    return syllable.removeIf([](QChar letter) { return letter < u'a' || letter > u'z'; });
}

QChar pinyin::initial(char32_t character)
{
    if (character < 128)
        return {};
    static QHash<char32_t, QChar> known;
    const auto found = known.constFind(character);
    return found != known.cend() ? *found : known[character] = findInitial(character);
}

QString PinyinFunctions::wf_getpy(const QString &as_chinesestr)
{
    return initialsKeepingAscii(as_chinesestr, gb2312Initial).toLower();
}

QString f_getfirstletter(const QString &as_inputstring)
{
    return initialsKeepingAscii(as_inputstring, pinyin::initial).toUpper();
}
