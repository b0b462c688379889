#include "common/Serial_Ports_Backend.h"

#include <windows.h>

#include <cwchar>
#include <set>
#include <vector>

namespace UComon::Platform {

namespace {

// The number of a DOS device name "COM<n>" (n 1..255, no leading zero), else 0.
int Com_Number(const wchar_t* name) {
    if (std::wcsncmp(name, L"COM", 3) != 0)
        return 0;
    const wchar_t* d = name + 3;
    if (*d < L'1' || *d > L'9')
        return 0;
    int n = 0;
    for (; *d; ++d) {
        if (*d < L'0' || *d > L'9' || n > 255)
            return 0;
        n = n * 10 + (*d - L'0');
    }
    return n <= 255 ? n : 0;
}

} // namespace

std::vector<int> Serial_Port_Numbers() {
    // Every DOS device name at once: a port held open by another program is named
    // too, and no port is opened to find it.
    std::vector<wchar_t> names(16384);
    for (;;) {
        const DWORD n = QueryDosDeviceW(nullptr, names.data(), DWORD(names.size()));
        if (n != 0) {
            names.resize(n);
            break;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || names.size() >= (1u << 24))
            return {};
        names.resize(names.size() * 2);
    }
    std::set<int> ports;
    for (size_t i = 0; i < names.size() && names[i] != L'\0';) {
        const wchar_t* name = &names[i];
        const size_t len = std::wcslen(name);
        if (const int p = Com_Number(name))
            ports.insert(p);
        i += len + 1;
    }
    return std::vector<int>(ports.begin(), ports.end());
}

} // namespace UComon::Platform
