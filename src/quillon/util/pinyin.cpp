/*
 * Turns Chinese text into the initial letters of its pinyin, by character or by word. A character
 * goes through its GB 2312 code to a letter, by ranges for the common characters and by a table
 * for the rare ones; where that gives none, ICU's transliteration supplies the reading.
 * pinyin::initial remembers these answers, and wordInitials falls back on it wherever the phrase
 * dictionary knows no word. wf_getpy stays with the GB 2312 code alone.
 */
#include "quillon/util/pinyin.h"

#include "platform/core/encodings.h"
#include "quillon/util/phrase_dictionary.h"
#include "quillon/util/transliterator.h"

#include <QHash>

namespace {

// Codes are row * 100 + cell.
constexpr int firstCommon = 1601;
constexpr int lastCommon = 5589;
constexpr int firstRare = 5601;
constexpr int lastRare = 8794;

// In descending order, as the scan takes the first entry that is not above the code: 5000 is below
// 5249 but not below 4925, so it gives Y. The last entry equals firstCommon, so every common code
// finds a letter.
constexpr struct {
    int firstCode;
    char letter;
} commonInitials[] = {
    {5249, 'Z'}, {4925, 'Y'}, {4684, 'X'}, {4558, 'W'}, {4390, 'T'}, {4086, 'S'}, {4027, 'R'}, {3858, 'Q'},
    {3730, 'P'}, {3722, 'O'}, {3635, 'N'}, {3472, 'M'}, {3212, 'L'}, {3106, 'K'}, {2787, 'J'}, {2594, 'H'},
    {2433, 'G'}, {2302, 'F'}, {2274, 'E'}, {2078, 'D'}, {1833, 'C'}, {1637, 'B'}, {1601, 'A'},
};

// The rare characters of GB 2312 (rows 56 to 87) are ordered by radical, so each has its letter here, in
// code order, one row of the code table to a line: the initial of its standard reading, "[" for a bare
// radical that has no reading of its own.
constexpr char rareInitials[] =
    "CJWGNSPGCGNE[Y[BTYYZDXYKYGT[JNMJQMBSGZSCYJSYY[PGKBZGY[YWJKGKLJSWKPJQHY[W[DZLSGMRYPYWWCCKZNKYYG"
    "TTNJJEYKKZYTCJNMCYLQLYPYSFQRPZSLWBTGKJFYXJWZLTBNCXJJJJTXDTTSQZYCDXXHGCK[PHFFSS[YBGMXLPBYLL[HLX"
    "S[ZM[JHSOJNGHDZQYKLGJHSGQZHXQGKEZZWYSCSCJXYEYXADZPMDSSMZJZQJYZC[J[WQJBDZBXGZNZCPWHKXHQKMWFBPBY"
    "DTJZZKXHYLYGXFPTYJYYZPSZLFCHMQSHGMXXSXJ[[DCSBBQBEFSJYHWWGZKPYLQBGLDLCCTNMAYDDKSSNGYCSGXLYZAYPN"
    "PTSDKDYLHGYMYLCXPY[JNDQJWXQXFYYFJLEJPZRXCCQWQQSBZKYMGPLBMJRQCFLNYMYQMSQTRBCJTHZTQFRXQHXMJJCJLX"
    "XGJMSHZKBSWYEMYLTXFSYDSGLYCJQXSJNQBSCTYHBFTDCYZDJWYGHQFRXWCKQKXEBPTLPXJZSRMEBWHJLBJSLYYSMDXLCL"
    "QKXLHXJRZJMFQHXHWYWSBHTRXXGLHQHFNM[YKLDYXZPYLGG[MTCFPAJJZYLJTYANJGBJPLQGDZYQYAXBKYSECJSZNSLYZH"
    "ZXLZCGHPXZHZNYTDSBCJKDLZAYFFYDLEBBGQYZKGGLDNDNYSKJSHDLYXBCGHXYPKDJMMZNGMMCLGWZSZXZJFZNMLZZTHCS"
    "YDBDLLSCDDNLKJYKJSYCJLKOHQASDKNHCSGANHDAASHTCPLCPQYBSDMPJLPCJOQLCDHJJYSPRCHN[JNLHLYYQYHWZPTCZG"
    "WWMZFFJQQQQYXACLBHKDJXDGMMYDJXZLLSYGXGKJRYWZWYCLZMSSJZLDBYD[FCXYHLXCHYZJQ[[QAGMNYXPFRKSSBJLYXY"
    "SYGLNSCMHCWWMNZJJLXXHCHSY[[TTXRYCYXBYHCSMXJSZNPWGPXXTAYBGAJCXLY[DCCWZOCWKCCSBNHCPDYZNFCYYTYCKX"
    "KYBSQKKYTQQXFCWCHCYKELZQBSQYJQCCLMTHSYWHMKTLKJLYCXWHEQQHTQK[PQ[QSCFYMMDMGBWHWLGSLLYSTLMLXPTHMJ"
    "HWLJZYHZJXHTXJLHXRSWLWZJCBXMHZQXSDZPMGFCSGLSXYMJSHXPJXWMYQKSMYPLRTHBXFTPMHYXLCHLHLZYLXGSSSSTCL"
    "SLDCLRPBHZHXYYFHB[GDMYCNQQWLQHJJ[YWJZYEJJDHPBLQXTQKWHLCHQXAGTLXLJXMSL[HTZKZJECXJCJNMFBY[SFYWYB"
    "JZGNYSDZSQYRSLJPCLPWXSDWEJBJCBCNAYTWGMPAPCLYQPCLZXSBNMSGGFNZJJBZSFZYNDXHPLQKZCZWALSBCCJX[YZGWK"
    "YPSGXFZFCDKHJGXTLQFSGDSLQWZKXTMHSBGZMJZRGLYJBPMLMSXLZJQQHZYJCZYDJWBWJKLDDPMJEGXYHYLXHLQYQHKYCW"
    "CJMYYXNATJHYCCXZPCQLBZWWYTWBQCMLPMYRJCCCXFPZNZZLJPLXXYZTZLGDLTCKLYRZZGQTGJHHGJLJAXFGFJZSLCFDQZ"
    "LCLGJDJCSNZLLJPJQDCCLCJXMYZFTSXGCGSBRZXJQQCTZHGYQTJQQLZXJYLYLBCYAMCSTYLPDJBYREGKLZYZHLYSZQLZNW"
    "CZCLLWJQJJJKDGJZOLBBZPPGLGHTGZXYJHZMYCNQCYCYHBHGXKAMTXYXNBSKYZZGJZLQJDFCJXDYGJQJJPMGWGJJJPKQSB"
    "GBMMCJSSCLPQPDXCDYYKY[CJDDYYGYWRHJRTGZNYQLDKLJSZZGZQZJGDYKSHPZMTLCPWNJYFYZDJCNMWESCYGLBTZCGMSS"
    "LLYXQSXSBSJSBBSGGHFJLYPMZJNLYYWDQSHZXTYYWHMCYHYWDBXBTLMSYYYFSXJC[DXXLHJHF[SXZQHFZMZCZTQCXZXRTT"
    "DJHNNYZQQMTQDMMG[YDXMJGDHCDYZBFFALLZTDLTFXMXQZDNGWQDBDCZJDXBZGSQQDDJCMBKZFFXMKDMDSYYSZCMLJDSYN"
    "SPRSKMKMPCKLGTBQTFZSWTFGGLYPLLJZHGJ[GYPZLTCSMCNBTJBQFKTHBYZGKPBBYMTDSSXTBNPDKLEYCJNYDDYKZDDHQH"
    "SDZSCTARLLTKZLGECLLKJLQJAQNBDKKGHPJTZQKSECSHALQFMMGJNLYJBBTMLYZXDCJPLDLPCQDHZYCBZSCZBZMSLJFLKR"
    "ZJSNFRGJHXPDHYJYBZGDLQCSEZGXLBLGYXTWMABCHECMWYJYZLLJJYHLG[DJLSLYGKDZPZXJYYZLWCXSZFGWYYDLYHCLJS"
    "CMBJHBLYZLYCBLYDPDQYSXQZBYTDKYXJY[CNRJMPDQGKLCLJBCTBJDDBBLBLCZQRPPXJCJLZCSHLTOLJNMDDDLNGKATHQH"
    "JHYKHEZNMSHRP[QQJCHGMFPRXHJGDYCHGKLYRZQLCYQJNZSQTKQJYMSZSWLCFQQQXYFGGYPTQWLMCRNFKKFSYYLQBMQAMM"
    "MYXCTPSHCPTXXZZSMPHPSHMCLMLDQFYQXSZYJDJJZZHQPDSZGLSTJBCKBXYQZYSGPSXQZQZRQTBDKYXZKHHGFLBCSMDLDG"
    "DZDBLZYYCXNNCSYBZBFGLZZXSWMSCCMQNJQSBDQSJTXXMBLTXZCLZSHZCXRQJGJYLXZFJPHYMZQQYDFQJJLZZNZJCDGZYG"
    "CTXMZYSCTLKPHTXHTLBJXJLXSCDQXCBBTJFQZFSLTJBTKQBXXJJLJCHCZDBZJDCZJDCPRNPQCJPFCZLCLZXZDMXMPHJSGZ"
    "GSZZQJYLWTJPFSYAXMCJBTZYYCWMYTZSJJLQCQLWZMALBXYFBPNLSFHTGJWEJJXXGLLJSTGSHJQLZFKCGNNDSZFDEQFHBS"
    "AQTGYLBXMMYGSZLDYDQMJJRGBJTKGDHGKBLQKBDMBYLXWCXYTTYBKMRTJZXQJBHLMHMJJZMQASLDCYXYQDLQCAFYWYXQHZ";
// 32 rows of 94 cells make 3008 letters, not counting the closing null. A letter dropped from or
// added to the table would shift all those after it, and stops the build here.
static_assert(sizeof rareInitials - 1 == (lastRare / 100 - firstRare / 100 + 1) * 94);

// 0 outside GB 2312.
int gb2312Code(char32_t character)
{
    const QByteArray bytes = encodings::encode(QString::fromUcs4(&character, 1), encodings::Encoding::Gbk);
    if (bytes.size() != 2)
        return 0;
    // 中 is D6 D0 in GBK, which gives row 54 and cell 48, code 5448. The cast keeps a byte above
    // 127 from turning negative where char is signed. Bytes below 0xA1 belong to GBK's extension
    // of GB 2312; they give a row or cell of 0 or less, and so code 0.
    const int row = quint8(bytes[0]) - 160;
    const int cell = quint8(bytes[1]) - 160;
    return row > 0 && cell > 0 ? row * 100 + cell : 0;
}

bool isCommon(int code)
{
    return code >= firstCommon && code <= lastCommon;
}

// "[" for a bare radical; a null QChar outside GB 2312.
QChar gb2312Initial(char32_t character)
{
    const int code = gb2312Code(character);
    if (isCommon(code)) {
        for (const auto &entry : commonInitials) {
            if (code >= entry.firstCode)
                return QChar(entry.letter);
        }
    }
    const int row = code / 100;
    const int cell = code % 100;
    // Also turns away code 0, the symbols in the rows before the characters, and 5590 to 5594, the
    // cells after the last common character.
    if (row < firstRare / 100 || row > lastRare / 100 || cell < 1 || cell > 94)
        return {};
    // Code 5601 reads index 0 and code 8794 reads 31 * 94 + 93 = 3007, the last letter.
    return QChar(rareInitials[(row - firstRare / 100) * 94 + cell - 1]);
}

// The table goes first, so ICU is asked only about bare radicals and characters outside GB 2312.
// The result is never "[".
QChar findInitial(char32_t character)
{
    if (const QChar letter = gb2312Initial(character); !letter.isNull() && letter != u'[')
        return letter;
    const QString syllable = pinyin::reading(character);
    return syllable.isEmpty() ? QChar() : syllable.front().toUpper();
}

// ASCII is kept before initialOf is asked, and a character for which that returns a null QChar is
// dropped. Going by code points hands over a surrogate pair as one character.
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
    // Built once, on the first Han character, and kept for later calls.
    static const Transliterator toLatin("Han-Latin");
    // Decomposing parts the tone mark from its letter.
    QString syllable = toLatin(QString::fromUcs4(&character, 1)).normalized(QString::NormalizationForm_D);
    // Leaves plain letters only: ü loses its dots as well as its tone, so lǜ becomes lu. A
    // character that ICU passes through unchanged is removed here, which makes the result empty.
    return syllable.removeIf([](QChar letter) { return letter < u'a' || letter > u'z'; });
}

QChar pinyin::initial(char32_t character)
{
    if (character < 128)
        return {};
    static QHash<char32_t, QChar> known;
    const auto found = known.constFind(character);
    // A null QChar is remembered too, so a character without a reading is also looked up only
    // once.
    return found != known.cend() ? *found : known[character] = findInitial(character);
}

QString pinyin::wordInitials(const QString &text)
{
    // The fewest words win, then the most common ones: 中国银行 is 中国 and 银行, not 中, 国银 and 行.
    struct Split {
        int words = 0;
        qint64 frequency = 0;
        QString initials;
    };
    const QList<uint> characters = text.toUcs4();
    const PhraseDictionary &dictionary = PhraseDictionary::instance();
    // best[n] is the best split of the first n characters. best[0] is the empty split that each
    // first word builds on, and the answer for an empty text.
    std::vector<Split> best(characters.size() + 1);
    for (qsizetype end = 1; end <= characters.size(); ++end) {
        const char32_t last = characters[end - 1];
        const QChar letter = initial(last);
        Split &here = best[end];
        // The starting point is the last character as a word of its own, which adds a word but no
        // frequency. Longer words then have to beat it.
        here = best[end - 1];
        ++here.words;
        here.initials += letter.isNull() ? QString::fromUcs4(&last, 1) : QString(letter);
        if (QChar::script(last) != QChar::Script_Han)
            continue;
        // Words of two characters come first, then longer ones, up to longestWord characters and
        // never across a character that is not Han.
        for (qsizetype start = end - 2;
             start >= std::max<qsizetype>(0, end - PhraseDictionary::longestWord) &&
             QChar::script(characters[start]) == QChar::Script_Han;
             --start) {
            int frequency = 0;
            const QString word = QString::fromUcs4(
                reinterpret_cast<const char32_t *>(characters.constData()) + start, end - start);
            const QString initials = dictionary.initials(word, &frequency);
            if (initials.isEmpty())
                continue;
            // Already final, because start is less than end. If best[2] has one word and the next
            // two characters form another, best[4] gets 1 + 1 = 2 words, where a single last
            // character after a best[3] of two words would make 3.
            const Split &before = best[start];
            // On a full tie the split found earlier stays, the one with the shorter last word.
            if (before.words + 1 < here.words ||
                (before.words + 1 == here.words && before.frequency + frequency > here.frequency))
                here = {before.words + 1, before.frequency + frequency, before.initials + initials};
        }
    }
    return best.back().initials;
}

QString PinyinFunctions::wf_getpy(const QString &as_chinesestr)
{
    // Kept ASCII letters are lowered as well: "Ab中" gives "abz".
    return initialsKeepingAscii(as_chinesestr, gb2312Initial).toLower();
}

QString f_getfirstletter(const QString &as_inputstring)
{
    // Each character is read by itself, without the phrase dictionary: 银行 gives "YX" here, from
    // codes 5088 and 4848, where wordInitials follows the reading of the word.
    return initialsKeepingAscii(as_inputstring, pinyin::initial).toUpper();
}
