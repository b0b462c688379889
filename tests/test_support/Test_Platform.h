// What the tests need to know about the system they run on.
#pragma once

#include <gtest/gtest.h>

namespace Test_Platform {
// True when a Windows build runs under Wine (Wine's ntdll names its version).
bool Under_Wine();
} // namespace Test_Platform

// Skips the rest of a test that cannot pass under Wine for a reason of Wine's own.
#define DRAVIAN_SKIP_UNDER_WINE(reason)                                                                      \
    do {                                                                                                     \
        if (Test_Platform::Under_Wine())                                                                     \
            GTEST_SKIP() << "Wine: " << (reason);                                                            \
    } while (false)

// Skips a test that relies on a mechanism Windows does not have.
#ifdef _WIN32
#define DRAVIAN_SKIP_ON_WINDOWS(reason) GTEST_SKIP() << "Windows: " << (reason)
#else
#define DRAVIAN_SKIP_ON_WINDOWS(reason) static_cast<void>(0)
#endif
