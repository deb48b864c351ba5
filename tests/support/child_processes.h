#pragma once

// Whether this process has a child process, running or ended, that it has not yet waited for: such as the
// one that reads a workbook.
bool hasChildProcess();
