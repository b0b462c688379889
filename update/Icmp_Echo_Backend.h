// The operating system's ICMP echo, in plain C++: on Linux an unprivileged ICMP
// datagram socket with a raw socket as fallback (Icmp_Echo_unix.cpp), on Windows the
// ICMP API (Icmp_Echo_win.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace UBoot::Platform {

class Icmp_Echo {
public:
    virtual ~Icmp_Echo() = default;
    // Sends one echo request with `size` data bytes to `address` (first byte most
    // significant). False with the system's reason (UTF-8) when it cannot be sent,
    // for example when the system allows no ICMP socket.
    virtual bool Send_Request(std::uint32_t address, int size, std::string* reason) = 0;
    // Waits at most `max_ms` for the reply to the last request: the reply's size in
    // bytes, 0 when none has arrived (yet).
    virtual int Wait_Reply(int max_ms) = 0;
};

std::unique_ptr<Icmp_Echo> Make_Icmp_Echo();

} // namespace UBoot::Platform
