// Sockets for the tests' own servers and peers: the POSIX calls on Linux, their
// Winsock twins on Windows, under the same names.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>

namespace Test_Sockets {
using Socket = SOCKET;
constexpr Socket No_Socket = INVALID_SOCKET;
inline int Close(Socket s) { return closesocket(s); }
inline int Poll(pollfd* fds, unsigned long count, int ms) { return WSAPoll(fds, count, ms); }
// Winsock needs starting once per process.
inline const bool Started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}();
} // namespace Test_Sockets

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0 // Winsock raises no signal on a closed connection
#endif
#ifndef SHUT_WR
#define SHUT_WR SD_SEND
#endif

#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Test_Sockets {
using Socket = int;
constexpr Socket No_Socket = -1;
inline int Close(Socket s) { return ::close(s); }
inline int Poll(pollfd* fds, nfds_t count, int ms) { return ::poll(fds, count, ms); }
} // namespace Test_Sockets
#endif
