#pragma once

#include "platform/expr/aggregates.h"
#include "platform/expr/lexer.h"

namespace expr {

// Builds the tree of an expression by recursive descent. Mistakes are thrown as Expression::Error.
class Parser
{
public:
    Parser(const QString &text, const ExpressionSource &source, const Bindings &bindings);

    NodePointer expression();
    // Passes over the next token when it is this word or symbol.
    bool accept(QStringView word);
    bool atEnd() const;
    void expectEnd() const;

private:
    NodePointer conjunction();
    NodePointer negation();
    NodePointer comparison();
    NodePointer predicate(const NodePointer &subject);
    std::optional<Relation> relation();
    NodePointer sum();
    NodePointer product();
    NodePointer factor();
    NodePointer primary();
    NodePointer parameter(const Token &name) const;
    NodePointer field(const Token &name) const;
    NodePointer call(const Token &name);
    NodePointer functionCall(const Token &name);
    NodePointer aggregate(Aggregate kind);
    NodePointer caseBody();
    Criterion caseCriterion();
    NodePointer nested(NodePointer (Parser::*rule)());

    const Token &next() const { return m_tokens.at(m_next); }
    bool nextIs(QStringView word) const;
    void expect(QStringView word);

    const QList<Token> m_tokens;
    const ExpressionSource &m_source;
    const Bindings m_bindings;
    int m_next = 0;
    int m_depth = 0;
};

} // namespace expr
