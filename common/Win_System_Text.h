// The text of a Windows error code in UTF-8, for the Windows back-ends.
#pragma once

#ifdef _WIN32

#include <string>
#include <windows.h>

namespace UComon::Platform {

// Converts UTF-16 to UTF-8 in two passes: the first call only measures and the second fills the
// string. With length -1 the input is zero-terminated and the measured count includes that
// terminator, so it is cut off. With an explicit length nothing is added.
inline std::string Utf8_Of(const wchar_t* text, int length = -1) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    if (length < 0)
        out.resize(size_t(n) - 1); // without the terminating zero
    return out;
}

inline std::wstring Wide_Of(const std::string& utf8) {
    if (utf8.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

// FormatMessageW allocates the buffer itself. For a code it has no text for, buf stays null and
// the numbered fallback is returned.
inline std::string System_Text(DWORD code) {
    wchar_t* buf = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::string s = buf ? Utf8_Of(buf) : std::string();
    LocalFree(buf);
    // Trailing line breaks, blanks and the final full stop are trimmed, so the text can stand
    // inside a sentence.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.'))
        s.pop_back();
    return s.empty() ? "system error " + std::to_string(code) : s;
}

} // namespace UComon::Platform

#endif
