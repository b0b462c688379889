// Starting a program and waiting for it, in plain C++: QProcess on Linux
// (Program_Runner_unix.cpp), CreateProcessW on Windows (Program_Runner_win.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace UBoot::Platform {

class Running_Program {
public:
    // Forgets the program; one still running keeps running.
    virtual ~Running_Program() = default;
    virtual std::int64_t Pid() const = 0;
    // Waits at most `max_ms` (0: only looks) for the program to end. True once it
    // has ended, with its exit code in `exit_code`, -1 when it crashed.
    virtual bool Wait(int max_ms, int* exit_code) = 0;
};

// Starts the program at `path` (UTF-8) with the command-line parameters
// `parameters` (UTF-8, none when empty; on Linux split at blanks, double quotes
// grouping) in the current folder. `hidden` asks for its window hidden where the
// system has such a request. Its output goes where the caller's goes; on Linux it
// reads nothing. Null with the system's reason (UTF-8) in `error` when it did not
// start.
std::unique_ptr<Running_Program> Start_Program(const std::string& path, const std::string& parameters,
                                               bool hidden, std::string* error);

} // namespace UBoot::Platform
