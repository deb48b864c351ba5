/*
 * Pins down the expression language by tables of texts and the results they must give over the
 * four rows of TableSource. Most tests pass through check(), which has outcome() compile and
 * evaluate a text and turn the ending into a string to compare. Tests that need more than a
 * result, such as the fault text, the number of field reads or the sort keys, call the compiler
 * themselves.
 */
#include "platform/expr/expression.h"

#include "platform/core/clock.h"
#include "support/printers.h"
#include "table_source.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// One text, the row it is evaluated at, and the string expected of it, which may also be "null"
// or, where check() is used, "error at 5".
struct Case {
    QString text;
    QString expected;
    int row = 1;
};

// A value, a null and a refused text all end as a string, so one table can hold all three. A text
// value "null" would look the same as a null.
QString outcome(const QString &text, const ExpressionSource &source, int row, const Bindings &bindings = {})
{
    Expression::Error error;
    const auto expression = Expression::compile(text, source, bindings, &error);
    if (!expression)
        return QString("error at %1").arg(error.position);
    return expression->evaluate(source, row).maybeText().value_or("null");
}

void check(const QList<Case> &cases, const Bindings &bindings = {})
{
    TableSource source;
    // A source may offer a column's text through textField() or leave it to field(). Both ways
    // must give the same results, so the whole table runs once with each.
    for (const bool offersText : {false, true}) {
        source.offersText = offersText;
        for (const Case &c : cases)
            EXPECT_EQ(outcome(c.text, source, c.row, bindings), c.expected) << qPrintable(c.text.left(200));
    }
}

TEST(Expressions, CalculateExactly)
{
    // Integers that outgrow 64 bits go on as decimals, while division by zero and overflow beyond
    // the decimals give null. + works from left to right and joins once a side is text: 1 + 2 is
    // 3, then "3x", "3x1", "3x12". The table compares names exactly, so QTY finds its column only
    // if the compiler folds the case first.
    check({{"1 + 2 * 3 - -4", "11"},
           {"10 - qty - 2", "5"},
           {"(1 + 2) * QTY", "9"},
           {"#2 * price", "7.50"},
           {"7 / 2", "3.5"},
           {"比率 + .2 = 0.3", "1"},
           {"9223372036854775807 + 1", "9223372036854775808"},
           {"(-9223372036854775807 - 1) / -1", "9223372036854775808"},
           {"qty / 0", "null"},
           {"mod(qty, 0)", "null"},
           {"isnull(999999999999999999999999999999 * 999999999999999999999999999999)", "1"},
           {"qty + 1", "null", 4},
           {"qty", "null", 0},
           {"name * 2", "null"},
           {"'第 ' + page() + ' 页 共 ' + pageCount() + \" 页\"", "第 2 页 共 2 页", 4},
           {"1 + 2 + 'x' + 1 + 2", "3x12"},
           {"'it''s ' + \"a 'b'\"", "it's a 'b'"}});
}

TEST(Expressions, ConditionsAreThreeValued)
{
    // Row 4 makes qty null, so a comparison with it is neither true nor false. "or true" and "and
    // false" still settle the result, other combinations stay null, and if() takes its else
    // branch. "qty not in (1, null)" is null as 3 might equal the unknown item. "1 = 1 or 1 = 1
    // and 1 = 2" is 1 only because and binds tighter than or.
    check({{"qty = 3.0 and price <> 2 and qty <= 3 and qty >= 3", "1"},
           {"1 = 1 or 1 = 1 and 1 = 2", "1"},
           {"not qty = 4", "1"},
           {"qty = qty", "null", 4},
           {"not name = 'a'", "null", 4},
           {"qty > 0 or true", "1", 4},
           {"qty > 0 or false", "null", 4},
           {"qty > 0 and false", "0", 4},
           {"qty > 0 and true", "null", 4},
           {"name = 'apple 苹果'", "0"},
           {"name < 'B' and name > 'A'", "1"},
           {"name = ''", "1", 3},
           {"qty = '3' and '10' > qty", "1"},
           {"qty > 'abc'", "null"},
           {"qty > ''", "null"},
           {"made = '2024-02-29' and made < '2024-02-29 08:00:00'", "1"},
           {"made > 5", "null"},
           {"qty in (1, 2, 1 + 2)", "1"},
           {"qty not in (1, 2)", "1"},
           {"qty not in (1, null)", "null"},
           {"qty between 3 and 4 and qty not between -1 and 2", "1"},
           {"if(qty > 0, 'a', 'b')", "b", 4},
           {"case(qty when 1, 3 then 'a' else 'z')", "a"},
           {"case(qty when 3 then 'a' when -9 to -1 then 'b')", "b", 2},
           {"case(qty when is < 0 then 'a' when is>9 then 'c' else 'z')", "c", 3},
           {"case(qty when 3 then 'a')", "null", 4}});
}

TEST(Expressions, Like)
{
    // 'A%p_e%__' needs a second try: with % empty, p_ takes "pp" and e fails on "l"; with % as "p"
    // the rest fits. The last case has 200 wildcards and no match, which would not finish in
    // reasonable time if each % were retried for every choice of those before it.
    check({{"name like '%苹%' and name like 'App%' and name like '%果' and name like 'Apple 苹果'", "1"},
           {"name like 'app%' or name like 'pple%' or name like '%苹' or name like 'Apple'", "0"},
           {"name like 'A%p_e%__'", "1"},
           {"name like 'A%l_'", "0"},
           {"name like '%' and name like '%%' and name like '' and name not like '_'", "1", 3},
           {"name like '%'", "null", 4},
           {"'𠮷' like '_'", "1"},
           {"qty like '1%'", "1", 3},
           {"'Apple 苹果汁' like name + '_'", "1"},
           {"'" + QString(2000, 'a') + "' like '" + QString("%a").repeated(200) + "b'", "0"}});
}

TEST(Expressions, BoundTextIsTakenLiterally)
{
    // Signs in a bound value are ordinary characters: "_" matches nothing in row 1 though a bare _
    // pattern character would, and the quotes in :quote cannot end the text. gettext() reads the
    // binding named "text", and :START finds "start".
    check({{"name like :part", "1", 2},
           {"name like :wild", "0", 1},
           {"name like :START", "1", 2},
           {"name = :quote", "0"},
           {"long(gettext()) > qty", "1"},
           {"name = :missing", "error at 8"}},
          {{"part", containing("%_off\\")},
           {"wild", containing("_")},
           {"start", startingWith("50%")},
           {"quote", "' or ''='"},
           {"text", "12"}});
}

TEST(Expressions, Functions)
{
    wallclock::freeze(QDateTime({2025, 7, 4}, {9, 8, 7}));
    // The frozen clock is shared by the whole process, so it is released however this test ends,
    // or later tests would see 2025.
    const auto thaw = qScopeGuard([] { wallclock::freeze(std::nullopt); });
    Expression::registerFunction("Test_Pair", 2,
                                 [](const ValueList &a) { return a[0].toText() + a[1].toText(); });
    // The long case() works out as 900 / 1 / 100 / (6 / 2) * 2.78 = 8.34, cut to 8. name.tag is
    // empty, so long() gives 0 and the first limit is 10; 8 is neither above 10 nor below 7, which
    // leaves else and -8. lena() counts a Chinese character as two, hence 10 against 8. int()
    // rounds down where long() cuts off, and mod(-7, 4) keeps the sign of -7.
    check({{"lower(left(name, 2)) + upper(mid(name, 3, 2)) + right(name, 1) + trim(' x ')", "apPL果x"},
           {"left(name, -1) + right(name, -1) + mid(name, 0) + mid(name, 99) + mid(name, 2, -1)", ""},
           {"len(name) + '/' + lena(name) + '/' + pos(name, 'l')", "8/10/4"},
           {"len(name)", "null", 4},
           {"long('12.9') + '/' + long('x') + '/' + long(-2.5) + '/' + int(-2.5)", "12/0/-2/-3"},
           {"round(2.345, 2) + '/' + round(-2.5, 0) + '/' + abs(qty) + '/' + mod(qty, 4)", "2.35/-3/7/-3", 2},
           {"if(mod(getrow(),2) = 1, rgb(255,255,255),rgb(255,255,245))", "16121855", 2},
           {"getrow() = currentrow() and rowcount() = 4", "1", 2},
           {"bitmap ('pict\\' + string(getrow() + 1, '00') + '.gif')", "pict\\02.gif"},
           {"string(today(), 'yy/m/d') + ' ' + hour(now()) + minute(now()) + second(now())", "25/7/4 987"},
           {"year(made) + month(made) + day(date('2020-01-10'))", "2036"},
           {"LookUpDisplay(#2)", "<3>"},
           {"case(int(long(describe(\"Name.Width\"))/1/100/(lena('abcdef')/2)*2.78) when is>if(long(describe("
            "'name.tag'))>0, 1, 10) then 10*(-1)  when is<7  then 7*(-1) else (-1)*8)",
            "-8"},
           {"test_pair(qty, name)", "", 4}});
}

TEST(Expressions, Aggregates)
{
    // Nulls are skipped, not counted as zero: avg(qty) is (3 - 7 + 10) / 3 = 2. Page 2 holds only
    // row 4, so its sum is 0 but its average null. In the nested case 3 and 10 exceed the average
    // 2, and the null row takes the 0.
    check({{"sum(qty * price for all)", "1006.80", 0},
           {"count(qty) + '/' + min(qty) + '/' + max(made) + '/' + avg(qty)", "3/-7/2024-03-01/2"},
           {"sum(qty for group 1)", "-4", 2},
           {"sum(比率 for group 1)", "0.3"},
           {"sum(qty for page)", "0", 4},
           {"avg(qty for page)", "null", 4},
           {"max(len(lookupdisplay(name)))", "10", 0},
           {"sum(if(qty > avg(qty), 1, 0))", "2"},
           {"sum(name)", "null"}});
}

TEST(Expressions, AggregatesAreKeptUntilTheRowsChange)
{
    TableSource source;
    const auto total = Expression::compile("sum(qty for group 1)", source);
    // The rows alternate between the two groups, so both sums must be kept at once. Four reads are
    // one for each row; keeping only the latest sum would read more.
    for (const int row : {1, 3, 2, 4, 1})
        EXPECT_EQ(total->evaluate(source, row), Value(row > 2 ? 10 : -4));
    EXPECT_EQ(source.reads, 4);

    source.rows[0][1] = 8;
    // Changing the rows directly does not tell the expression anything; the new revision is what
    // makes it read again, giving 8 - 7 = 1.
    ++source.changes;
    EXPECT_EQ(total->evaluate(source, 1), Value(1));

    TableSource other;
    // With equal revisions, only the identity of the source can tell these rows from the others.
    // Its own sum is -4, not the kept 1.
    other.changes = source.changes;
    EXPECT_EQ(total->evaluate(other, 1), Value(-4));
}

TEST(Expressions, MistakesHaveAPosition)
{
    // A text that stops too early fails one past its end: "qty +" has five characters and gives 6.
    // Wrong arguments are reported at the function's name. In 'O'Brien' the last quote opens a
    // text that never closes, so the position is 16 and not that of Brien.
    check({{"", "error at 1"},
           {"qty +", "error at 6"},
           {"qty 3", "error at 5"},
           {"(qty", "error at 5"},
           {"name = 'O'Brien'", "error at 16"},
           {"1 + nothing", "error at 5"},
           {"#9", "error at 1"},
           {"1 + nothing(2)", "error at 5"},
           {"left(name)", "error at 1"},
           {"lookupdisplay(qty + 1)", "error at 1"},
           {"qty ? 1", "error at 5"},
           {"1.2.3", "error at 1"},
           {"qty not 3", "error at 9"},
           {"sum(qty for group 0)", "error at 19"},
           {"case(qty else 1)", "error at 10"}});

    const TableSource source;
    // located() counts characters as a reader sees them: the emoji takes two UTF-16 units but
    // counts once, which puts "nothing" at 7. A long remainder is cut short.
    const std::pair<QString, QString> shownToTheUser[] = {
        {"qty +  ", "缺少数值、文字或列名（在末尾）"},
        {"'😀' + nothing", "没有列 nothing（在第 7 个字符：“nothing”）"},
        {"qty 3 + 4 + 5 + 6", "表达式后有多余的内容（在第 5 个字符：“3 + 4 + 5 …”）"},
        // Quoted, such a character would seem to be the text after it.
        {"'😀' + qty\u200b * 2", "看不见的字符（第 10 个字符，U+200B）"},
        {"qty\u3164 + 1", "看不见的字符（第 4 个字符，U+3164）"},
    };
    for (const auto &[text, shown] : shownToTheUser) {
        Expression::Error error;
        EXPECT_FALSE(Expression::compile(text, source, {}, &error));
        EXPECT_EQ(error.located(text), shown);
    }
}

// Null from an operation whose operands have values says why; null from null operands says nothing.
TEST(Expressions, AFaultThatGivesNullIsNamed)
{
    const TableSource source;
    const Case cases[] = {
        {"qty * price / (qty - qty)", "除数为零"},
        {"mod(qty, 0) + 1", "除数为零"},
        {"999999999999999999999999999999 * 999999999999999999999999999999 * qty", "数值太大"},
        {"made * 2", "有不是数字的值"},
        {"qty / price / 0", "", 4},
        {"if(qty > 0, null, 1)", ""},
    };
    for (const Case &c : cases) {
        // Starts with something in it, so that a case without a fault shows evaluate() clearing
        // the string.
        QString fault = "stale";
        const auto expression = Expression::compile(c.text, source);
        ASSERT_TRUE(expression) << qPrintable(c.text);
        EXPECT_TRUE(expression->evaluate(source, c.row, fault).isNull()) << qPrintable(c.text);
        EXPECT_EQ(fault, c.expected) << qPrintable(c.text);
    }
}

TEST(Expressions, LongChainsWorkAndDeepNestingIsRefused)
{
    // Chains of this length must not use up the stack, neither when compiled nor when evaluated.
    // Nesting has a limit instead: 90 parentheses pass, while 50,000 openings of any kind below
    // must come back as an error and not a crash.
    constexpr int many = 50'000;
    check({{QString("qty = 0 or ").repeated(many) + "qty = 3", "1"},
           {QString("qty + ").repeated(many) + "0", QString::number(3 * many)},
           {QString("(").repeated(90) + "qty" + QString(")").repeated(90), "3"}});
    const TableSource source;
    for (const char *opening : {"(", "not ", "-", "+", "abs(", "sum(", "case(", "1 in (", "case(1 when "})
        EXPECT_TRUE(outcome(QString(opening).repeated(many) + "1", source, 1).startsWith("error")) << opening;
}

TEST(Expressions, AFieldThatRefersToItselfIsNull)
{
    // Whatever column or row is asked for, field() evaluates the formula again, so qty leads back
    // into the evaluation in progress. That inner one has to be null: then qty + qty is null and
    // the outer one gives 'stopped'. Text from inside would be joined by + and lead on to
    // sum(qty).
    struct Circular : TableSource {
        Expression formula;
        Value field(int, int row) const override { return formula.evaluate(*this, row); }
    } source;
    source.formula = *Expression::compile("if(isnull(qty + qty), 'stopped', sum(qty))", source);
    EXPECT_EQ(source.field(1, 1), Value("stopped"));
}

TEST(Expressions, SortTexts)
{
    const TableSource source;
    // The comma inside left(name, 1) does not end a key, and a key without a direction ascends.
    const auto keys = compileSort("name A,#2 d, LookUpDisplay(#3)  desc  ,left(name, 1) asc, made", source);
    ASSERT_TRUE(keys);
    QList<std::pair<int, bool>> found;
    // Only a plain column has a bareField(), counted from 0, so #2 gives 1; -1 marks keys that
    // must be computed.
    for (const SortKey &key : *keys)
        found.append({key.expression.bareField().value_or(-1), key.descending});
    EXPECT_EQ(found,
              (QList<std::pair<int, bool>>{{0, false}, {1, true}, {-1, true}, {-1, false}, {3, false}}));

    // Blank text is a valid sort with no keys, unlike an empty expression, which is an error.
    EXPECT_TRUE(compileSort("  ", source)->isEmpty());
    Expression::Error error;
    EXPECT_FALSE(compileSort("name A, qty up", source, &error));
    EXPECT_EQ(error.position, 13);
}

} // namespace
