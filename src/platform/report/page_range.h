#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The pages that a text such as "1,3,5 - 12" names. A blank text names all.
class PageRange
{
public:
    // Nothing for any other text, with the reason for the user in `error`.
    static std::optional<PageRange> parse(const QString &text, QString *error = nullptr);

    bool contains(int page) const;

private:
    std::vector<std::pair<int, int>> m_spans;
};
