// Request and reply over UDP with sequence numbers, adaptive time-outs and retries:
// one request at a time, or a run of independent requests with several in flight.
#pragma once

#include <optional>

#include "update/Boot_Protocol.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QUdpSocket;

namespace Updater {
struct Link_Timing {
    int initial_timeout_ms = 250; // before the first measured round trip
    int min_timeout_ms = 10;
    int max_timeout_ms = 2000;
    int attempts = 10;
    int window = UBoot::Max_Window; // requests in flight in a run
};

struct Link_Stats {
    int requests = 0;
    int retries = 0;
};

class Udp_Link {
public:
    explicit Udp_Link(const Link_Timing& timing);
    ~Udp_Link();
    bool Open(QString* error);

    // Sends the request and waits for its reply (at most `attempts` sends, or the
    // timing's attempts when 0). False with a message when none came.
    bool Exchange(quint32 address, quint16 port, quint8 code, const QByteArray& payload, UBoot::Packet& reply,
                  QString* error, int attempts = 0);

    // Sends every payload as a request `code`, with up to `window` of them in flight,
    // and hands each reply to `take` once, in whatever order they come. Only requests
    // that got no reply are sent again: after their time-out, or at once when three
    // requests sent after them have been answered. `take` returns false to stop the
    // run (it says why in `error`). False when the run stopped or the converter fell
    // silent; `failed` then holds the index of the request concerned.
    bool Exchange_Run(quint32 address, quint16 port, quint8 code, const QList<QByteArray>& payloads,
                      int window, const std::function<bool(int index, const UBoot::Packet& reply)>& take,
                      QString* error, int* failed);

    const Link_Stats& stats() const { return stats_; }
    // The time-out the measured round trip gives; requests in flight in a run use it,
    // and silence doubles it.
    int Round_Trip_Timeout_Ms() const;
    int Timeout_Ms() const;

private:
    void Sample(qint64 rtt_us);
    QString Silent_Text(quint32 address, quint16 port, quint8 code, int attempts) const;
    Link_Timing timing_;
    std::unique_ptr<QUdpSocket> socket_;
    quint32 next_seq_;
    double srtt_us_ = -1, rttvar_us_ = 0;
    static constexpr int Backed_Off_Margin_Ms = 20;
    int backed_off_ms_ = 0;              // least time-out while the converter is known to answer late
    std::optional<quint32> retried_seq_; // the last request answered only after a send again
    int retried_span_ms_ = 0; // from its first send to its answer, with a margin // the time-out in force
                              // when the last answer needed a send again
    Link_Stats stats_;
    QByteArray receive_buffer_;
};

} // namespace Updater
