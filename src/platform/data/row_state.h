#pragma once

// The three lists that a store's rows can be in, and what has happened to a row since it was read.
enum class Buffer { Primary, Filtered, Deleted };
enum class RowState { Unchanged, Changed, New, NewChanged };

constexpr bool isNew(RowState state)
{
    return state == RowState::New || state == RowState::NewChanged;
}

constexpr bool isChanged(RowState state)
{
    return state == RowState::Changed || state == RowState::NewChanged;
}
