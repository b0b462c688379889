/*
 * Checks once whether this Windows build runs under Wine; other systems always report false.
 */
#include "test_support/Test_Platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace Test_Platform {

bool Under_Wine() {
#ifdef _WIN32
    // The result is cached in a static on first call.
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
#else
    return false;
#endif
}

} // namespace Test_Platform
