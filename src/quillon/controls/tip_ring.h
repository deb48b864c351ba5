#pragma once

#include <QString>

// The numbered tips of a tips window: a ring in which the last is followed by the first. The tips windows
// share the tip on display and whether one opens at the next start, in reportphset.ini [app_env].
class TipRing
{
public:
    explicit TipRing(int count) : m_count(count) {}

    int count() const { return m_count; }
    int number() const { return m_number; }
    // A number beyond the last gives the first, and one before the first the last.
    int moveTo(int number);
    int next() { return moveTo(m_number + 1); }
    int previous() { return moveTo(m_number - 1); }
    // The tip on display when a tips window closed last; not a whole number counts as 0.
    int moveToStored();
    void store(bool showAtStart) const;

private:
    int m_count;
    int m_number = 0;
};
