// A one-thread HTTP server on 127.0.0.1 for tests: answers each request with a
// fixed response (optionally after a delay; a long delay makes a silent server that
// answers nothing until it is destroyed) and keeps the requests it received.
#pragma once

#include <QByteArray>
#include <QList>

#include "test_support/Test_Sockets.h"

#include <atomic>
#include <mutex>
#include <thread>

class Http_Stub {
public:
    // `response` is sent as is (status line, headers and body).
    explicit Http_Stub(QByteArray response, int delay_ms = 0);
    ~Http_Stub();
    int port() const { return port_; }
    QList<QByteArray> requests() const;
    // A response with status 200 and `body`.
    static QByteArray Ok(const QByteArray& body);
    // A delay after which no test waits: the server stays silent.
    static constexpr int Silent = 3600 * 1000;

private:
    void Serve();
    QByteArray response_;
    int delay_ms_;
    Test_Sockets::Socket listen_fd_ = Test_Sockets::No_Socket;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    QList<QByteArray> requests_;
    std::thread thread_;
};
