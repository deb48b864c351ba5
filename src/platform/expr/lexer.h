#pragma once

#include "platform/core/value.h"

// Cuts the text of an expression into tokens. Mistakes are thrown as Expression::Error.
namespace expr {

struct Token {
    enum class Kind { End, Literal, Name, Parameter, Symbol };

    Kind kind = Kind::End;
    QString text; // a name in lower case, a parameter without its colon, or a symbol
    Value literal;
    int position = 0; // counts from 1
};

// The last token is always of the kind End.
QList<Token> tokenize(const QString &text);

// The character that starts at a place of the text, if a text may not hold it as it shows nothing or
// moves the text around it; blanks are none.
std::optional<char32_t> invisibleAt(QStringView text, qsizetype at);

} // namespace expr
