#pragma once

#include "platform/core/value.h"

#include <QHash>

#include <functional>
#include <memory>

// Values bound to the ":name" marks of an expression. Outside text enters an expression only this way.
using Bindings = QHash<QString, Value>;

// Like patterns that take the text literally. In a pattern a backslash takes the next character literally.
QString containing(const QString &text);
QString startingWith(const QString &text);

struct SortKey;

// "field like pattern", where the pattern is one literal with at most a % on either side.
struct TextSearch {
    int handle = 0;
    QString literal;
    bool openStart = false;
    bool openEnd = false;
};

// What an expression is evaluated over. Rows count from 1; row 0 has only null fields.
class ExpressionSource
{
public:
    enum class Range { All, Group, Page };
    struct RowSpan {
        int first = 1;
        int last = 0;
    };

    virtual ~ExpressionSource() = default;

    // At compile time: a handle of the source's choice for a column, "#n", computed field or retrieval
    // argument. The name is in lower case.
    virtual std::optional<int> findField(const QString &name) const = 0;
    virtual Value field(int handle, int row) const = 0;
    // A short cut for filters: a text field without a copy, valid until the next call on this source.
    // Giving nothing is always right: field() is asked then.
    virtual std::optional<QStringView> textField(int /*handle*/, int /*row*/) const { return std::nullopt; }
    virtual Value displayValue(int handle, int row) const { return field(handle, row); }
    virtual Value objectProperty(const QString & /*object*/, const QString & /*property*/) const
    {
        return {};
    }

    virtual int rowCount() const = 0;
    virtual int currentRow() const { return 0; }
    // At compile time: where the rows are worked out before they are laid out on pages, an aggregate over a
    // page, page() and pagecount() would mean another thing on paper, and are refused with this reason.
    virtual QString whyNoPages() const { return {}; }
    virtual int page(int /*row*/) const { return 1; }
    virtual int pageCount() const { return 1; }
    // The rows that an aggregate at `row` covers; `group` counts from 1.
    virtual RowSpan span(Range, int /*group*/, int /*row*/) const { return {1, rowCount()}; }
    // Changes whenever a field or a span may have changed. Aggregates are remembered until it does.
    virtual quint64 revision() const = 0;
};

// A compiled filter, search, sort key, computed field or per-row property. Cheap to copy. The language
// is described in docs/expressions.md.
class Expression
{
public:
    struct Error {
        QString message;
        int position = 0; // counts from 1, in UTF-16 units of the text

        // The message and where the text went wrong, for the user: "缺少 )（在第 9 个字符：“* 2”）", or
        // "（在末尾）" when the text ended too soon. At a character that shows nothing the message names it
        // with its place: "看不见的字符（第 9 个字符，U+200B）".
        QString located(const QString &text) const;
    };

    static std::optional<Expression> compile(const QString &text, const ExpressionSource &source,
                                             const Bindings &bindings = {}, Error *error = nullptr);

    // Never throws: division by zero, overflow and operands of the wrong type give null. A condition
    // gives 1, 0 or null. The source must give the same handles as the one compiled against.
    Value evaluate(const ExpressionSource &source, int row) const;
    // The same, and why an operation gave null although its operands had values ("除数为零"); `fault`
    // stays empty where every null came from a null operand or was written so.
    Value evaluate(const ExpressionSource &source, int row, QString &fault) const;
    bool matches(const ExpressionSource &source, int row) const;
    // The handle, when the expression is one bare field.
    std::optional<int> bareField() const;
    // Not empty when the expression is just these, joined by "or", so that a source can scan for them.
    QList<TextSearch> textSearches() const;

    // Adds a function of the application to the language.
    static void registerFunction(const QString &name, int argumentCount,
                                 std::function<Value(const ValueList &)> function);

    struct Node;

private:
    friend std::optional<QList<SortKey>> compileSort(const QString &, const ExpressionSource &, Error *);

    std::shared_ptr<const Node> m_root;
};

// One key of a sort text such as "kh_mc A, amount desc".
struct SortKey {
    Expression expression;
    bool descending = false;
};
std::optional<QList<SortKey>> compileSort(const QString &text, const ExpressionSource &source,
                                          Expression::Error *error = nullptr);
