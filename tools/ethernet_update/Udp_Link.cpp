#include "tools/ethernet_update/Udp_Link.h"

#include "common/Ip_Address.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace UBoot;

namespace Updater {

namespace {

// Room for a whole window of replies in the socket's buffer.
constexpr int Socket_Buffer = 1 << 20;
// A request is sent again at once when this many requests sent after it were answered.
constexpr int Later_Replies_For_Resend = 3;
// Sends of one request in a run at most, however lively the converter is otherwise.
constexpr int Run_Send_Limit = 100;

} // namespace

Udp_Link::Udp_Link(const Link_Timing& timing)
    : timing_(timing), next_seq_(QRandomGenerator::global()->generate()) {}

Udp_Link::~Udp_Link() = default;

bool Udp_Link::Open(QString* error) {
    socket_ = std::make_unique<QUdpSocket>();
    if (!socket_->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        if (error)
            *error = QStringLiteral("no UDP socket: %1").arg(socket_->errorString());
        return false;
    }
    socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(Socket_Buffer));
    socket_->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, QVariant(Socket_Buffer));
    return true;
}

int Udp_Link::Round_Trip_Timeout_Ms() const {
    if (srtt_us_ < 0)
        return timing_.initial_timeout_ms;
    const double rto_ms = (srtt_us_ + std::max(1000.0, 4 * rttvar_us_)) / 1000.0;
    return std::clamp(int(std::ceil(rto_ms)), timing_.min_timeout_ms, timing_.max_timeout_ms);
}

int Udp_Link::Timeout_Ms() const {
    // A time-out that had to grow before an answer came stays grown until a reply to
    // a first send measures the round trip again.
    return std::max(Round_Trip_Timeout_Ms(), backed_off_ms_);
}

void Udp_Link::Sample(qint64 rtt_us) {
    const double r = double(rtt_us);
    if (srtt_us_ < 0) {
        srtt_us_ = r;
        rttvar_us_ = r / 2;
    } else {
        rttvar_us_ = 0.75 * rttvar_us_ + 0.25 * std::abs(srtt_us_ - r);
        srtt_us_ = 0.875 * srtt_us_ + 0.125 * r;
    }
}

QString Udp_Link::Silent_Text(quint32 address, quint16 port, quint8 code, int attempts) const {
    return QStringLiteral("the converter at %1 does not answer on port %2 (%3, %4 attempts)")
        .arg(UComon::IP_Address_Text(address))
        .arg(port)
        .arg(QLatin1String(Command_Name(code)))
        .arg(attempts);
}

bool Udp_Link::Exchange(quint32 address, quint16 port, quint8 code, const QByteArray& payload, Packet& reply,
                        QString* error, int attempts) {
    if (attempts <= 0)
        attempts = timing_.attempts;
    Packet request;
    request.code = code;
    request.seq = next_seq_++;
    request.payload = payload;
    const QByteArray datagram = Encode_Packet(request);
    const QHostAddress to(address);
    ++stats_.requests;
    int timeout = Timeout_Ms();
    QElapsedTimer since_first;
    since_first.start();
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1)
            ++stats_.retries;
        QElapsedTimer t;
        t.start();
        socket_->writeDatagram(datagram, to, port);
        for (;;) {
            const qint64 left = timeout - t.elapsed();
            if (!socket_->hasPendingDatagrams() && (left <= 0 || !socket_->waitForReadyRead(int(left))))
                break;
            while (socket_->hasPendingDatagrams()) {
                const QNetworkDatagram d = socket_->receiveDatagram();
                Packet p;
                if (d.senderAddress().toIPv4Address() != address || d.senderPort() != port ||
                    !Decode_Packet(d.data(), p) || !(p.code & Reply_Flag))
                    continue; // not ours
                if (p.seq != request.seq || p.code != (code | Reply_Flag)) {
                    // A second answer to a request that was sent again: its first send
                    // was answered too, only late. The converter is slow, not the link
                    // lossy, so the time-out that request needed is kept.
                    if (retried_seq_ && p.seq == *retried_seq_) {
                        backed_off_ms_ = std::max(backed_off_ms_, retried_span_ms_);
                        retried_seq_.reset();
                    }
                    continue;
                }
                // Measured from the last send; only a reply to a first send is sure.
                Sample(t.nsecsElapsed() / 1000);
                if (attempt == 1) {
                    backed_off_ms_ = 0;
                    retried_seq_.reset();
                } else {
                    retried_seq_ = request.seq;
                    retried_span_ms_ =
                        std::min(int(since_first.elapsed()) + Backed_Off_Margin_Ms, timing_.max_timeout_ms);
                }
                reply = p;
                return true;
            }
        }
        timeout = std::min(timeout * 2, timing_.max_timeout_ms);
    }
    if (error)
        *error = Silent_Text(address, port, code, attempts);
    return false;
}

bool Udp_Link::Exchange_Run(quint32 address, quint16 port, quint8 code, const QList<QByteArray>& payloads,
                            int window, const std::function<bool(int, const Packet&)>& take, QString* error,
                            int* failed) {
    struct Slot {
        QByteArray datagram;
        qint64 sent_us = 0; // time of the last send
        qint64 order = 0;   // number of the last send within the run
        int sends = 0;
        int silent_rounds = 0; // time-outs during which the converter sent nothing at all
        int later_replies = 0; // replies to requests sent after the last send of this one
        int timeout_ms = 0;
        bool done = false;
    };
    const int n = int(payloads.size());
    window = std::clamp(window, 1, Max_Window);
    std::vector<Slot> reqs(static_cast<size_t>(n));
    const quint32 first_seq = next_seq_;
    next_seq_ += quint32(n);
    stats_.requests += n;
    for (int i = 0; i < n; ++i) {
        Packet p;
        p.code = code;
        p.seq = first_seq + quint32(i);
        p.payload = payloads[i];
        reqs[size_t(i)].datagram = Encode_Packet(p);
    }
    const QHostAddress to(address);
    QElapsedTimer clock;
    clock.start();
    qint64 send_order = 0;
    qint64 last_reply_us = -1;
    std::vector<int> in_flight; // indexes sent and not yet answered, in index order
    in_flight.reserve(size_t(window));
    int next = 0, remaining = n;

    auto send = [&](int i, bool again) {
        Slot& s = reqs[size_t(i)];
        if (again)
            ++stats_.retries;
        ++s.sends;
        s.sent_us = clock.nsecsElapsed() / 1000;
        s.order = ++send_order;
        s.later_replies = 0;
        if (!again)
            s.timeout_ms = Round_Trip_Timeout_Ms();
        socket_->writeDatagram(s.datagram, to, port);
    };
    auto stop = [&](int i, const QString& why) {
        if (failed)
            *failed = i;
        if (error)
            *error = why;
        return false;
    };

    while (remaining > 0) {
        while (int(in_flight.size()) < window && next < n) {
            send(next, false);
            in_flight.push_back(next++);
        }
        // Wait for a reply until the earliest time-out of the requests in flight.
        qint64 now_us = clock.nsecsElapsed() / 1000;
        qint64 wait_us = std::numeric_limits<qint64>::max();
        for (int i : in_flight) {
            const Slot& s = reqs[size_t(i)];
            wait_us = std::min(wait_us, s.sent_us + qint64(s.timeout_ms) * 1000 - now_us);
        }
        // Every datagram waiting is read at once; only when there is none does the run wait.
        QByteArray& buffer = receive_buffer_;
        buffer.resize(Header_Size + Max_Payload + Crc_Size + 1);
        QHostAddress from;
        quint16 from_port = 0;
        bool waited = false;
        for (;;) {
            const qint64 got = socket_->readDatagram(buffer.data(), buffer.size(), &from, &from_port);
            if (got < 0) {
                if (waited || wait_us <= 0)
                    break;
                waited = true;
                if (!socket_->waitForReadyRead(
                        int(std::min<qint64>((wait_us + 999) / 1000, timing_.max_timeout_ms))))
                    break;
                continue;
            }
            waited = true; // after a reply, look at the time-outs before waiting again
            Packet p;
            if (from.toIPv4Address() != address || from_port != port ||
                !Decode_Packet(QByteArray::fromRawData(buffer.constData(), got), p) ||
                p.code != (code | Reply_Flag))
                continue;
            const quint32 i = p.seq - first_seq;
            if (i >= quint32(n) || reqs[i].done || reqs[i].sends == 0)
                continue; // a duplicate, or a late reply to another request
            Slot& s = reqs[i];
            now_us = clock.nsecsElapsed() / 1000;
            last_reply_us = now_us;
            if (s.sends == 1) { // only a single send gives a clear round trip
                Sample(now_us - s.sent_us);
                backed_off_ms_ = 0;
            }
            s.done = true;
            --remaining;
            in_flight.erase(std::find(in_flight.begin(), in_flight.end(), int(i)));
            if (!take(int(i), p))
                return stop(int(i), error ? *error : QString());
            // Requests sent before this one and still unanswered were most likely lost.
            for (int k : in_flight) {
                Slot& o = reqs[size_t(k)];
                if (o.order < s.order && ++o.later_replies >= Later_Replies_For_Resend) {
                    if (o.sends >= Run_Send_Limit)
                        return stop(k, Silent_Text(address, port, code, o.sends));
                    send(k, true);
                }
            }
        }
        // Time-outs: while the converter answers others, the loss is the link's and the
        // time-out stays; when it sends nothing at all, each round doubles it.
        now_us = clock.nsecsElapsed() / 1000;
        for (int k : in_flight) {
            Slot& o = reqs[size_t(k)];
            if (now_us - o.sent_us < qint64(o.timeout_ms) * 1000)
                continue;
            if (last_reply_us < o.sent_us) {
                if (++o.silent_rounds >= timing_.attempts)
                    return stop(k, Silent_Text(address, port, code, o.sends));
                o.timeout_ms = std::min(o.timeout_ms * 2, timing_.max_timeout_ms);
            } else {
                o.timeout_ms = Round_Trip_Timeout_Ms();
            }
            if (o.sends >= Run_Send_Limit)
                return stop(k, Silent_Text(address, port, code, o.sends));
            send(k, true);
        }
    }
    return true;
}

} // namespace Updater
