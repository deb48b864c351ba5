/*
 * Works out formulas that a sheet holds without stored results. A recursive-descent parser turns a
 * formula's text into tokens in reverse Polish order, and evaluate runs such tokens over a stack
 * of operands, asking a callback for the cells they name. PendingFormulas collects formulas by
 * place; its place method supplies that callback, which follows one pending formula into another,
 * keeps finished results and takes other cells from the row collector. An empty optional means
 * "cannot be worked out" and travels up to place, which then refuses the cell. Formulas must be
 * added and the sheet's other cells set before place is called.
 */
#include "platform/files/sheet_formula.h"

#include "platform/core/decimal.h"
#include "platform/files/sheet_cell.h"

#include <QScopedValueRollback>

#include <cmath>
#include <functional>

namespace files {
namespace {

using Kind = FormulaToken::Kind;

// An xlsx formula read by its grammar: comparisons bind least, then &, + and -, * and /, ^, %, a sign,
// and a range's colon most.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Good for one call, since neither the position nor the tokens are reset. Text left over after
    // a complete expression also fails: "A1 B1" stops before "B1", because a blank is no operator
    // here.
    Formula parse()
    {
        comparison();
        skipBlanks();
        if (m_at < m_text.size())
            fail();
        // The tokens read so far are dropped for a single Unknown one with the whole text, so that
        // evaluate refuses the formula and formulaText can still give it back as written.
        if (m_failed)
            return {FormulaToken{.kind = Kind::Unknown, .text = m_text}};
        return m_tokens;
    }

private:
    // Only sets a flag; nothing is thrown. The callers go on until they look at it, so a loop that
    // reads more operands must test m_failed or it would keep reading after an error.
    void fail() { m_failed = true; }
    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }
    // Skips blanks even when the text does not match, so a caller that then looks at m_text[m_at]
    // itself may stand on a later character than before.
    bool take(QStringView what)
    {
        skipBlanks();
        if (!QStringView(m_text).sliced(m_at).startsWith(what))
            return false;
        m_at += what.size();
        return true;
    }
    // Called after both operands have been read, which is what puts the tokens in reverse Polish
    // order: "1+2" becomes 1, 2, +.
    void binary(const QString &op) { m_tokens << FormulaToken{.kind = Kind::Binary, .text = op}; }

    void comparison()
    {
        concatenation();
        for (;;) {
            QString op;
            // The longer operators come first. If "<" were tried before "<>", "A1<>B1" would be
            // cut after "<" and the rest, ">B1", could not be read.
            for (const char *candidate : {"<>", "<=", ">=", "=", "<", ">"}) {
                if (take(QString::fromLatin1(candidate))) {
                    op = candidate;
                    break;
                }
            }
            if (op.isEmpty() || m_failed)
                return;
            concatenation();
            binary(op);
        }
    }
    void concatenation()
    {
        sum();
        while (!m_failed && take(u"&")) {
            sum();
            binary("&");
        }
    }
    // Writing each operator as soon as its right side is read groups from the left: "5-2-1"
    // becomes 5, 2, -, 1, -, which is 2 and not 4. The other binary levels work the same way.
    void sum()
    {
        product();
        while (!m_failed) {
            const QString op = take(u"+") ? "+" : take(u"-") ? "-" : QString();
            if (op.isEmpty())
                return;
            product();
            binary(op);
        }
    }
    void product()
    {
        power();
        while (!m_failed) {
            const QString op = take(u"*") ? "*" : take(u"/") ? "/" : QString();
            if (op.isEmpty())
                return;
            power();
            binary(op);
        }
    }
    // Powers group from the left as well, as in spreadsheets: "2^3^2" is 8^2 = 64, not 2^9.
    void power()
    {
        percent();
        while (!m_failed && take(u"^")) {
            percent();
            binary("^");
        }
    }
    void percent()
    {
        sign();
        while (!m_failed && take(u"%"))
            m_tokens << FormulaToken{.kind = Kind::Percent, .text = "%"};
    }
    // Lies below power, so a sign belongs to its operand before the power is taken: "-2^2" is
    // (-2)^2 = 4, as spreadsheets have it. It also lets "2^-1" be read.
    void sign()
    {
        // As deep as a spreadsheet program nests, so that no file can exhaust the stack.
        constexpr int deepest = 256;
        // Brackets and function arguments come back through here too, so this one counter limits
        // every kind of nesting. The rollback restores it on each way out, including the failing
        // one.
        const QScopedValueRollback deeper(m_depth, m_depth + 1);
        if (m_depth > deepest)
            return fail();
        if (take(u"-")) {
            sign();
            m_tokens << FormulaToken{.kind = Kind::Unary, .text = "-"};
        } else if (take(u"+")) {
            sign();
            m_tokens << FormulaToken{.kind = Kind::Unary, .text = "+"};
        } else {
            primary();
        }
    }

    // "$B$4" at the place of reading: its row and column, from 0.
    std::optional<std::pair<qint64, qint64>> reference()
    {
        // Works on its own position and moves m_at only on success, so that primary can read the
        // same characters as a name when they are no reference.
        qsizetype at = m_at;
        const auto letters = [&](auto accept) {
            const qsizetype from = at;
            while (at < m_text.size() && accept(m_text[at]))
                ++at;
            return QStringView(m_text).sliced(from, at - from);
        };
        if (at < m_text.size() && m_text[at] == '$')
            ++at;
        const QStringView column = letters([](QChar c) { return c >= 'A' && c <= 'Z'; });
        if (at < m_text.size() && m_text[at] == '$')
            ++at;
        const QStringView row = letters([](QChar c) { return c.isDigit() && c.unicode() < 128; });
        // The character after the digits decides as well: "LOG10(" looks like column LOG, row 10,
        // but the bracket makes it a function name. A letter, a digit or an underscore there rules
        // out a reference too.
        if (column.isEmpty() || column.size() > 3 || row.isEmpty() || row.size() > 7 ||
            (at < m_text.size() && (m_text[at].isLetterOrNumber() || m_text[at] == '_' || m_text[at] == '(')))
            return std::nullopt;
        qint64 number = 0;
        // Letters count in base 26 with A as 1, and the return takes 1 off: "AB" gives 1, then 1 *
        // 26 + 2 = 28, so column 27 from 0. "B4" is row 3, column 1.
        for (const QChar letter : column)
            number = number * 26 + letter.unicode() - 'A' + 1;
        m_at = at;
        return std::pair(row.toLongLong() - 1, number - 1);
    }

    void primary()
    {
        skipBlanks();
        if (m_at >= m_text.size())
            return fail();
        const QChar first = m_text[m_at];
        if (first == '(') {
            ++m_at;
            comparison();
            if (!take(u")"))
                return fail();
            // The order of the tokens already holds the grouping, so this one changes no value; it
            // lets formulaText write the brackets again.
            m_tokens << FormulaToken{.kind = Kind::Brackets};
        } else if (first == '"') {
            QString text;
            for (++m_at;; ++m_at) {
                if (m_at >= m_text.size())
                    return fail();
                if (m_text[m_at] == '"') {
                    // A doubled quote stands for one quote inside the text: the first is skipped
                    // and the second added, so that "a""b" in the formula yields a"b. A single
                    // quote ends the text.
                    if (m_at + 1 < m_text.size() && m_text[m_at + 1] == '"')
                        ++m_at;
                    else
                        break;
                }
                text += m_text[m_at];
            }
            ++m_at;
            m_tokens << FormulaToken{.kind = Kind::Text, .text = text};
        } else if (first.isDigit() || first == '.') {
            qsizetype end = m_at;
            while (end < m_text.size() && (m_text[end].isDigit() || m_text[end] == '.'))
                ++end;
            if (end < m_text.size() && (m_text[end] == 'E' || m_text[end] == 'e')) {
                qsizetype exponent = end + 1;
                if (exponent < m_text.size() && (m_text[exponent] == '+' || m_text[exponent] == '-'))
                    ++exponent;
                // The E belongs to the number only if a digit follows it, with or without a sign.
                // In "2E+" the number ends before the E, and what is left makes the formula fail.
                if (exponent < m_text.size() && m_text[exponent].isDigit()) {
                    end = exponent;
                    while (end < m_text.size() && m_text[end].isDigit())
                        ++end;
                }
            }
            bool isNumber = false;
            const double number = m_text.sliced(m_at, end - m_at).toDouble(&isNumber);
            if (!isNumber)
                return fail();
            m_at = end;
            m_tokens << FormulaToken{.kind = Kind::Number, .number = number};
        } else if (const auto from = reference()) {
            if (take(u":")) {
                skipBlanks();
                const auto to = reference();
                if (!to)
                    return fail();
                // The corners may be written in any order: "B5:A2" is stored as A2:B5. The cell
                // count and the loops in evaluate need first values no greater than last ones.
                m_tokens << FormulaToken{.kind = Kind::Range,
                                         .row = std::min(from->first, to->first),
                                         .column = std::min(from->second, to->second),
                                         .lastRow = std::max(from->first, to->first),
                                         .lastColumn = std::max(from->second, to->second)};
            } else {
                m_tokens << FormulaToken{.kind = Kind::Cell, .row = from->first, .column = from->second};
            }
        } else if (first.isLetter() || first == '_') {
            qsizetype end = m_at;
            while (end < m_text.size() &&
                   (m_text[end].isLetterOrNumber() || m_text[end] == '_' || m_text[end] == '.'))
                ++end;
            // Capitals, because called compares names exactly: "sum(" works like "SUM(".
            // References are not raised this way, so "a1" is no cell here.
            const QString name = m_text.sliced(m_at, end - m_at).toUpper();
            m_at = end;
            if (take(u"(")) {
                int arguments = 0;
                if (!take(u")")) {
                    do {
                        skipBlanks();
                        // An argument left out still takes a place, so that those after it keep
                        // their index: "IF(A1,,2)" has three arguments, the second Missing, while
                        // "F()" has none.
                        if (m_at < m_text.size() && (m_text[m_at] == ',' || m_text[m_at] == ')'))
                            m_tokens << FormulaToken{.kind = Kind::Missing};
                        else
                            comparison();
                        ++arguments;
                    } while (!m_failed && take(u","));
                    if (!take(u")"))
                        return fail();
                }
                // Follows its arguments, so the count is the only record of how many operands on
                // the stack are its own.
                m_tokens << FormulaToken{.kind = Kind::Function, .text = name, .arguments = arguments};
            } else if (name == "TRUE" || name == "FALSE") {
                m_tokens << FormulaToken{
                    .kind = Kind::Boolean, .number = double(name == "TRUE"), .text = name};
            } else {
                fail(); // a defined name, or a cell of another sheet
            }
        } else {
            fail(); // an error value, an array, another sheet's name in quotes
        }
    }

    // A reference, so the text must outlive the parser.
    const QString &m_text;
    qsizetype m_at = 0;
    Formula m_tokens;
    bool m_failed = false;
    int m_depth = 0;
};

// What an operand is while a formula is worked out.
struct Operand {
    // Operands are built with braces in the order type, number, text, cells, so the order of these
    // members must stay.
    enum class Type { Blank, Number, Text, Boolean, Range } type = Type::Blank;
    // Holds a boolean too, as 0 or 1.
    double number = 0;
    QString text;
    QList<Operand> cells; // of a range
};
using Maybe = std::optional<Operand>;

Operand numberOperand(double number)
{
    return {Operand::Type::Number, number};
}

// Blank counts as 0 and a boolean as 0 or 1. A range stands for a number only when it has exactly
// one cell.
Maybe numberOf(const Operand &operand)
{
    switch (operand.type) {
    case Operand::Type::Blank:
        return numberOperand(0);
    case Operand::Type::Number:
    case Operand::Type::Boolean:
        return numberOperand(operand.number);
    case Operand::Type::Text: {
        bool isNumber = false;
        const double number = operand.text.trimmed().toDouble(&isNumber);
        return isNumber && std::isfinite(number) ? Maybe(numberOperand(number)) : std::nullopt;
    }
    case Operand::Type::Range:
        return operand.cells.size() == 1 ? numberOf(operand.cells.first()) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> textOf(const Operand &operand)
{
    switch (operand.type) {
    case Operand::Type::Blank:
        return QString();
    case Operand::Type::Number:
        // Goes through the sheet's own number reading, so that a whole result joins without a
        // decimal part: 3&"x" is "3x".
        return fromSheetNumber(operand.number).toText();
    case Operand::Type::Boolean:
        return booleanText(operand.number != 0);
    case Operand::Type::Text:
        return operand.text;
    case Operand::Type::Range:
        return operand.cells.size() == 1 ? textOf(operand.cells.first()) : std::nullopt;
    }
    return std::nullopt;
}

// A spreadsheet orders numbers before texts before booleans; texts ignore the case of their letters.
std::optional<int> compared(Operand a, Operand b)
{
    for (Operand *side : {&a, &b}) {
        if (side->type == Operand::Type::Range) {
            if (side->cells.size() != 1)
                return std::nullopt;
            *side = Operand(side->cells.first());
        }
    }
    // A blank takes the type of the other side, with 0, false or an empty text as its value, so
    // that it equals both 0 and "". Two blanks are equal.
    if (a.type == Operand::Type::Blank)
        a = b.type == Operand::Type::Text ? Operand{Operand::Type::Text} : Operand{b.type};
    if (b.type == Operand::Type::Blank)
        b = a.type == Operand::Type::Text ? Operand{Operand::Type::Text} : Operand{a.type};
    const auto rank = [](Operand::Type type) {
        return type == Operand::Type::Text ? 1 : type == Operand::Type::Boolean ? 2 : 0;
    };
    // Different kinds are ordered by kind alone, without converting: the text "5" is greater than
    // the number 10.
    if (rank(a.type) != rank(b.type))
        return rank(a.type) < rank(b.type) ? -1 : 1;
    if (a.type == Operand::Type::Text)
        return a.text.compare(b.text, Qt::CaseInsensitive);
    return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

// The numbers that an aggregate takes: of a range only its number cells, of an argument its number.
std::optional<QList<double>> numbersIn(const QList<Operand> &arguments)
{
    // The same content counts differently by where it stands: a text "5" in a range is passed
    // over, but as an argument of its own it adds 5, and one that is no number refuses the whole
    // call. An empty list is a valid answer and differs from no answer.
    QList<double> numbers;
    for (const Operand &argument : arguments) {
        if (argument.type == Operand::Type::Range) {
            for (const Operand &cell : argument.cells) {
                if (cell.type == Operand::Type::Number)
                    numbers << cell.number;
            }
        } else if (const Maybe number = numberOf(argument)) {
            numbers << number->number;
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

// ROUND, ROUNDUP and ROUNDDOWN on the 15 digits that a spreadsheet keeps, so that 2.675 rounds up.
std::optional<double> roundedTo(double number, double places, int direction)
{
    // The double nearest to 2.675 lies slightly below it; printing 15 digits gives back "2.675",
    // and the rounding is then done in decimal. The limit on places also keeps the power of ten
    // below within 128 bits.
    const std::optional<Decimal> decimal = Decimal::parse(QString::number(number, 'g', 15));
    if (!decimal || std::abs(places) > 30)
        return std::nullopt;
    const int digits = int(std::trunc(places));
    if (direction == 0)
        return decimal->rounded(digits).toDouble();
    // Cutting is all that ROUNDDOWN needs, and ROUNDUP too when nothing was cut off.
    const Decimal cut = decimal->truncated(digits);
    if (direction < 0 || cut == *decimal)
        return cut.toDouble();
    // One unit of the last place kept, away from zero.
    __int128 units = decimal->isNegative() ? -1 : 1;
    // Negative places count to the left of the point: ROUNDUP of 1234 to -2 places cuts to 1200
    // and adds one unit of 100, giving 1300. With 2 places, 2.671 becomes 2.67 + 0.01 = 2.68.
    for (int place = digits; place < 0; ++place)
        units *= 10;
    return (cut + Decimal::fromUnits(units, std::max(digits, 0))).toDouble();
}

// The name must be in capitals. A function not listed here, or a wrong number of arguments, falls
// through to the end and gives no value, so the formula is refused rather than guessed.
Maybe called(const QString &name, const QList<Operand> &arguments)
{
    const auto number = [&](qsizetype index) -> std::optional<double> {
        if (index >= arguments.size())
            return std::nullopt;
        const Maybe found = numberOf(arguments[index]);
        return found ? std::optional(found->number) : std::nullopt;
    };
    const qsizetype count = arguments.size();
    if (name == "SUM" || name == "PRODUCT" || name == "AVERAGE" || name == "MIN" || name == "MAX") {
        const auto numbers = numbersIn(arguments);
        if (!numbers || count == 0)
            return std::nullopt;
        // Reached when ranges hold no number cells: the result is 0, except for an average, which
        // would divide by zero.
        if (numbers->isEmpty())
            return name == "AVERAGE" ? std::nullopt : Maybe(numberOperand(0));
        // MIN and MAX start from the first number, since starting from 0 would give 0 for the
        // minimum of 3 and 5.
        double result = name == "PRODUCT" ? 1 : name == "SUM" || name == "AVERAGE" ? 0 : numbers->first();
        for (const double each : *numbers) {
            result = name == "PRODUCT" ? result * each
                     : name == "MIN"   ? std::min(result, each)
                     : name == "MAX"   ? std::max(result, each)
                                       : result + each;
        }
        return numberOperand(name == "AVERAGE" ? result / double(numbers->size()) : result);
    }
    if ((name == "ABS" || name == "INT") && count == 1) {
        const auto x = number(0);
        return x ? Maybe(numberOperand(name == "ABS" ? std::abs(*x) : std::floor(*x))) : std::nullopt;
    }
    if ((name == "ROUND" || name == "ROUNDUP" || name == "ROUNDDOWN") && count == 2) {
        const auto x = number(0), places = number(1);
        const auto result = x && places ? roundedTo(*x, *places,
                                                    name == "ROUND"     ? 0
                                                    : name == "ROUNDUP" ? 1
                                                                        : -1)
                                        : std::nullopt;
        return result ? Maybe(numberOperand(*result)) : std::nullopt;
    }
    if (name == "MOD" && count == 2) {
        const auto a = number(0), b = number(1);
        if (!a || !b || *b == 0)
            return std::nullopt;
        // Rounding the quotient down gives the result the sign of the divisor: MOD(-3, 2) is -3 -
        // 2 * -2 = 1, where fmod would give -1.
        return numberOperand(*a - *b * std::floor(*a / *b));
    }
    if (name == "IF" && (count == 2 || count == 3)) {
        if (arguments[0].type == Operand::Type::Text)
            return std::nullopt;
        const auto condition = number(0);
        if (!condition)
            return std::nullopt;
        // A branch that is blank or left out yields 0: IF(TRUE,,5) is 0.
        if (*condition != 0)
            return arguments[1].type == Operand::Type::Blank ? numberOperand(0) : arguments[1];
        // Without a third argument, a false condition yields the boolean FALSE.
        if (count == 2)
            return Operand{Operand::Type::Boolean, 0};
        return arguments[2].type == Operand::Type::Blank ? numberOperand(0) : arguments[2];
    }
    if (name == "CONCATENATE" && count > 0) {
        QString joined;
        for (const Operand &argument : arguments) {
            const auto text = textOf(argument);
            if (!text || argument.type == Operand::Type::Range)
                return std::nullopt;
            joined += *text;
        }
        return Operand{Operand::Type::Text, 0, joined};
    }
    return std::nullopt;
}

// A cell's value for a formula; nothing where the formula cannot use it (a date, or a formula that cannot
// be worked out).
using CellValue = std::function<Maybe(qint64 row, qint64 column)>;

// Runs the tokens from left to right: operands are pushed, and an operator takes its own from the
// top and pushes its result. Tokens need not come from the parser, so each step checks that the
// stack holds enough.
Maybe evaluate(const Formula &formula, const CellValue &cell)
{
    QList<Operand> stack;
    const auto pop = [&]() -> Maybe {
        if (stack.isEmpty())
            return std::nullopt;
        return stack.takeLast();
    };
    for (const FormulaToken &token : formula) {
        switch (token.kind) {
        case Kind::Number:
            stack << numberOperand(token.number);
            break;
        case Kind::Text:
            stack << Operand{Operand::Type::Text, 0, token.text};
            break;
        case Kind::Boolean:
            stack << Operand{Operand::Type::Boolean, token.number};
            break;
        case Kind::Missing:
            stack << Operand{};
            break;
        case Kind::Cell: {
            const Maybe value = cell(token.row, token.column);
            if (!value)
                return std::nullopt;
            stack << *value;
            break;
        }
        case Kind::Range: {
            // Checked before the loops, so that a range over whole columns is refused without
            // reading or storing its cells.
            constexpr qint64 mostCells = 100'000;
            if ((token.lastRow - token.row + 1) * (token.lastColumn - token.column + 1) > mostCells)
                return std::nullopt;
            Operand range{Operand::Type::Range};
            for (qint64 row = token.row; row <= token.lastRow; ++row) {
                for (qint64 column = token.column; column <= token.lastColumn; ++column) {
                    const Maybe value = cell(row, column);
                    if (!value)
                        return std::nullopt;
                    range.cells << *value;
                }
            }
            stack << range;
            break;
        }
        case Kind::Brackets:
            if (stack.isEmpty())
                return std::nullopt;
            break;
        case Kind::Unary:
        case Kind::Percent: {
            const Maybe operand = pop();
            const Maybe number = operand ? numberOf(*operand) : std::nullopt;
            if (!number)
                return std::nullopt;
            stack << numberOperand(token.kind == Kind::Percent ? number->number / 100
                                   : token.text == "-"         ? -number->number
                                                               : number->number);
            break;
        }
        case Kind::Binary: {
            // The right operand was pushed last, so it comes off first; swapping the two would
            // turn 5-2 into 2-5.
            const Maybe right = pop(), left = pop();
            if (!left || !right)
                return std::nullopt;
            const QString &op = token.text;
            if (op == "&") {
                const auto a = textOf(*left), b = textOf(*right);
                if (!a || !b)
                    return std::nullopt;
                stack << Operand{Operand::Type::Text, 0, *a + *b};
                break;
            }
            if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=") {
                const auto order = compared(*left, *right);
                if (!order)
                    return std::nullopt;
                const bool holds = op == "="    ? *order == 0
                                   : op == "<>" ? *order != 0
                                   : op == "<"  ? *order < 0
                                   : op == "<=" ? *order <= 0
                                   : op == ">"  ? *order > 0
                                                : *order >= 0;
                stack << Operand{Operand::Type::Boolean, double(holds)};
                break;
            }
            const Maybe a = numberOf(*left), b = numberOf(*right);
            if (!a || !b || (op == "/" && b->number == 0))
                return std::nullopt;
            const double x = a->number, y = b->number;
            const double result = op == "+"   ? x + y
                                  : op == "-" ? x - y
                                  : op == "*" ? x * y
                                  : op == "/" ? x / y
                                  : op == "^" ? std::pow(x, y)
                                              : NAN;
            // Catches an overflow, a power without a real value such as (-8)^0.5, and the NAN that
            // stands for an operator not known here.
            if (!std::isfinite(result))
                return std::nullopt;
            stack << numberOperand(result);
            break;
        }
        case Kind::Function: {
            if (token.arguments > stack.size())
                return std::nullopt;
            // The arguments lie on the stack in written order, so a slice from the end keeps it.
            // They have been worked out already; one without a value has ended the formula before
            // this step.
            const QList<Operand> arguments = stack.sliced(stack.size() - token.arguments);
            stack.resize(stack.size() - token.arguments);
            const Maybe result = called(token.text, arguments);
            if (!result || (result->type == Operand::Type::Number && !std::isfinite(result->number)))
                return std::nullopt;
            stack << *result;
            break;
        }
        case Kind::Unknown:
            return std::nullopt;
        }
    }
    // A complete formula leaves exactly one operand. A range may serve as an argument but cannot
    // be the value of a cell.
    if (stack.size() != 1 || stack.first().type == Operand::Type::Range)
        return std::nullopt;
    return stack.first();
}

// A date or a time is the day number that the sheet holds for it, counted as the workbook counts.
Maybe operandOf(const Value &value, bool from1904)
{
    if (value.isNull())
        return Operand{};
    if (value.isNumber())
        return numberOperand(value.toDouble());
    if (const Value::Type type = value.type();
        type == Value::Type::Date || type == Value::Type::DateTime || type == Value::Type::Time) {
        constexpr int daysTo1904 = 1462;
        const SheetCell cell = SheetCell::of(value);
        // Such a date has no day number in the sheet, so a formula cannot count with it.
        if (cell.kind == SheetCell::Kind::Text || cell.kind == SheetCell::Kind::Blank)
            return std::nullopt;
        // SheetCell counts days from 1900. In a 1904 workbook, 1 January 1904 is 1462 - 1462 = 0,
        // and an earlier date has no number. A time of day is a fraction without a starting day,
        // so it is not shifted.
        const bool shifted = from1904 && cell.kind != SheetCell::Kind::Time;
        if (shifted && cell.number < daysTo1904)
            return std::nullopt;
        return numberOperand(shifted ? cell.number - daysTo1904 : cell.number);
    }
    if (value.isText())
        return Operand{Operand::Type::Text, 0, value.toText()};
    return std::nullopt;
}

} // namespace

Formula parseFormula(const QString &text)
{
    return Parser(text).parse();
}

// Rebuilds the text with a stack of strings, in the same order as evaluate. No precedence is
// worked out here: brackets appear only where a Brackets token stands, so (1+2)*3 needs its token
// to stay distinct from 1+2*3.
QString formulaText(const Formula &formula)
{
    QStringList stack;
    // Gives an empty text when operands run out, so that even incomplete tokens can be shown in a
    // message.
    const auto pop = [&] { return stack.isEmpty() ? QString() : stack.takeLast(); };
    for (const FormulaToken &token : formula) {
        switch (token.kind) {
        case Kind::Number:
            stack << QString::number(token.number, 'g', 15);
            break;
        case Kind::Text:
            stack << "\"" + QString(token.text).replace("\"", "\"\"") + "\"";
            break;
        case Kind::Boolean:
            stack << booleanText(token.number != 0);
            break;
        case Kind::Missing:
            stack << QString();
            break;
        case Kind::Cell:
            stack << columnLetters(token.column) + QString::number(token.row + 1);
            break;
        case Kind::Range:
            stack << columnLetters(token.column) + QString::number(token.row + 1) + ":" +
                         columnLetters(token.lastColumn) + QString::number(token.lastRow + 1);
            break;
        case Kind::Brackets:
            stack << "(" + pop() + ")";
            break;
        case Kind::Unary:
            stack << token.text + pop();
            break;
        case Kind::Percent:
            stack << pop() + "%";
            break;
        case Kind::Binary: {
            const QString right = pop(), left = pop();
            stack << left + token.text + right;
            break;
        }
        case Kind::Function: {
            QStringList arguments;
            // The last argument comes off first, so each is put in front to restore the written
            // order.
            for (int i = 0; i < token.arguments; ++i)
                arguments.prepend(pop());
            stack << token.text + "(" + arguments.join(",") + ")";
            break;
        }
        case Kind::Unknown:
            stack << (token.text.isEmpty() ? QString("?") : token.text);
            break;
        }
    }
    return stack.join(" ");
}

// Adding a second formula for the same place replaces the first.
void PendingFormulas::add(qint64 row, qint64 column, Formula formula, const CellFormat &format,
                          const QString &text)
{
    m_cells[{row, column}] = {std::move(formula), format, text};
}

void PendingFormulas::place(RowCollector &rows, bool from1904)
{
    // A cell marked Working is still being evaluated further up the call chain, so meeting it
    // again means that it depends on itself, as with A1 = B1 and B1 = A1.
    enum class State { Working, Done };
    std::map<std::pair<qint64, qint64>, std::pair<State, Maybe>> worked;
    // Formulas are worked out in the sheet's order, so a chain that names the cells above goes no deeper
    // than one step; one that names cells further down goes this deep at most, and beyond is refused.
    constexpr int deepest = 1000;
    // Cells read in all, so that many formulas over a large range cannot hold the reading for long.
    constexpr qint64 mostReads = 20'000'000;
    int depth = 0;
    qint64 reads = 0;
    std::function<Maybe(qint64, qint64)> valueAt = [&](qint64 row, qint64 column) -> Maybe {
        // Counts repeated reads of the same cell too, since a range over finished cells still
        // costs time. Once the limit is passed, every further read fails.
        if (++reads > mostReads)
            return std::nullopt;
        const auto pending = m_cells.find({row, column});
        if (pending == m_cells.end())
            return operandOf(rows.valueAt(row, column), from1904);
        if (const auto known = worked.find({row, column}); known != worked.end())
            return known->second.first == State::Done ? known->second.second : std::nullopt; // a circle
        if (depth >= deepest)
            return std::nullopt;
        // Must be set before evaluate runs, which may come back to this cell.
        worked[{row, column}] = {State::Working, std::nullopt};
        const QScopedValueRollback deeper(depth, depth + 1);
        const Maybe result = evaluate(pending->second.formula, valueAt);
        worked[{row, column}] = {State::Done, result};
        return result;
    };
    // The map is ordered by row, then column, so the first cell refused is the topmost one. A
    // formula already reached through another is taken from the finished results.
    for (const auto &[place, pending] : m_cells) {
        const auto [row, column] = place;
        const Maybe result = valueAt(row, column);
        if (!result)
            rows.refuse(row, column,
                        (pending.text.isEmpty()
                             ? QString("是没有保存计算结果的公式（其中有本程序读不出的部分）")
                             : "是没有保存计算结果的公式“=" + pending.text.left(40) + "”") +
                            "。请用电子表格程序打开文件并保存，让它算出结果后再导入");
    }
    // Set only now, so that a cell that the sheet holds is not read as a formula's result.
    for (const auto &[place, pending] : m_cells) {
        const auto [row, column] = place;
        // Dereferenced without a check: this relies on refuse above ending the placing at the
        // first formula without a value.
        const Operand &result = *worked.at(place).second;
        switch (result.type) {
        case Operand::Type::Blank:
            // A formula that only names a blank cell shows 0, so it is placed as a number in the
            // cell's format and not left empty.
            placeNumber(rows, row, column, 0, pending.format, from1904);
            break;
        case Operand::Type::Number:
            placeNumber(rows, row, column, result.number, pending.format, from1904);
            break;
        case Operand::Type::Boolean:
            rows.set(row, column, booleanText(result.number != 0));
            break;
        default:
            rows.set(row, column, result.text);
            break;
        }
    }
}

} // namespace files
