/*
 * Turns expression and sort texts into node trees and evaluates them over the rows of a source.
 * The parser reports mistakes by throwing, and the compile functions catch them and give nothing,
 * with the error handed out if asked for. Evaluation passes a guard first, because a field read
 * from the source may lead back into another expression.
 */
#include "platform/expr/expression.h"

#include "platform/expr/lexer.h"
#include "platform/expr/parser.h"

#include <algorithm>

namespace {

// Computed fields evaluate each other through their source. This stops a circle, and a chain so long that
// it would use up the stack.
class Evaluation
{
public:
    // To be asked before an Evaluation is made, as the constructor checks nothing. The flag sits
    // on the root, which copies of an expression share; the depth counts across all expressions,
    // so a 33rd nested evaluation is refused.
    static bool allowed(const Expression::Node *root) { return root && !root->running && s_depth < deepest; }

    explicit Evaluation(const Expression::Node &root) : m_root(root)
    {
        m_root.running = true;
        ++s_depth;
    }
    Evaluation(const Evaluation &) = delete;
    ~Evaluation()
    {
        m_root.running = false;
        --s_depth;
    }

private:
    static constexpr int deepest = 32;
    static inline int s_depth = 0;
    const Expression::Node &m_root;
};

std::nullopt_t report(const Expression::Error &mistake, Expression::Error *error)
{
    if (error)
        *error = mistake;
    return std::nullopt;
}

// What a user sees as characters: an emoji is one, not two.
qsizetype characterCount(QStringView text)
{
    return text.toUcs4().size();
}

QString firstCharacters(const QString &text, qsizetype count)
{
    qsizetype at = 0;
    // A high surrogate and the unit after it are taken together, so the cut does not split an
    // emoji.
    for (; at < text.size() && count > 0; --count)
        at += text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    return text.left(at);
}

bool acceptDescending(expr::Parser &parser)
{
    // Without a direction word the key sorts ascending.
    if (parser.accept(u"a") || parser.accept(u"asc"))
        return false;
    return parser.accept(u"d") || parser.accept(u"desc");
}

} // namespace

QString startingWith(const QString &text)
{
    QString pattern;
    for (const QChar c : text) {
        // The backslash is escaped too, or it would act on the character after it: 5%_ becomes
        // 5\%\_ before the closing % is added.
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    return pattern + u'%';
}

QString containing(const QString &text)
{
    return u'%' + startingWith(text);
}

std::optional<Expression> Expression::compile(const QString &text, const ExpressionSource &source,
                                              const Bindings &bindings, Error *error)
try {
    expr::Parser parser(text, source, bindings);
    Expression compiled;
    compiled.m_root = parser.expression();
    // Refuses text left over after a complete expression.
    parser.expectEnd();
    return compiled;
} catch (const Error &mistake) {
    return report(mistake, error);
}

Value Expression::evaluate(const ExpressionSource &source, int row) const
{
    if (!Evaluation::allowed(m_root.get()))
        return {};
    const Evaluation running(*m_root);
    return m_root->value({source, row});
}

Value Expression::evaluate(const ExpressionSource &source, int row, QString &fault) const
{
    fault.clear();
    const expr::FaultNote note(&fault);
    return evaluate(source, row);
}

bool Expression::matches(const ExpressionSource &source, int row) const
{
    if (!Evaluation::allowed(m_root.get()))
        return false;
    const Evaluation running(*m_root);
    // A null condition is no match, the same as a false one.
    return m_root->test({source, row}) == expr::Truth::True;
}

std::optional<int> Expression::bareField() const
{
    return m_root ? m_root->fieldHandle() : std::nullopt;
}

QString Expression::Error::located(const QString &text) const
{
    constexpr qsizetype shown = 10;
    // A position of 0 or past the end is clamped, so the slices below stay within the text.
    const qsizetype at = std::clamp<qsizetype>(position - 1, 0, text.size());
    const QString rest = text.mid(at).trimmed();
    if (rest.isEmpty())
        return message + "（在末尾）";
    // The message names such a character and its place; quoted, it would seem to be the text after it.
    if (expr::invisibleAt(text, at))
        return message;
    const QString start = firstCharacters(rest, shown);
    const QString quoted = start.size() < rest.size() ? start + "…" : rest;
    // The quote goes in last, so that a %1 inside it is not replaced. The place counts characters:
    // after an emoji and a space, UTF-16 position 4 is told as character 3.
    return message + QString("（在第 %1 个字符：“%2”）")
                         .arg(characterCount(QStringView(text).left(at)) + 1)
                         .arg(quoted);
}

QList<TextSearch> Expression::textSearches() const
{
    return m_root ? m_root->textSearches() : QList<TextSearch>();
}

std::optional<QList<SortKey>> compileSort(const QString &text, const ExpressionSource &source,
                                          Expression::Error *error)
try {
    expr::Parser parser(text, source, {});
    QList<SortKey> keys;
    // Empty text gives an empty list, not a failure, and a comma may end the text. After a key
    // without a comma nothing more may follow.
    while (!parser.atEnd()) {
        SortKey &key = keys.emplace_back();
        key.expression.m_root = parser.expression();
        key.descending = acceptDescending(parser);
        if (!parser.accept(u","))
            parser.expectEnd();
    }
    return keys;
} catch (const Expression::Error &mistake) {
    return report(mistake, error);
}
