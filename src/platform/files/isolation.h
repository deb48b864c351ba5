#pragma once

#include "platform/files/table.h"

#include <functional>

namespace files {

// Runs a reader in a child process with limited memory and time. The parsers of other libraries believe
// what a file declares; this way the worst that a hostile file causes is a FileError. While it waits for
// the child's answer, and takes it in, this thread does what waiting::meanwhile() has it do.
Rows readIsolated(const std::function<Rows()> &reader);

} // namespace files
