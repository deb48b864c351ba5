/*
 * Turns a commit's outcome into a plain value that tests can compare, and prints that value in
 * words.
 */
#pragma once

#include "platform/db/commit_outcome.h"

#include <ostream>

// What a test asserts of a commit.
inline CommitOutcome::Kind kindOf(const CommitOutcome &outcome)
{
    using Kind = CommitOutcome::Kind;
    // The functions stand in the order that match() takes them: stored, not stored, not known.
    return outcome.match([] { return Kind::Stored; }, [] { return Kind::NotStored; },
                         [] { return Kind::NotKnown; });
}

inline bool isStored(const CommitOutcome &outcome)
{
    return kindOf(outcome) == CommitOutcome::Kind::Stored;
}

inline std::ostream &operator<<(std::ostream &out, CommitOutcome::Kind kind)
{
    using Kind = CommitOutcome::Kind;
    return out << (kind == Kind::Stored ? "stored" : kind == Kind::NotStored ? "not stored" : "not known");
}
