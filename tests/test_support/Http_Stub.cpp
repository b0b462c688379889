/*
 * Runs a loopback HTTP server on a background thread for tests. The constructor binds a
 * system-chosen port, then starts Serve. Serve handles one connection at a time: it reads the
 * request headers, stores them under the mutex, waits the delay and sends the fixed response. The
 * destructor sets stop_, which Serve checks between polls and sleeps.
 */
#include "test_support/Http_Stub.h"

#include "test_support/Test_Sockets.h"

#include <chrono>

Http_Stub::Http_Stub(QByteArray response, int delay_ms)
    : response_(std::move(response)), delay_ms_(delay_ms) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&one), sizeof one);
    // Port 0 lets the system pick a free port on 127.0.0.1. getsockname then reads that port back,
    // and ntohs turns it into host order for port().
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // The thread starts last, after port_ is known, so port() is valid as soon as the constructor
    // returns.
    thread_ = std::thread([this] { Serve(); });
}

Http_Stub::~Http_Stub() {
    stop_ = true;
    // Join comes before closing the listening socket, so Serve never polls a closed descriptor;
    // Serve notices stop_ within its 50 ms poll.
    thread_.join();
    Test_Sockets::Close(listen_fd_);
}

QList<QByteArray> Http_Stub::requests() const {
    // Copy under the lock, since Serve appends from its own thread.
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// For example, body "hi" gives "Content-Length: 2" followed by the blank line and "hi".
QByteArray Http_Stub::Ok(const QByteArray& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

void Http_Stub::Serve() {
    while (!stop_) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (Test_Sockets::Poll(&p, 1, 50) <= 0)
            continue;
        const Test_Sockets::Socket fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd == Test_Sockets::No_Socket)
            continue;
        QByteArray request;
        char buf[2048];
        // Reads until the blank line that ends the headers. It stops early after 2 s of silence or
        // when the peer closes, and the partial request is still recorded.
        while (!request.contains("\r\n\r\n")) {
            pollfd q{fd, POLLIN, 0};
            if (Test_Sockets::Poll(&q, 1, 2000) <= 0)
                break;
            const ssize_t n = ::recv(fd, buf, int(sizeof buf), 0);
            if (n <= 0)
                break;
            request.append(buf, n);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.append(request);
        }
        // The delay ends early when the server stops, so a silent server never holds a test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms_);
        while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stop_) {
            Test_Sockets::Close(fd);
            break;
        }
        qsizetype sent = 0;
        // Loops over partial sends; MSG_NOSIGNAL makes a closed peer return an error instead of
        // raising SIGPIPE.
        while (sent < response_.size()) {
            const ssize_t n =
                ::send(fd, response_.constData() + sent, int(response_.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        ::shutdown(fd, SHUT_WR);
        Test_Sockets::Close(fd);
    }
}
