#pragma once

// What a read of rows gave: a number of rows, or a failure that the store has told already. It neither
// compares with numbers nor turns into one, so that no caller can take a failed read for one that found
// no rows: it asks which of the two it has.
class Retrieved
{
public:
    static constexpr Retrieved failure() { return Retrieved(); }
    constexpr explicit Retrieved(int rows) : m_rows(rows < 0 ? 0 : rows), m_failed(rows < 0) {}

    constexpr bool failed() const { return m_failed; }
    constexpr bool none() const { return !m_failed && m_rows == 0; } // read, and no rows
    constexpr bool any() const { return !m_failed && m_rows > 0; }   // read, with rows
    // How many rows were read; 0 after a failure, which is to be asked first where it matters.
    constexpr int count() const { return m_rows; }
    // The count, or -1 on failure, for a result that travels as a number (a script's event).
    constexpr int countOrFailure() const { return m_failed ? -1 : m_rows; }

private:
    constexpr Retrieved() : m_rows(0), m_failed(true) {}

    int m_rows;
    bool m_failed;
};
