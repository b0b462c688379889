/*
 * Starts a program with CreateProcessW and wraps its process handle and id in
 * Windows_Running_Program, which waits on the handle and reads the exit code. The program runs in
 * the caller's folder with no inherited handles and no creation flags. The hidden request becomes
 * STARTF_USESHOWWINDOW with SW_HIDE.
 */
#include "update/Program_Runner.h"

#include "common/Win_System_Text.h"

#include <windows.h>

#include <vector>

using namespace UComon::Platform;

namespace UBoot::Platform {

namespace {

class Windows_Running_Program final : public Running_Program {
public:
    Windows_Running_Program(HANDLE process, DWORD pid) : process_(process), pid_(pid) {}
    ~Windows_Running_Program() override { CloseHandle(process_); } // the program itself goes on
    std::int64_t Pid() const override { return std::int64_t(pid_); }
    bool Wait(int max_ms, int* exit_code) override {
        // A negative limit is treated as 0, which only checks; any result other than signalled,
        // such as a timeout, counts as not ended.
        if (WaitForSingleObject(process_, DWORD(max_ms > 0 ? max_ms : 0)) != WAIT_OBJECT_0)
            return false;
        DWORD code = 0;
        if (!GetExitCodeProcess(process_, &code))
            code = DWORD(-1);
        if (exit_code)
            *exit_code = int(code);
        return true;
    }

private:
    HANDLE process_;
    DWORD pid_;
};

} // namespace

std::unique_ptr<Running_Program> Start_Program(const std::string& path, const std::string& parameters,
                                               bool hidden, std::string* error) {
    const std::wstring program = Wide_Of(path);
    // The program's own name comes first on its command line, quoted for blanks;
    // the parameters follow as given.
    std::wstring line = L"\"" + program + L"\"";
    if (!parameters.empty())
        line += L" " + Wide_Of(parameters);
    // CreateProcessW may write into its command-line argument, so it gets a writable,
    // null-terminated copy rather than the wstring's own buffer.
    std::vector<wchar_t> command(line.begin(), line.end());
    command.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (hidden) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        if (error)
            *error = System_Text(GetLastError());
        return nullptr;
    }
    // Only the process handle is kept; the main thread's handle is closed at once.
    CloseHandle(info.hThread);
    return std::make_unique<Windows_Running_Program>(info.hProcess, info.dwProcessId);
}

} // namespace UBoot::Platform
