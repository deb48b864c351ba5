#pragma once

#include <type_traits>
#include <utility>

// What became of a commit. A commit whose answer is lost asks the server at once, by what only its own
// transaction wrote, so that Stored and NotStored are as sure as an answered commit's; only a server that
// cannot be asked within the action's time limit leaves it NotKnown, and then the connection keeps the lost
// commit for the next action to find out. It is read only by saying what each of the three cases does, so
// that no caller can take a commit that nobody knows about for a failed one.
class [[nodiscard]] CommitOutcome
{
public:
    enum class Kind { Stored, NotStored, NotKnown };

    constexpr explicit CommitOutcome(Kind kind) : m_kind(kind) {}

    // Runs one of the three and gives what it gives; the three give the same type, or nothing.
    template <typename IfStored, typename IfNotStored, typename IfNotKnown>
    decltype(auto) match(IfStored &&stored, IfNotStored &&notStored, IfNotKnown &&notKnown) const
    {
        using Result = std::invoke_result_t<IfStored>;
        static_assert(std::is_same_v<Result, std::invoke_result_t<IfNotStored>> &&
                          std::is_same_v<Result, std::invoke_result_t<IfNotKnown>>,
                      "each case gives the same type");
        switch (m_kind) {
        case Kind::Stored:
            return std::forward<IfStored>(stored)();
        case Kind::NotStored:
            return std::forward<IfNotStored>(notStored)();
        case Kind::NotKnown:
            break;
        }
        return std::forward<IfNotKnown>(notKnown)();
    }

private:
    Kind m_kind;
};
