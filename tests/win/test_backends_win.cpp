// Checks of the Windows back-ends, run under Wine in CI: ICMP echo on the loopback
// address, starting and waiting for a program, the serial port list. Prints each
// failed check and ends with 1 when any failed.
#include "common/Serial_Ports_Backend.h"
#include "common/Win_System_Text.h"
#include "update/Icmp_Echo_Backend.h"
#include "update/Program_Runner.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The number of failed checks; main turns any nonzero count into exit code 1.
int failures = 0;

// Each result is flushed at once, so the output before a hang or crash is kept.
void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok)
        ++failures;
}

std::wstring Own_Folder() {
    wchar_t path[MAX_PATH];
    // GetModuleFileNameW returns the number of characters copied, so the string ends there.
    // find_last_of plus one keeps the trailing separator.
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p(path, n);
    return p.substr(0, p.find_last_of(L"\\/") + 1);
}

void Icmp_Echo_Checks() {
    auto echo = UBoot::Platform::Make_Icmp_Echo();
    // Each reply counts 8 bytes more than the requested size; 32 gives 40 and 0 gives 8.
    for (int size : {0, 32, 1000}) {
        std::string reason;
        const bool sent = echo->Send_Request(0x7F000001, size, &reason);
        Check(sent, "echo request of " + std::to_string(size) + " bytes to 127.0.0.1 sent " + reason);
        // When sending failed, the reply is taken as 0, so the size check fails too.
        const int reply = sent ? echo->Wait_Reply(3000) : 0;
        Check(reply == size + 8, "its reply has the request's size: " + std::to_string(reply));
    }
    // Nothing is waited for when nothing was asked.
    auto fresh = UBoot::Platform::Make_Icmp_Echo();
    // A client that has sent nothing must return 0 within its 10 ms wait.
    Check(fresh->Wait_Reply(10) == 0, "no reply without a request");
}

void Program_Checks(const std::wstring& folder) {
    const std::string helper = UComon::Platform::Utf8_Of((folder + L"backend_helper.exe").c_str());
    // A copy in a folder whose name has a blank and letters outside ASCII.
    const std::wstring odd_folder = folder + L"prog d\u00e9j\u00e0 \u00fc";
    CreateDirectoryW(odd_folder.c_str(), nullptr);
    const std::wstring odd = odd_folder + L"\\backend helper.exe";
    Check(CopyFileW((folder + L"backend_helper.exe").c_str(), odd.c_str(), FALSE) != 0, "helper copied");

    const struct {
        std::string path;
        std::string parameters;
        bool hidden;
        int code;
    } ends[] = {
        {helper, "exit 0", false, 0},
        {helper, "exit 3", true, 3},
        {helper, "exit 255", false, 255},
        {helper, "", false, 100},
        {helper, "args \"one two\" three", false, 2},
        {UComon::Platform::Utf8_Of(odd.c_str()), "exit 5", false, 5},
    };
    for (const auto& c : ends) {
        const std::string what = c.path + " " + c.parameters;
        std::string error;
        auto p = UBoot::Platform::Start_Program(c.path, c.parameters, c.hidden, &error);
        Check(p != nullptr, "started: " + what + " " + error);
        if (!p)
            continue;
        Check(p->Pid() > 0, "it has a process id");
        // -7 starts as a value no case expects, so a Wait that leaves the code unset fails the
        // comparison.
        int code = -7;
        Check(p->Wait(20000, &code), "it ended within the wait");
        Check(code == c.code, "exit code " + std::to_string(code) + ", expected " + std::to_string(c.code));
    }

    // Both a path to a file that does not exist and an empty path must give no process and a
    // nonempty error.
    for (const std::string& missing :
         {UComon::Platform::Utf8_Of((folder + L"not_there.exe").c_str()), std::string()}) {
        std::string error;
        auto p = UBoot::Platform::Start_Program(missing, "", false, &error);
        Check(p == nullptr && !error.empty(), "a missing program is not started: " + error);
    }

    // A program that outlives the wait is reported as running, keeps running when
    // forgotten, and its end is seen later.
    std::string error;
    auto slow = UBoot::Platform::Start_Program(helper, "sleep 1500", false, &error);
    Check(slow != nullptr, "slow program started " + error);
    if (!slow)
        return;
    const auto start = std::chrono::steady_clock::now();
    int code = -7;
    Check(!slow->Wait(300, &code), "still running after a wait of 300 ms");
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // The program sleeps 1500 ms. A wait of 300 ms is accepted from 250 ms up to before 1400 ms,
    // which shows it returned before the program ended.
    Check(waited >= 250 && waited < 1400, "the wait lasted its time: " + std::to_string(waited) + " ms");
    Check(!slow->Wait(0, &code), "a look without waiting sees it running");
    Check(slow->Wait(10000, &code) && code == 0, "then it ends with 0");

    auto forgotten = UBoot::Platform::Start_Program(helper, "sleep 1500", false, &error);
    Check(forgotten != nullptr, "another slow program started " + error);
    if (!forgotten)
        return;
    // The pid is taken before reset(). The check is that dropping the object neither ends the
    // process nor waits for it.
    const DWORD pid = DWORD(forgotten->Pid());
    forgotten.reset();
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pid);
    Check(h != nullptr, "the forgotten program is still there");
    if (h) {
        Check(WaitForSingleObject(h, 0) == WAIT_TIMEOUT, "and still running");
        // 10 s is ample for the rest of the 1500 ms sleep.
        Check(WaitForSingleObject(h, 10000) == WAIT_OBJECT_0, "and ends by itself");
        CloseHandle(h);
    }
}

void Serial_Port_Checks() {
    const std::vector<int> ports = UComon::Platform::Serial_Port_Numbers();
    bool ordered = true;
    // Strictly ascending numbers also rule out duplicates; an empty list passes.
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i] < 1 || ports[i] > 255 || (i > 0 && ports[i] <= ports[i - 1]))
            ordered = false;
    std::string list;
    for (int p : ports)
        list += " COM" + std::to_string(p);
    Check(ordered, "serial ports ascending, each once, 1..255:" + list);
}

} // namespace

int main() {
    const std::wstring folder = Own_Folder();
    Icmp_Echo_Checks();
    Program_Checks(folder);
    Serial_Port_Checks();
    std::printf("%s: %d failed\n", failures ? "FAILED" : "PASSED", failures);
    return failures ? 1 : 0;
}
