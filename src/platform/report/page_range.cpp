/*
 * Turns a typed list of pages into spans and tests pages against them; a blank text leaves no
 * spans, which contains() takes as every page.
 */
#include "platform/report/page_range.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

std::optional<PageRange> PageRange::parse(const QString &text, QString *error)
{
    // Nine digits at most keep toInt() from overflowing.
    static const QRegularExpression spanPattern(R"(^ *([0-9]{1,9}) *(?:- *([0-9]{1,9}) *)?\z)");
    PageRange range;
    if (text.trimmed().isEmpty())
        return range;
    for (const QString &part : text.split(',')) {
        const QRegularExpressionMatch match = spanPattern.match(part);
        // A part that does not match captures nothing and gives 0, so the check below refuses it
        // together with page 0 and reversed spans such as "5-3".
        const int first = match.captured(1).toInt();
        const int last = match.capturedLength(2) > 0 ? match.captured(2).toInt() : first;
        if (first < 1 || last < first) {
            if (error)
                *error = QString("页码范围“%1”无效").arg(text);
            return std::nullopt;
        }
        range.m_spans.emplace_back(first, last);
    }
    return range;
}

bool PageRange::contains(int page) const
{
    return m_spans.empty() || std::ranges::any_of(m_spans, [page](const auto &span) {
               return span.first <= page && page <= span.second;
           });
}
