#pragma once

#include "platform/core/value.h"

#include <string>
#include <string_view>
#include <vector>

// The values for the marks of a statement, in order. A text may be given as the UTF-8 that it is held in,
// so that a write of many rows makes no string of each text only to encode it again.
class Parameters
{
public:
    struct Utf8 {
        qsizetype at; // the mark
        size_t offset;
        size_t length;
    };

    Parameters() = default;
    Parameters(ValueList values) : m_values(std::move(values)) {}
    Parameters(std::initializer_list<Value> values) : m_values(values) {}

    void reserve(qsizetype count)
    {
        m_values.reserve(count);
        m_texts.reserve(size_t(count));
    }
    void append(Value value) { m_values.append(std::move(value)); }
    void appendText(std::string_view utf8)
    {
        m_texts.push_back({m_values.size(), m_utf8.size(), utf8.size()});
        m_utf8.append(utf8);
        m_values.append(Value());
    }

    qsizetype size() const { return m_values.size(); }
    // A text given as UTF-8 stands here as a null.
    const ValueList &values() const { return m_values; }
    // Those texts, in the order of their marks.
    const std::vector<Utf8> &texts() const { return m_texts; }
    std::string_view utf8(const Utf8 &text) const
    {
        return std::string_view(m_utf8).substr(text.offset, text.length);
    }

private:
    ValueList m_values;
    std::vector<Utf8> m_texts;
    std::string m_utf8;
};
