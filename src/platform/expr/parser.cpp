/*
 * Reads the tokens with one method per level of precedence, from expression (or) through
 * conjunction, negation, comparison, sum and product down to factor and primary. Each level takes
 * its operands from the next tighter one, and primary returns to expression for parentheses and
 * calls. All of them share the position m_next, which only moves forward, so a choice is made by
 * looking at the next token and is not undone. Columns, parameters and functions are looked up
 * during parsing, so an unknown name fails here with its position.
 */
#include "platform/expr/parser.h"

#include "platform/expr/functions.h"

namespace expr {
namespace {

// Limits the recursion of the parser, and with it the stack that a deeply nested text can use up.
constexpr int deepestNesting = 100;

[[noreturn]] void fail(const Token &where, const QString &message)
{
    throw Expression::Error{message, where.position};
}

// Both ends belong to the range: 2 to 5 becomes >= 2 and <= 5, and 5 to 2 matches no number.
Criterion range(NodePointer low, NodePointer high)
{
    return {{Relation::GreaterOrEqual, std::move(low)}, {Relation::LessOrEqual, std::move(high)}};
}

} // namespace

Parser::Parser(const QString &text, const ExpressionSource &source, const Bindings &bindings)
    : m_tokens(tokenize(text)), m_source(source), m_bindings(bindings)
{}

// A parameter is left out so that one named like a keyword is not taken for that keyword.
bool Parser::nextIs(QStringView word) const
{
    return next().kind != Token::Kind::Parameter && next().text == word;
}

// The position stays put on a mismatch, so callers can try one word after another.
bool Parser::accept(QStringView word)
{
    if (!nextIs(word))
        return false;
    ++m_next;
    return true;
}

void Parser::expect(QStringView word)
{
    if (!accept(word))
        fail(next(), "缺少 " + word.toString());
}

bool Parser::atEnd() const
{
    return next().kind == Token::Kind::End;
}

void Parser::expectEnd() const
{
    if (!atEnd())
        fail(next(), "表达式后有多余的内容");
}

// Each way in which the rules can reach themselves again passes through here: expression, a
// repeated not, and a repeated sign. The depth falls again after each operand, so a long chain of
// or costs no more than a short one, while ((1)) reaches depth 3.
NodePointer Parser::nested(NodePointer (Parser::*rule)())
{
    if (++m_depth > deepestNesting)
        fail(next(), "表达式嵌套过深");
    NodePointer node = (this->*rule)();
    --m_depth;
    return node;
}

NodePointer Parser::expression()
{
    Nodes operands;
    do
        operands.push_back(nested(&Parser::conjunction));
    while (accept(u"or"));
    return makeOr(std::move(operands));
}

NodePointer Parser::conjunction()
{
    Nodes operands;
    do
        operands.push_back(negation());
    while (accept(u"and"));
    return makeAnd(std::move(operands));
}

// Binds more loosely than a comparison: not a = 1 means not (a = 1).
NodePointer Parser::negation()
{
    return accept(u"not") ? makeNot(nested(&Parser::negation)) : comparison();
}

NodePointer Parser::comparison()
{
    const NodePointer left = sum();
    // One relation is taken at most. In a < b < c the second < is left to the caller, which finds
    // it where it expects something else.
    if (const auto found = relation())
        return makeComparison(*found, left, sum());
    // This is the not of "a not in (1, 2)". predicate passes over nothing when it returns null, so
    // the error points at the word after not.
    const bool negated = accept(u"not");
    if (const NodePointer test = predicate(left))
        return negated ? makeNot(test) : test;
    if (negated)
        fail(next(), "缺少 like、in 或 between");
    return left;
}

NodePointer Parser::predicate(const NodePointer &subject)
{
    if (accept(u"like"))
        return makeLike(subject, sum());
    if (accept(u"between")) {
        // The bounds are read as sums because expression would take the and between them for its
        // own operator.
        const NodePointer low = sum();
        expect(u"and");
        return makeAnyCriterion(subject, {range(low, sum())});
    }
    if (!accept(u"in"))
        return nullptr;
    expect(u"(");
    std::vector<Criterion> members;
    // Each member is a criterion of its own with a single Equal, so one match is enough. An empty
    // list fails, since expression needs an operand.
    do
        members.push_back({{Relation::Equal, expression()}});
    while (accept(u","));
    expect(u")");
    return makeAnyCriterion(subject, std::move(members));
}

std::optional<Relation> Parser::relation()
{
    static constexpr std::pair<const char16_t *, Relation> relations[] = {
        {u"=", Relation::Equal},        {u"<>", Relation::NotEqual}, {u"<", Relation::Less},
        {u"<=", Relation::LessOrEqual}, {u">", Relation::Greater},   {u">=", Relation::GreaterOrEqual}};
    // accept compares whole tokens, so < does not match the token <= although it is tried earlier.
    for (const auto &[symbol, meaning] : relations) {
        if (accept(symbol))
            return meaning;
    }
    return std::nullopt;
}

NodePointer Parser::sum()
{
    const NodePointer first = product();
    std::vector<Term> terms;
    // The minus is tried only after the plus has failed, so adds tells which of them was passed.
    // 10 - 2 + 3 becomes 10 with the terms Subtract 2 and Add 3.
    for (bool adds = false; (adds = accept(u"+")) || accept(u"-");)
        terms.push_back({adds ? Arithmetic::Add : Arithmetic::Subtract, product()});
    return makeCalculation(first, std::move(terms));
}

// Lies below sum, so that 1 + 2 * 3 hands 2 * 3 to the sum as one operand.
NodePointer Parser::product()
{
    const NodePointer first = factor();
    std::vector<Term> terms;
    for (bool multiplies = false; (multiplies = accept(u"*")) || accept(u"/");)
        terms.push_back({multiplies ? Arithmetic::Multiply : Arithmetic::Divide, factor()});
    return makeCalculation(first, std::move(terms));
}

NodePointer Parser::factor()
{
    // A minus is calculated as 0 - x, and it binds tighter than a product: -2 * 3 is (0 - 2) * 3.
    // A plus adds no node.
    if (accept(u"-"))
        return makeCalculation(makeConstant(0), {{Arithmetic::Subtract, nested(&Parser::factor)}});
    return accept(u"+") ? nested(&Parser::factor) : primary();
}

NodePointer Parser::primary()
{
    if (accept(u"(")) {
        const NodePointer inner = expression();
        expect(u")");
        return inner;
    }
    const Token &token = next();
    if (token.kind == Token::Kind::End || token.kind == Token::Kind::Symbol)
        fail(token, "缺少数值、文字或列名");
    // token still refers to the token just passed, because m_tokens is const and its elements stay
    // where they are.
    ++m_next;
    if (token.kind == Token::Kind::Literal)
        return makeConstant(token.literal);
    if (token.kind == Token::Kind::Parameter)
        return parameter(token);
    // Only a parenthesis makes a name a call, so a column may share its name with a function.
    if (!accept(u"("))
        return field(token);
    const NodePointer result = call(token);
    expect(u")");
    return result;
}

NodePointer Parser::parameter(const Token &name) const
{
    // The keys are walked one by one because a lookup would respect case. The value is built into
    // the tree as a constant, so another value needs another parse.
    for (auto binding = m_bindings.begin(); binding != m_bindings.end(); ++binding) {
        if (binding.key().compare(name.text, Qt::CaseInsensitive) == 0)
            return makeConstant(binding.value());
    }
    fail(name, "没有参数 :" + name.text);
}

NodePointer Parser::field(const Token &name) const
{
    // These come before the columns, so a column named true cannot be reached by that name. 1 and
    // 0 are what truthOf reads as True and False.
    static const QHash<QString, Value> constants{{"true", 1}, {"false", 0}, {"null", Value()}};
    if (constants.contains(name.text))
        return makeConstant(constants[name.text]);
    if (const auto handle = m_source.findField(name.text))
        return makeField(*handle);
    fail(name, "没有列 " + name.text);
}

// Begins after the opening parenthesis and leaves the closing one to primary. Hence gettext, which
// reads nothing, accepts no arguments.
NodePointer Parser::call(const Token &name)
{
    if (name.text == u"case")
        return caseBody();
    if (name.text == u"gettext")
        return makeConstant(m_bindings.value("text"));
    const auto kind = findAggregate(name.text);
    return kind ? aggregate(*kind) : functionCall(name);
}

NodePointer Parser::functionCall(const Token &name)
{
    const Function *function = findFunction(name.text);
    if (!function)
        fail(name, "没有函数 " + name.text);
    // An empty reason means that the source has pages; otherwise the reason itself is the message.
    if ((name.text == u"page" || name.text == u"pagecount") && !m_source.whyNoPages().isEmpty())
        fail(name, m_source.whyNoPages());
    Nodes arguments;
    if (!nextIs(u")")) {
        do
            arguments.push_back(expression());
        while (accept(u","));
    }
    const auto count = std::ssize(arguments);
    // The count is checked first, so the function only sees a list of a length it allows. It can
    // still refuse the arguments by returning null.
    const bool fits = count >= function->fewestArguments && count <= function->mostArguments;
    const NodePointer node = fits ? function->call(arguments) : nullptr;
    if (!node)
        fail(name, "函数 " + name.text + " 的参数不正确");
    return node;
}

NodePointer Parser::aggregate(Aggregate kind)
{
    using Range = ExpressionSource::Range;
    const NodePointer operand = expression();
    // all is looked for only after for, so sum(x) and sum(x for all) give the same node.
    if (!accept(u"for") || accept(u"all"))
        return makeAggregate(kind, operand, Range::All, 0);
    if (nextIs(u"page") && !m_source.whyNoPages().isEmpty())
        fail(next(), m_source.whyNoPages());
    if (accept(u"page"))
        return makeAggregate(kind, operand, Range::Page, 0);
    if (!accept(u"group"))
        fail(next(), "缺少 all、page 或 group");
    // Groups are counted from 1, and the number must be a literal since it is fixed while parsing.
    const Value &group = next().literal;
    if (group.type() != Value::Type::Integer || group.toInt() < 1)
        fail(next(), "缺少分组的序号");
    ++m_next;
    return makeAggregate(kind, operand, Range::Group, group.toInt());
}

NodePointer Parser::caseBody()
{
    const NodePointer subject = expression();
    std::vector<Branch> branches;
    expect(u"when");
    do {
        Branch &branch = branches.emplace_back();
        do
            branch.criteria.push_back(caseCriterion());
        while (accept(u","));
        expect(u"then");
        branch.result = expression();
    } while (accept(u"when"));
    // Without an else the result is null when no branch matches.
    return makeCase(subject, std::move(branches), accept(u"else") ? expression() : makeConstant({}));
}

// "3" gives Equal 3, "1 to 5" gives >= 1 and <= 5, and "is > 5" gives Greater 5. Commas in a when
// list separate alternatives.
Criterion Parser::caseCriterion()
{
    if (accept(u"is")) {
        const auto found = relation();
        if (!found)
            fail(next(), "缺少比较符");
        return {{*found, expression()}};
    }
    const NodePointer first = expression();
    if (accept(u"to"))
        return range(first, expression());
    return {{Relation::Equal, first}};
}

} // namespace expr
