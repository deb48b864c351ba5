/*
 * Matches text against a "like" pattern in which % stands for any run and _ for one character. The
 * constructor turns the pattern into steps and recognizes those that are plain text with an
 * optional % at either end. These are matched with ordinary string tests and can be handed out as
 * a search; the others are walked step by step.
 */
#include "platform/expr/like_pattern.h"

#include <algorithm>

namespace expr {
namespace {

// The marks are negative so that they cannot equal a code unit, which lies between 0 and 65535.
constexpr int anyRun = -1;
constexpr int anyCharacter = -2;

// Treats a surrogate pair as one character, so that _ takes both halves.
qsizetype nextCharacter(QStringView text, qsizetype at)
{
    const bool isPair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    return at + (isPair ? 2 : 1);
}

} // namespace

LikePattern::LikePattern(QStringView pattern)
{
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == u'%') {
            if (m_steps.empty() || m_steps.back() != anyRun)
                m_steps.push_back(anyRun);
        } else if (pattern[at] == u'_') {
            m_steps.push_back(anyCharacter);
        } else {
            // A backslash makes the next character literal, so 50\% matches the text 50%. At the
            // very end it stands for itself.
            if (pattern[at] == u'\\' && at + 1 < pattern.size())
                ++at;
            m_steps.push_back(pattern[at].unicode());
            m_literal += pattern[at];
        }
    }

    const bool openStart = !m_steps.empty() && m_steps.front() == anyRun;
    // A lone % counts as an open start only; counting it at both ends would spoil the sum below.
    const bool openEnd = m_steps.size() > 1 && m_steps.back() == anyRun;
    // Any surplus step is a _ or an inner %, which needs the general walk. "%ab%" has 4 steps, 2
    // literal and 2 open ends, so it is Contains; "a%b" has 3 against 2 and stays General.
    if (std::ssize(m_steps) != m_literal.size() + openStart + openEnd)
        return;
    if (openStart)
        m_shape = openEnd ? Shape::Contains : Shape::Suffix;
    else
        m_shape = openEnd ? Shape::Prefix : Shape::Exact;
}

bool LikePattern::matches(QStringView text) const
{
    switch (m_shape) {
    case Shape::Exact:
        return text == m_literal;
    case Shape::Prefix:
        return text.startsWith(m_literal);
    case Shape::Suffix:
        // A lone % is a Suffix with no literal and matches any text.
        return m_literal.isEmpty() || text.endsWith(m_literal);
    case Shape::Contains:
        return text.contains(m_literal);
    case Shape::General:
        break;
    }
    return matchesGeneral(text);
}

std::optional<TextSearch> LikePattern::asSearch(int handle) const
{
    if (m_shape == Shape::General)
        return std::nullopt;
    return TextSearch{handle, m_literal, m_shape == Shape::Suffix || m_shape == Shape::Contains,
                      m_shape == Shape::Prefix || m_shape == Shape::Contains};
}

// After a mismatch only the latest % needs to take more: whatever an earlier one could take, it can too.
bool LikePattern::matchesGeneral(QStringView text) const
{
    const auto end = m_steps.end();
    auto step = m_steps.begin();
    auto lastRun = end;
    qsizetype runEnd = 0;
    for (qsizetype at = 0; at < text.size();) {
        if (step != end && *step == anyRun) {
            lastRun = step++;
            runEnd = at;
        } else if (step != end && (*step == anyCharacter || *step == text[at].unicode())) {
            at = *step++ == anyCharacter ? nextCharacter(text, at) : at + 1;
        } else if (lastRun != end) {
            // For "a%bc" on "abbc", the run starts out empty, b matches and c meets the second b.
            // The run then takes the first b, and bc matches the rest.
            step = lastRun + 1;
            at = runEnd = nextCharacter(text, runEnd);
        } else {
            return false;
        }
    }
    // The text is used up, so just a % may remain, as it can match nothing.
    return std::all_of(step, end, [](int rest) { return rest == anyRun; });
}

} // namespace expr
