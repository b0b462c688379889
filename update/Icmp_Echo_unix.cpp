/*
 * Sends ICMP echo requests and collects the matching reply through a POSIX socket. The first
 * Send_Request opens an ICMP datagram socket, or a raw one when that is refused, and keeps it
 * until destruction. Each request bumps the sequence number and clears the stored reply size.
 * Wait_Reply then polls and lets Read_One drop packets until one from the target carries that
 * sequence and, on a raw socket, this object's identifier.
 */
#include "update/Icmp_Echo_Backend.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace UBoot::Platform {

namespace {

// Internet checksum: the one's-complement sum of big-endian 16-bit words, with an odd last byte
// padded by a zero low byte, carries folded back in, then inverted. Folding example: 0x2FFFE
// becomes 0xFFFE + 2 = 0x10000, then 0x0000 + 1 = 0x0001.
std::uint16_t Icmp_Checksum(const unsigned char* p, size_t n) {
    std::uint32_t sum = 0;
    for (size_t i = 0; i + 1 < n; i += 2)
        sum += std::uint32_t(p[i] << 8 | p[i + 1]);
    if (n & 1)
        sum += std::uint32_t(p[n - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return std::uint16_t(~sum);
}

class Posix_Icmp_Echo final : public Icmp_Echo {
public:
    ~Posix_Icmp_Echo() override {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool Send_Request(std::uint32_t address, int size, std::string* reason) override {
        if (fd_ < 0 && !Open(reason))
            return false;
        target_ = address;
        ++seq_;
        // Cleared so that Wait_Reply cannot report the previous request's reply.
        replied_ = 0;
        // Value-initialized, so the checksum field in bytes 2 and 3 is zero while the sum is taken
        // over the whole packet.
        std::vector<unsigned char> packet(8 + size_t(size));
        packet[0] = ICMP_ECHO;
        packet[1] = 0;
        packet[4] = std::uint8_t(id_ >> 8);
        packet[5] = std::uint8_t(id_);
        packet[6] = std::uint8_t(seq_ >> 8);
        packet[7] = std::uint8_t(seq_);
        // Payload byte i holds i modulo 256, counted from the start of the ICMP header, so the
        // first data byte is 8.
        for (size_t i = 8; i < packet.size(); ++i)
            packet[i] = std::uint8_t(i);
        const std::uint16_t sum = Icmp_Checksum(packet.data(), packet.size());
        packet[2] = std::uint8_t(sum >> 8);
        packet[3] = std::uint8_t(sum);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(address);
        if (::sendto(fd_, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
            if (reason)
                *reason = std::strerror(errno);
            return false;
        }
        return true;
    }

    // Each poll waits only for the time still left, so dropped packets do not extend the wait.
    // With max_ms 200 and a stray packet at 50 ms, the next poll waits about 150 ms. Once the time
    // is used up, one more zero-timeout poll reads a packet already queued, then the loop ends.
    // The result is the ICMP message size including its 8-byte header, or 0.
    int Wait_Reply(int max_ms) override {
        const auto start = std::chrono::steady_clock::now();
        while (replied_ == 0) {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            const int left = max_ms - int(elapsed.count());
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, left > 0 ? left : 0) <= 0)
                break;
            Read_One();
            if (left <= 0)
                break;
        }
        return replied_;
    }

private:
    bool Open(std::string* reason) {
        // The datagram kind needs no privilege where the system allows it to the
        // user's group; the raw kind needs the right to open raw sockets.
        fd_ = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        if (fd_ >= 0) {
            raw_ = false;
        } else {
            const int dgram_errno = errno;
            fd_ = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
            if (fd_ < 0) {
                if (reason)
                    *reason = std::string("ICMP datagram socket: ") + std::strerror(dgram_errno) +
                              "; raw ICMP socket: " + std::strerror(errno);
                return false;
            }
            raw_ = true;
        }
        // Only replies on a raw socket are checked against this 16-bit value, which mixes the
        // process id with the object's address.
        id_ = std::uint16_t(::getpid() ^ reinterpret_cast<std::uintptr_t>(this));
        return true;
    }

    void Read_One() {
        unsigned char buf[4096];
        sockaddr_in from{};
        socklen_t from_len = sizeof from;
        const ssize_t n =
            ::recvfrom(fd_, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &from_len);
        // A failed or empty read and packets from any other host are dropped.
        if (n <= 0 || ntohl(from.sin_addr.s_addr) != target_)
            return;
        const unsigned char* icmp = buf;
        ssize_t len = n;
        if (raw_) {
            // A raw socket sees every ICMP message of the host, with its IP header.
            const size_t ihl = size_t(buf[0] & 0x0F) * 4;
            if (len < ssize_t(ihl + 8))
                return;
            icmp += ihl;
            len -= ssize_t(ihl);
        }
        if (len < 8 || icmp[0] != ICMP_ECHOREPLY)
            return;
        const std::uint16_t seq = std::uint16_t(icmp[6] << 8 | icmp[7]);
        const std::uint16_t id = std::uint16_t(icmp[4] << 8 | icmp[5]);
        if (seq != seq_ || (raw_ && id != id_)) // the datagram kind has its id set by the system
            return;
        replied_ = int(len);
    }

    int fd_ = -1;
    bool raw_ = false;
    std::uint16_t id_ = 0;
    std::uint16_t seq_ = 0;
    std::uint32_t target_ = 0;
    int replied_ = 0;
};

} // namespace

std::unique_ptr<Icmp_Echo> Make_Icmp_Echo() { return std::make_unique<Posix_Icmp_Echo>(); }

} // namespace UBoot::Platform
