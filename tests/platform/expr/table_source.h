/*
 * Supplies a small table held in memory as the source that expression tests evaluate against. The
 * public members let a test change rows, switch on textField() and count reads; whoever edits rows
 * must also raise changes, which revision() reports.
 */
#pragma once

#include "platform/expr/expression.h"

#include <QStringList>

// Four rows to evaluate expressions over: two to a group, three to a page. Row 4 holds nulls.
class TableSource : public ExpressionSource
{
public:
    QStringList names{"name", "qty", "price", "made", "比率"};
    // Row 2 holds the signs that like treats specially, and row 3 an empty text, which is not
    // null.
    QList<ValueList> rows{{"Apple 苹果", 3, *Decimal::parse(u"2.50"), QDate(2024, 2, 29), 0.1},
                          {"50%_off\\", -7, *Decimal::parse(u"0.10"), QDate(2024, 3, 1), 0.2},
                          {"", 10, *Decimal::parse(u"100.00"), QDate(2023, 12, 31), 1e300},
                          {Value(), Value(), Value(), Value(), Value()}};
    quint64 changes = 0;
    bool offersText = false;
    mutable int reads = 0;

    std::optional<int> findField(const QString &name) const override
    {
        // "#2" is index 1. An unknown name or "#x" ends as -1, and so as no field.
        const int index = name.startsWith('#') ? name.mid(1).toInt() - 1 : names.indexOf(name);
        return index >= 0 && index < names.size() ? std::optional(index) : std::nullopt;
    }
    Value field(int handle, int row) const override
    {
        ++reads;
        // value() gives an empty default outside the list, so row 0 yields null.
        return rows.value(row - 1).value(handle);
    }
    std::optional<QStringView> textField(int handle, int row) const override
    {
        // The view points into rows and lasts only while they are unchanged. This way of reading
        // is not counted in reads.
        const QString *text = offersText && row > 0 ? rows[row - 1][handle].getIf<QString>() : nullptr;
        return text ? std::optional<QStringView>(*text) : std::nullopt;
    }
    Value displayValue(int handle, int row) const override { return '<' + field(handle, row).toText() + '>'; }
    Value objectProperty(const QString &object, const QString &property) const override
    {
        return object == "name" && property == "width" ? Value(900) : Value("");
    }
    int rowCount() const override { return rows.size(); }
    int currentRow() const override { return 2; }
    int page(int row) const override { return row > 3 ? 2 : 1; }
    int pageCount() const override { return 2; }
    RowSpan span(Range range, int, int row) const override
    {
        if (range == Range::Group)
            return row > 2 ? RowSpan{3, 4} : RowSpan{1, 2};
        if (range == Range::Page)
            return row > 3 ? RowSpan{4, 4} : RowSpan{1, 3};
        return {1, rowCount()};
    }
    quint64 revision() const override { return changes; }
};
