/*
 * Sends ICMP echo requests asynchronously through the Windows ICMP API. IcmpSendEcho2 signals a
 * manual-reset event once the system has written the reply into reply_. The ICMP handle and the
 * event are created on first use and kept. pending_ marks a request whose reply buffer may still
 * be written, so the next send and the destructor wait for it before reusing or freeing that
 * buffer.
 */
#include "update/Icmp_Echo_Backend.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on

#include "common/Win_System_Text.h"

#include <vector>

using namespace UComon::Platform;

namespace UBoot::Platform {

namespace {

class Windows_Icmp_Echo final : public Icmp_Echo {
public:
    ~Windows_Icmp_Echo() override {
        if (pending_ && event_)
            WaitForSingleObject(event_, 1000); // the system writes into reply_ until then
        if (icmp_ != INVALID_HANDLE_VALUE)
            IcmpCloseHandle(icmp_);
        if (event_)
            CloseHandle(event_);
    }

    bool Send_Request(std::uint32_t address, int size, std::string* reason) override {
        if (icmp_ == INVALID_HANDLE_VALUE || !event_) {
            if (icmp_ == INVALID_HANDLE_VALUE)
                icmp_ = IcmpCreateFile();
            if (icmp_ == INVALID_HANDLE_VALUE)
                return Fail(reason);
            if (!event_)
                event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            if (!event_)
                return Fail(reason);
        }
        if (pending_)
            WaitForSingleObject(event_, 1000); // the last request's reply buffer is still in use
        request_.assign(size_t(size > 0 ? size : 0), 'D');
        // Room for one reply structure, the echoed data and further space beyond it.
        reply_.assign(sizeof(ICMP_ECHO_REPLY) + request_.size() + 8 + 64, 0);
        ResetEvent(event_);
        pending_ = false;
        // 400 is the system's own timeout for this request in milliseconds. For an asynchronous
        // send, ERROR_IO_PENDING means the request is under way.
        const DWORD r =
            IcmpSendEcho2(icmp_, event_, nullptr, nullptr, htonl(address), request_.data(),
                          WORD(request_.size()), nullptr, reply_.data(), DWORD(reply_.size()), 400);
        if (r == 0 && GetLastError() != ERROR_IO_PENDING)
            return Fail(reason);
        pending_ = true;
        return true;
    }

    int Wait_Reply(int max_ms) override {
        // A wait that times out leaves pending_ set, so a later call can still collect the same
        // reply.
        if (!pending_ || WaitForSingleObject(event_, DWORD(max_ms > 0 ? max_ms : 0)) != WAIT_OBJECT_0)
            return 0;
        pending_ = false;
        if (IcmpParseReplies(reply_.data(), DWORD(reply_.size())) == 0)
            return 0;
        const auto* r = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply_.data());
        // Adds the 8-byte ICMP header so that the size matches what the POSIX backend reports.
        return r->Status == IP_SUCCESS ? int(r->DataSize) + 8 : 0;
    }

private:
    static bool Fail(std::string* reason) {
        if (reason)
            *reason = System_Text(GetLastError());
        return false;
    }

    HANDLE icmp_ = INVALID_HANDLE_VALUE;
    HANDLE event_ = nullptr;
    bool pending_ = false;
    std::vector<char> request_;
    std::vector<char> reply_;
};

} // namespace

std::unique_ptr<Icmp_Echo> Make_Icmp_Echo() { return std::make_unique<Windows_Icmp_Echo>(); }

} // namespace UBoot::Platform
