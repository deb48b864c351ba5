#pragma once

#include "quillon/util/database_functions.h"
#include "quillon/util/disk_functions.h"
#include "quillon/util/file_functions.h"
#include "quillon/util/pinyin.h"
#include "quillon/util/string_functions.h"
#include "quillon/util/system_functions.h"
#include "quillon/util/window_functions.h"

// The shared utility object. It has no state, and only gathers the functions of its topics.
struct n_public_function : DatabaseFunctions,
                           DiskFunctions,
                           FileFunctions,
                           PinyinFunctions,
                           StringFunctions,
                           SystemFunctions,
                           WindowFunctions {
};

inline constexpr n_public_function gnu_pubfunc;
