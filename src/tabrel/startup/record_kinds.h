#pragma once

// The kind of record that each table of an account set holds, as a clerk calls it, for telling which
// records another session holds while a save waits on it.
namespace record_kinds {

void install();

} // namespace record_kinds
