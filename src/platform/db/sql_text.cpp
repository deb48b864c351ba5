/*
 * Reads SQL with a small scanner and makes pieces of SQL text. The scanner hands out tokens with
 * their offsets and passes over blanks and comments, and the functions that find keywords, judge,
 * split or rewrite a statement are loops over it that cut the original text at those offsets.
 * There is no grammar behind this: a decision rests on single words, their order and the depth of
 * brackets. The functions that make text share no state with the scanner.
 */
#include "platform/db/sql_text.h"

#include <algorithm>
#include <cmath>

namespace sql {

namespace {

// A view into the scanned text, which has to outlive it. An empty text means the end and nothing
// else, since skipToken() takes at least one character.
struct Token {
    QStringView text; // empty at the end
    int start = 0;

    int end() const { return start + int(text.size()); }
    // Words of other lengths are passed over first: a statement of many rows has thousands of marks.
    bool is(QStringView word) const
    {
        return text.size() == word.size() && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isAnyOf(std::initializer_list<QStringView> words) const
    {
        return std::any_of(words.begin(), words.end(), [this](QStringView word) { return is(word); });
    }
};

// Beyond ASCII every character but a space belongs to a word, so names in other scripts stay whole
// whatever signs they hold.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || (c.unicode() > 127 && !c.isSpace());
}

// Splits a text into words, quoted runs and single signs. A word keeps a leading ".", ":" or "@", so
// that a column, argument or variable is never taken for a keyword.
class Scanner
{
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    Token next()
    {
        skipBlanksAndComments();
        const int start = m_position;
        if (m_position < m_text.size())
            skipToken();
        return {m_text.sliced(start, m_position - start), start};
    }

    // Reads ahead on a copy, so the position of this scanner stays where it is.
    Token peek() const { return Scanner(*this).next(); }

private:
    // Gives a null character beyond the end, which is neither a space, a quote nor a word
    // character, so callers need no bounds check.
    QChar at(int offset) const
    {
        return m_position + offset < m_text.size() ? m_text[m_position + offset] : QChar();
    }

    void skipPast(QStringView closer, int offset)
    {
        const qsizetype found = m_text.indexOf(closer, m_position + offset);
        m_position = int(found < 0 ? m_text.size() : found + closer.size());
    }

    void skipBlanksAndComments()
    {
        // Runs until neither a blank nor a comment follows, since they may alternate. Two hyphens
        // open a comment only before a blank, a control character or the end, so "5--1" stays an
        // expression.
        for (;;) {
            if (at(0).isSpace())
                ++m_position;
            else if (at(0) == u'#' || (at(0) == u'-' && at(1) == u'-' && at(2).unicode() <= u' '))
                skipPast(u"\n", 1);
            else if (at(0) == u'/' && at(1) == u'*')
                skipPast(u"*/", 2);
            else
                return;
        }
    }

    void skipToken()
    {
        const QChar first = m_text[m_position++];
        if (first == u'\'' || first == u'"' || first == u'`') {
            // A doubled quote reads as two runs, which comes to the same.
            while (m_position < m_text.size() && at(0) != first)
                m_position += at(0) == u'\\' && first != u'`' ? 2 : 1;
            // The step of two over a backslash may have gone past the end in an unclosed run, so
            // the position is brought back to the size.
            m_position = std::min(m_position + 1, int(m_text.size()));
        } else if (isWordCharacter(first) || first == u'.' || first == u':' || first == u'@') {
            while (isWordCharacter(at(0)))
                ++m_position;
        }
    }

    QStringView m_text;
    int m_position = 0;
};

// An empty second word marks a keyword of one token. The scanner gives signs one by one, so || has
// to be found as a pair, while a single | is no keyword here.
constexpr struct {
    Keyword keyword;
    QStringView first;
    QStringView second;
} spellings[] = {
    {Keyword::Where, u"where"},   {Keyword::GroupBy, u"group", u"by"},
    {Keyword::Having, u"having"}, {Keyword::OrderBy, u"order", u"by"},
    {Keyword::Limit, u"limit"},   {Keyword::Union, u"union"},
    {Keyword::Or, u"or"},         {Keyword::Or, u"xor"},
    {Keyword::Or, u"|", u"|"},
};

// FOR UPDATE, FOR SHARE, LOCK IN SHARE MODE, or the UPDATE or DELETE behind a WITH.
bool restLocksRows(Scanner &scanner)
{
    for (Token token = scanner.next(); !token.text.isEmpty(); token = scanner.next()) {
        if (token.isAnyOf({u"update", u"delete"}) ||
            (token.isAnyOf({u"for", u"in"}) && scanner.peek().is(u"share")))
            return true;
    }
    return false;
}

// Behind CREATE or DROP. Such a statement commits nothing.
bool onTemporaryTable(Scanner &scanner)
{
    // Passes over OR REPLACE, so that CREATE OR REPLACE TEMPORARY TABLE is recognised as well.
    Token token = scanner.next();
    while (token.isAnyOf({u"or", u"replace"}))
        token = scanner.next();
    return token.is(u"temporary");
}

QString quotedText(QString text)
{
    // Backslashes are doubled first; done last, that step would also double the one that the null
    // character's escape brings in. The text it's becomes 'it''s'.
    text.replace(u'\\', "\\\\").replace(u'\'', "''").replace(QChar::Null, "\\0");
    return u'\'' + text + u'\'';
}

} // namespace

QList<KeywordPosition> topLevelKeywords(const QString &text)
{
    QList<KeywordPosition> found;
    Scanner scanner(text);
    int depth = 0;
    for (Token token = scanner.next(); !token.text.isEmpty(); token = scanner.next()) {
        // A bracket changes the depth before the check, so whatever stands in a subquery or a
        // function call is passed over.
        depth += token.is(u"(") - token.is(u")");
        if (depth != 0)
            continue;
        for (const auto &[keyword, first, second] : spellings) {
            // The second word is taken from the scanner once it is known to match, so the position
            // covers both: in "a group by b" it runs from 2 to 10.
            if (token.is(first) && (second.isEmpty() || scanner.peek().is(second)))
                found.append({keyword, token.start, second.isEmpty() ? token.end() : scanner.next().end()});
        }
    }
    return found;
}

// The first word decides, and a SELECT, WITH or opening bracket is read on to its end for signs of
// a lock or a write. An empty text comes out as Other.
Effect effectOf(const QString &statement)
{
    Scanner scanner(statement);
    const Token first = scanner.next();
    if (first.isAnyOf({u"insert", u"update", u"delete", u"replace"}))
        return Effect::Write;
    if (first.isAnyOf({u"select", u"with", u"("}))
        return restLocksRows(scanner) ? Effect::Write : Effect::Read;
    if (first.isAnyOf({u"create", u"alter", u"drop", u"rename", u"truncate", u"grant", u"revoke"}))
        return onTemporaryTable(scanner) ? Effect::Other : Effect::Definition;
    return first.isAnyOf({u"show", u"describe", u"desc", u"explain"}) ? Effect::Read : Effect::Other;
}

// A statement runs from its first token to the last one before the semicolon, so comments around
// it fall away and those inside stay. "a; ;b" gives "a" and "b", as a semicolon with nothing
// before it adds no entry.
QStringList statements(const QString &script)
{
    QStringList found;
    Scanner scanner(script);
    for (Token first = scanner.next(); !first.text.isEmpty(); first = scanner.next()) {
        int end = first.start;
        for (Token token = first; !token.text.isEmpty() && !token.is(u";"); token = scanner.next())
            end = token.end();
        if (end > first.start)
            found << script.sliced(first.start, end - first.start);
    }
    return found;
}

Positional toPositional(const QString &text)
{
    Positional result;
    Scanner scanner(text);
    int copied = 0;
    for (Token token = scanner.next(); !token.text.isEmpty(); token = scanner.next()) {
        // A lone colon, as in ":=", is no mark and stays in the text. A name used twice gives two
        // marks and two entries in the list.
        if (token.text.size() < 2 || token.text.front() != u':')
            continue;
        result.text += text.sliced(copied, token.start - copied) + u'?';
        result.names << token.text.sliced(1).toString().toLower();
        copied = token.end();
    }
    result.text += text.sliced(copied);
    return result;
}

QString literal(const Value &value)
{
    // A real that is infinite or no number has no spelling in SQL and becomes NULL.
    if (value.isNull() || (value.isNumber() && !std::isfinite(value.toDouble())))
        return "NULL";
    if (value.type() == Value::Type::Bytes)
        return "X'" + QString::fromLatin1(value.toBytes().toHex()) + u'\'';
    return value.isNumber() ? value.toText() : quotedText(value.toText());
}

QString code(const QString &column)
{
    // Four backslashes here are two in the statement and one in the pattern, since the server's
    // string literal takes one away. A null column also gives null.
    return QString("if(%1 regexp '[^\\\\p{Zs}]', %1, null)").arg(column);
}

// Writes the digits from the last to the first into a local array and copies them out without a
// terminating null. For -1250 units at scale 2 it sets 0, 5, the point, 2, 1 and the sign, which
// reads "-12.50".
char *writeDigits(char *out, const Decimal &number)
{
    char text[decimalRoom];
    char *first = std::end(text);
    // Negated as unsigned, since the lowest signed value has no positive counterpart.
    unsigned __int128 rest = number.isNegative() ? -static_cast<unsigned __int128>(number.units())
                                                 : static_cast<unsigned __int128>(number.units());
    // Going on up to the scale itself gives small amounts their zeros: 5 units at scale 2 become
    // "0.05", and zero at scale 0 becomes "0".
    for (int written = 0; rest != 0 || written <= number.scale(); ++written) {
        if (written == number.scale() && written > 0)
            *--first = '.';
        // Most amounts fit 64 bits, which divide far faster.
        const unsigned digit = rest >> 64 ? unsigned(rest % 10) : unsigned(quint64(rest) % 10);
        rest = rest >> 64 ? rest / 10 : quint64(rest) / 10;
        *--first = char('0' + digit);
    }
    if (number.isNegative())
        *--first = '-';
    return std::copy(first, std::end(text), out);
}

QStringList selectsOfParts(const QString &select, const QString &column, qsizetype count)
{
    constexpr qsizetype perPart = 1000;
    QStringList selects;
    // A count of 2,500 gives parts of 1,000, 1,000 and 500 marks; a count of 0 gives no select at
    // all, so nothing is asked with an empty list.
    for (qsizetype first = 0; first < count; first += perPart) {
        const qsizetype marks = std::min(perPart, count - first);
        selects << select.arg(column + " in (" + QStringList(marks, "?").join(", ") + ')');
    }
    return selects;
}

std::optional<QString> quotedName(const QString &name)
{
    constexpr int longestName = 64;
    // Without surrogates one unit of the string is one character, so the length check counts
    // characters.
    const auto isRefused = [](QChar c) { return c.unicode() < u' ' || c.isSurrogate(); };
    if (name.isEmpty() || name.size() > longestName || name.endsWith(u' ') ||
        std::any_of(name.begin(), name.end(), isRefused))
        return std::nullopt;
    return u'`' + QString(name).replace(u'`', "``") + u'`';
}

} // namespace sql
