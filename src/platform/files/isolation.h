#pragma once

#include "platform/files/table.h"

#include <functional>

namespace files {

// Runs a reader in a child process with limited memory and time. The parsers of other libraries believe
// what a file declares; this way the worst that a hostile file causes is a FileError.
Rows readIsolated(const std::function<Rows()> &reader);

} // namespace files
