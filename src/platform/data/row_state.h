#pragma once

#include <QtGlobal>

#include <functional>

// The three lists that a store's rows can be in, and what has happened to a row since it was read.
enum class Buffer { Primary, Filtered, Deleted };
enum class RowState { Unchanged, Changed, New, NewChanged };

// How far a write has come: each row sent, and then the written rows read back, of how many there are.
enum class WriteStage { Sending, ReadingBack };
using WriteProgress = std::function<void(WriteStage stage, qsizetype done, qsizetype total)>;

constexpr bool isNew(RowState state)
{
    return state == RowState::New || state == RowState::NewChanged;
}

constexpr bool isChanged(RowState state)
{
    return state == RowState::Changed || state == RowState::NewChanged;
}
