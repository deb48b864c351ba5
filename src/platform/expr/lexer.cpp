/*
 * Cuts expression text into tokens in one pass from left to right. For each token the lexer skips
 * blanks, remembers the start, and lets the first one or two characters choose a reader, which
 * moves the shared position past what it consumed. The remembered start gives both tokens and
 * errors their position. A mistake throws, so the caller gets either the complete list or none.
 */
#include "platform/expr/lexer.h"

#include "platform/core/characters.h"
#include "platform/expr/expression.h"

namespace expr {
namespace {

// ASCII digits alone. Other digits, such as full-width ones, are no numbers here, though
// `isNamePart` can accept them.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNamePart(QChar c)
{
    // Letters that show as blanks, such as the Hangul fillers, are none.
    const bool isLetter = c.isLetterOrNumber() && (c.unicode() < 0x80 || !characters::stray(QString(c)));
    return isLetter || c == u'_' || c == u'$';
}

class Lexer
{
public:
    explicit Lexer(const QString &text) : m_text(text) {}

    Token next()
    {
        take([](QChar c) { return c.isSpace(); });
        m_start = m_at;
        const QChar first = peek();
        // The end is told by position, since a null character within the text would look the same
        // as what `peek` gives past the end.
        if (m_at == m_text.size())
            return token(Token::Kind::End, {});
        if (first == u'\'' || first == u'"')
            return quoted(first);
        // Has to come before the test for names, because digits are name parts too: "12ab" is cut
        // into 12 and ab.
        if (isDigit(first) || (first == u'.' && isDigit(peek(1))))
            return number();
        if (isNamePart(first))
            return token(Token::Kind::Name, take(isNamePart).toLower());
        if (first == u'#' && isDigit(peek(1))) {
            ++m_at;
            return token(Token::Kind::Name, u'#' + take(isDigit));
        }
        if (first == u':' && isNamePart(peek(1))) {
            ++m_at;
            // Keeps its case, unlike a name.
            return token(Token::Kind::Parameter, take(isNamePart));
        }
        return symbol();
    }

private:
    // Past the end this gives a null character, which none of the tests passed to `take` accepts,
    // so its loop stops there.
    QChar peek(int ahead = 0) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : QChar(); }

    QString take(bool (*belongs)(QChar))
    {
        const int from = m_at;
        while (belongs(peek()))
            ++m_at;
        return m_text.mid(from, m_at - from);
    }

    Token token(Token::Kind kind, const QString &text, const Value &literal = {}) const
    {
        return {kind, text, literal, m_start + 1};
    }

    [[noreturn]] void fail(const QString &message) const { throw Expression::Error{message, m_start + 1}; }

    Token quoted(QChar quote)
    {
        QString text;
        for (++m_at; m_at < m_text.size(); ++m_at) {
            // A doubled quote stands for one: 'it''s' gives it's. The first of the two is stepped
            // over and the second is added as text; a single one ends the literal.
            if (peek() == quote) {
                ++m_at;
                if (peek() != quote)
                    return token(Token::Kind::Literal, {}, text);
            }
            text += peek();
        }
        fail("引号没有结束");
    }

    Token number()
    {
        // Takes all digits and dots as one piece, so 1.2.3 is judged as a whole instead of being
        // cut into 1.2 and .3.
        const QString digits = take([](QChar c) { return isDigit(c) || c == u'.'; });
        bool isWhole = false;
        const qint64 whole = digits.toLongLong(&isWhole);
        // 12 becomes a qint64; 1.5, or a whole number too large for qint64, goes through Decimal.
        const Value value = isWhole ? Value(whole) : Value(Decimal::parse(digits));
        if (value.isNull())
            fail("无效的数字 " + digits);
        return token(Token::Kind::Literal, {}, value);
    }

    Token symbol()
    {
        // The two-character symbols come first, or "<=" would be cut into "<" and "=".
        static const QStringList symbols{"<>", "<=", ">=", "<", ">", "=", "+", "-", "*", "/", "(", ")", ","};
        for (const QString &candidate : symbols) {
            if (QStringView(m_text).sliced(m_at).startsWith(candidate)) {
                m_at += candidate.size();
                return token(Token::Kind::Symbol, candidate);
            }
        }
        if (const std::optional<char32_t> unseen = invisibleAt(m_text, m_at)) {
            // Counts characters from 1, so a surrogate pair before this place counts once.
            const qsizetype place = QStringView(m_text).left(m_at).toUcs4().size() + 1;
            fail(characters::describe({place, *unseen}));
        }
        fail(QString("无效的字符 ") + peek());
    }

    // Held by reference: the text must outlive the lexer.
    const QString &m_text;
    int m_at = 0;
    int m_start = 0;
};

} // namespace

std::optional<char32_t> invisibleAt(QStringView text, qsizetype at)
{
    if (at < 0 || at >= text.size())
        return std::nullopt;
    // A character outside the basic plane takes two code units, and both are needed to look it up.
    const qsizetype units = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    const std::optional<characters::Stray> stray = characters::stray(text.sliced(at, units).toString());
    return stray ? std::optional(stray->code) : std::nullopt;
}

QList<Token> tokenize(const QString &text)
{
    Lexer lexer(text);
    QList<Token> tokens;
    do
        tokens.append(lexer.next());
    while (tokens.last().kind != Token::Kind::End);
    return tokens;
}

} // namespace expr
