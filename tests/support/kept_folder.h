#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

// Whether what ends now belongs to a failed test: the one running, or, outside any test, one of the run's.
inline bool testHasFailed()
{
    const testing::UnitTest *unit = testing::UnitTest::GetInstance();
    return unit->current_test_info() ? testing::Test::HasFailure() : unit->failed_test_count() > 0;
}

// A test's temporary folder goes at its end, unless the test failed: then it stays for a look, and is named.
// True when it is kept.
inline bool keepIfFailed(QTemporaryDir &folder, const char *what)
{
    if (!testHasFailed())
        return false;
    folder.setAutoRemove(false);
    std::cerr << what << " is kept in " << folder.path().toStdString() << '\n';
    return true;
}
