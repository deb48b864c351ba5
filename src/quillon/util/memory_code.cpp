#include "quillon/util/memory_code.h"

#include "platform/core/written_number.h"
#include "platform/data/column_values.h"
#include "platform/data/row_store.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "quillon/util/pinyin.h"
#include "quillon/util/transliterator.h"

#include <algorithm>

namespace {

bool isTyped(QChar character)
{
    return (character >= u'A' && character <= u'Z') || (character >= u'0' && character <= u'9');
}

bool isPlain(char32_t character)
{
    return character < 0x80 || QChar::script(character) == QChar::Script_Han;
}

// A letter, digit or sign of any script as the Latin letters and digits that spell it: Ø is O, ß SS, Москва
// MOSKVA. Chinese characters, which a code gives by their initials, are never spelled out.
QString spelledInLatin(const QString &text)
{
    static const Transliterator toAscii("Any-Latin; Latin-ASCII");
    return toAscii(text);
}

// Scripts whose every character is a syllable give one letter for each, as Chinese does: さくら is SKR and
// 김철수 GCS. A mark that only changes the syllable before it, such as a small ゃ, gives none.
bool isSyllabic(char32_t character)
{
    switch (QChar::script(character)) {
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Yi:
        return true;
    default:
        return false;
    }
}

QString syllableInitial(char32_t character)
{
    const QString spelling = spelledInLatin(QString::fromUcs4(&character, 1));
    return !spelling.isEmpty() && spelling.front().isLetter() && spelling.front().unicode() < 0x80
               ? spelling.left(1)
               : QString();
}

// Full-width forms and compatibility forms are their plain letters and digits, as the "M2" of "钢板m²".
QString plainForms(const QString &text)
{
    return written::halfWidth(text.normalized(QString::NormalizationForm_KC));
}

// What is left after the initials: capitals and digits only, other scripts spelled out.
QString keptLetters(const QString &text)
{
    const QList<uint> characters = text.toUcs4();
    const bool needsSpelling = !std::ranges::all_of(characters, isPlain);
    QString spelled;
    if (needsSpelling) {
        QString run;
        for (const char32_t character : characters) {
            if (QChar::script(character) == QChar::Script_Han) {
                spelled += spelledInLatin(std::exchange(run, {}));
            } else {
                run += QString::fromUcs4(&character, 1);
            }
        }
        spelled += spelledInLatin(run);
    }
    QString typed;
    for (const QChar character : (needsSpelling ? spelled : text).toUpper()) {
        if (isTyped(character))
            typed += character;
    }
    return typed;
}

// Registered once for every column called memory_code, so that no road to one passes the fold by.
const bool kept = [] {
    column_values::addTextRule(
        "memory_code", {memory_code::folded, "中没有字母或数字（助记码只保存字母和数字，查找时按它们查）"});
    return true;
}();

} // namespace

// Typed initials are plain letters and digits: "Ｔ恤衫" is TXS, "鲁花 花生油" LHHSY and "emoji😀客户"
// EMOJIKH. A blank still parts the words, so initials are taken before it goes.
QString memory_code::of(const QString &name, int limit)
{
    const QString initials = pinyin::wordInitials(plainForms(name));
    QString syllablesTaken;
    for (const char32_t character : initials.toUcs4())
        syllablesTaken +=
            isSyllabic(character) ? syllableInitial(character) : QString::fromUcs4(&character, 1);
    const QString typed = keptLetters(syllablesTaken);
    return limit > 0 ? typed.left(limit) : typed;
}

QString memory_code::of(const QString &name, const RowStore &rows)
{
    const Column *column = rows.column("memory_code");
    return of(name, column ? column->size : 0);
}

QString memory_code::folded(const QString &code)
{
    return of(code, 0);
}

// A text of Chinese or of another script than Latin is a name as it is typed: 李 is no initial L of every
// code, nor さくら a search for SKR.
QString memory_code::searched(const QString &text)
{
    const QList<uint> characters = plainForms(text).toUcs4();
    const bool latin = std::ranges::all_of(characters, [](char32_t character) {
        const QChar::Script script = QChar::script(character);
        return script == QChar::Script_Latin || script == QChar::Script_Common ||
               script == QChar::Script_Inherited;
    });
    return latin ? folded(text) : QString();
}

QString memory_code::foldedPattern(const QString &pattern)
{
    QString result, run;
    for (const QChar character : pattern) {
        if (character != u'%' && character != u'_') {
            run += character;
            continue;
        }
        result += folded(std::exchange(run, {})) + character;
    }
    return result + folded(run);
}

bool memory_code::isCode(const QString &text)
{
    const QString plain = plainForms(text);
    return !plain.isEmpty() && std::ranges::all_of(plain, [](QChar character) {
        return character.unicode() < 0x80 && (isTyped(character) || isTyped(character.toUpper()));
    });
}

bool memory_code::foldStored(Transaction &db)
{
    const auto tables = db.selectAll("select table_name from information_schema.columns where table_schema ="
                                     " database() and column_name = 'memory_code' order by table_name");
    if (!tables)
        return false;
    Transaction::Scope work(db);
    db.describeBookkeeping();
    bool changed = false;
    for (const ValueList &row : *tables) {
        const std::optional<QString> table = sql::quotedName(row[0].toText());
        if (!table)
            continue;
        // Compared byte for byte: the set's collation takes a small letter and its capital for one.
        const auto unfolded = db.selectAll("select memory_code from " + *table +
                                           " where cast(memory_code as binary) not regexp '^[A-Z0-9]*$'");
        if (!unfolded)
            return false;
        for (const ValueList &code : *unfolded) {
            if (!db.execute("update " + *table +
                                " set memory_code = ? where cast(memory_code as binary) = cast(? as binary)",
                            {folded(code[0].toText()), code[0]}))
                return false;
            changed = true;
        }
    }
    if (!changed)
        return true;
    // Not stored, it is done again at the next sign-in; one not known is found out before the next write.
    return work.commit().match([] { return true; }, [] { return false; }, [] { return true; });
}
