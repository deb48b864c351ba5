#pragma once

#include "platform/core/decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <concepts>
#include <variant>

// One cell, argument or result. A QString always makes a text, even a null QString; only the default
// constructor, an empty optional and an invalid date or time make null.
class Value
{
public:
    enum class Type { Null, Integer, Decimal, Double, Text, Date, Time, DateTime, Bytes };

    Value() = default;
    template <std::integral T>
    Value(T number) : m_data(static_cast<qint64>(number))
    {}
    Value(const Decimal &number) : m_data(number) {}
    Value(double number) : m_data(number) {}
    Value(QString text) : m_data(std::move(text)) {}
    Value(const char *utf8) : m_data(QString::fromUtf8(utf8)) {}
    Value(QDate date);
    Value(QTime time);
    Value(const QDateTime &moment);
    Value(QByteArray bytes) : m_data(std::move(bytes)) {}
    template <class T>
    Value(const std::optional<T> &maybe) : Value(maybe ? Value(*maybe) : Value())
    {}

    Type type() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() >= Type::Integer && type() <= Type::Double; }
    bool isText() const { return type() == Type::Text; }
    template <class T>
    const T *getIf() const
    {
        return std::get_if<T>(&m_data);
    }

    // Lenient readers: null, and what cannot be converted, give "", 0 or an invalid date. Bytes that are no
    // text read with replacement characters, to be shown; convertedTo() reads them strictly.
    QString toText() const;   // dates as yyyy-mm-dd, times as hh:mm:ss
    qint64 toInteger() const; // cut toward zero
    int toInt() const;        // the same, clamped to 32 bits
    Decimal toDecimal() const;
    double toDouble() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;

    // For where null changes the outcome.
    std::optional<QString> maybeText() const;
    std::optional<qint64> maybeInteger() const;

    // Strict conversion: nothing when the value is no such thing ("abc" as a number, "2024-02-30" as a
    // date, 1.5 as an integer, bytes that are no text as text). Null, and blank text as any type but text,
    // give null.
    std::optional<Value> convertedTo(Type wanted) const;

    // Numbers are equal by value whatever their types, and null equals null.
    friend bool operator==(const Value &a, const Value &b);
    // Null first, numbers by value, texts by code unit, a date as its midnight; unrelated types unordered.
    friend std::partial_ordering operator<=>(const Value &a, const Value &b);

private:
    std::variant<std::monostate, qint64, Decimal, double, QString, QDate, QTime, QDateTime, QByteArray>
        m_data;
};

using ValueList = QList<Value>;
