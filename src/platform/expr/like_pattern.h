#pragma once

#include "platform/expr/expression.h"

#include <vector>

namespace expr {

// The right side of a "like", prepared once. Matching takes at most text length x pattern length steps.
class LikePattern
{
public:
    explicit LikePattern(QStringView pattern);

    bool matches(QStringView text) const;
    std::optional<TextSearch> asSearch(int handle) const;

private:
    enum class Shape { Exact, Prefix, Suffix, Contains, General };

    bool matchesGeneral(QStringView text) const;

    std::vector<int> m_steps; // code units, and negative marks for the wildcards
    QString m_literal;        // the code units alone
    Shape m_shape = Shape::General;
};

} // namespace expr
