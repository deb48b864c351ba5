#pragma once

#include "platform/core/value.h"

namespace dataview {

// A mask helps with typing without fixing the caret to slots: it refuses characters that cannot belong,
// supplies separators, and reads loosely typed dates ("2024-3-5", "20240305", "3.5").
class EditMask
{
public:
    enum class Kind { None, Number, Moment, Text };

    // What a typed character does: `text` is inserted in place of `replaces` characters after the caret.
    struct Insertion {
        QString text;
        int replaces = 0;
    };

    EditMask() = default;
    // In a text mask # is a digit, ! and ^ a character in upper and lower case, a a letter or digit,
    // x anything; all else is literal.
    EditMask(const QString &mask, Value::Type type);

    Kind kind() const { return m_kind; }
    // Nothing for a character that is refused.
    std::optional<Insertion> type(const QString &before, QChar character, const QString &after) const;
    QString show(const Value &value) const;
    // The value of a text in the column's type; nothing when it is no such thing.
    std::optional<Value> read(const QString &text) const;

private:
    std::optional<Insertion> typeMoment(const QString &before, QChar character, const QString &after) const;
    std::optional<Insertion> typeText(qsizetype position, QChar character) const;
    std::optional<Value> readNumber(const QString &text) const;
    std::optional<Value> readMoment(const QString &text) const;
    std::optional<Value> readText(const QString &text) const;

    QString m_mask;
    Value::Type m_type = Value::Type::Text;
    Kind m_kind = Kind::None;
};

} // namespace dataview
