#pragma once

#include "platform/core/value.h"

#include <QHash>

#include <string>
#include <string_view>
#include <vector>

// Where a row's cells lie in every column. It stays the same however the rows are ordered.
using Slot = quint32;
using SlotList = std::vector<Slot>;

// The cells of one column at nine bytes each. Texts lie side by side as UTF-8, which is how the database
// sends them and lets a search run over them without making strings.
class CellColumn
{
public:
    void appendNull() { append(Null, 0); }
    void appendDateTime(QDate date, QTime time);
    void appendText(std::string_view utf8) { append(Text, storeText(utf8)); }
    void append(const Value &value);
    void squeeze();

    Value value(Slot slot) const;
    bool isNull(Slot slot) const { return m_kinds[slot] == Null; }
    void set(Slot slot, const Value &value);
    void copy(Slot from, Slot to);
    // Nothing unless the cell holds a text. Valid until the column changes.
    std::optional<std::string_view> utf8(Slot slot) const
    {
        return m_kinds[slot] == Text ? std::optional(textAt(m_payloads[slot])) : std::nullopt;
    }
    // Orders as the cell does, but is a number for a date-time, which is slow to make and to compare.
    Value orderValue(Slot slot) const;

private:
    // A decimal's kind is Scaled plus its scale.
    enum Kind : quint8 { Null, Integer, Double, Text, Date, Time, DateTime, Boxed, Scaled };
    struct Packed {
        quint8 kind;
        qint64 payload;
    };

    void append(quint8 kind, qint64 payload)
    {
        m_kinds.push_back(kind);
        m_payloads.push_back(payload);
    }
    std::string_view textAt(qint64 payload) const
    {
        return {m_text.data() + (quint64(payload) >> 32), quint32(payload)};
    }
    Packed pack(Slot slot, const Value &value);
    qint64 storeText(std::string_view utf8);
    qint64 storeText(QStringView text);
    qint64 placedText(size_t offset);
    void collectGarbage();

    std::vector<quint8> m_kinds;
    std::vector<qint64> m_payloads; // of a text: its offset in the upper half, its length in the lower
    std::string m_text;
    size_t m_garbage = 0;       // bytes of m_text that no cell refers to
    QHash<Slot, Value> m_boxed; // what does not fit a payload
};
