// The stand-in updater against converters that answer oddly, and the simulator's
// memory of senders and events, which must stay bounded whoever sends.
#include "test_support/Temp_Program.h"
#include "test_support/Test_Sockets.h"
#include "test_support/Update_Sim.h"
#include "tools/converter_sim/Sim_Converter.h"
#include "update/Boot_Protocol.h"
#include "update/Job_File.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <atomic>
#include <map>
#include <thread>

#include <gtest/gtest.h>

using namespace UBoot;

namespace {

// A converter on a loopback address that answers every datagram after `delay_ms`,
// optionally echoing another address in its WRITE replies.
struct Odd_Peer {
    // Each reply is held back by delay_ms, counted from the arrival of its request.
    int delay_ms = 0;
    bool bad_echo = false;
    QString address;
    // Atomic because the test thread reads these counts while Serve updates them.
    std::atomic<int> received{0};
    std::atomic<int> writes{0};
    std::map<quint32, int> sends_per_seq; // touched by the peer's thread only until Stop
    // Index 0 is bound to the application port and index 1 to the boot port, as Start binds them.
    Test_Sockets::Socket sockets[2] = {Test_Sockets::No_Socket, Test_Sockets::No_Socket};
    std::atomic<bool> stop{false};
    std::thread thread;

    // Picks a random address and binds both ports on it; if either bind fails, both sockets are
    // closed and another address is tried, up to 20 times; the serving thread starts only once
    // both are bound.
    bool Start() {
        for (int k = 0; k < 20; ++k) {
            // bounded(250) gives 0 to 249, so the last part of the address runs from 2 to 251.
            address = QStringLiteral("127.0.3.%1").arg(2 + QRandomGenerator::global()->bounded(250));
            if (Test_Platform::Under_Wine())
                address = QStringLiteral("127.0.0.1"); // see Sim_Process::Start
            bool ok = true;
            const quint16 ports[2] = {quint16(Application_Port), quint16(Boot_Port)};
            for (int i = 0; i < 2 && ok; ++i) {
                sockets[i] = socket(AF_INET, SOCK_DGRAM, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_port = htons(ports[i]);
                inet_pton(AF_INET, qPrintable(address), &a.sin_addr);
                ok = bind(sockets[i], reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            }
            if (ok) {
                thread = std::thread([this] { Serve(); });
                return true;
            }
            // Closing and resetting both sockets lets the next attempt start from No_Socket
            // without leaking the one that did bind.
            Close();
        }
        return false;
    }
    void Close() {
        for (Test_Sockets::Socket& s : sockets)
            if (s != Test_Sockets::No_Socket) {
                Test_Sockets::Close(s);
                s = Test_Sockets::No_Socket;
            }
    }
    // stop is set before the join so Serve's loop, which wakes at least every 5 ms, ends; the
    // sockets are closed only after the thread stops using them.
    ~Odd_Peer() {
        stop = true;
        if (thread.joinable())
            thread.join();
        Close();
    }

    // Every reply carries St_Ok, the request's code with Reply_Flag and its seq, so the updater
    // can match it; Query reports application mode and Open grants Max_Chunk and 8, the 8 that
    // bounds the writes in AWriteReplyNamingAnotherRangeStopsTheUpdate.
    QByteArray Reply(const Packet& p) {
        Payload_Writer w;
        w.u8(St_Ok);
        Payload_Reader r(p.payload);
        switch (p.code) {
        case Cmd_Query:
            w.u8(Hw_Standard).u8(Mode_Application).u16(0).u8(0);
            break;
        case Cmd_Open:
            w.u8(Hw_Standard).u16(Max_Chunk).u16(8);
            break;
        case Cmd_Write: {
            // The two leading bytes of the Write payload are skipped to reach its address and
            // length.
            r.u8();
            r.u8();
            const quint32 at = r.u32();
            const quint16 length = r.u16();
            ++writes;
            // With bad_echo the reply names an address 0x10 beyond the one requested, keeping the
            // length.
            w.u32(bad_echo ? at + 0x10 : at).u16(length);
            break;
        }
        default:
            break;
        }
        Packet reply;
        reply.code = p.code | Reply_Flag;
        reply.seq = p.seq;
        reply.payload = w.bytes;
        return Encode_Packet(reply);
    }

    // Each datagram that decodes gets its reply queued with a due time of now plus delay_ms; each
    // pass then sends everything due from the socket the request came in on, back to its sender.
    void Serve() {
        struct Due {
            qint64 at;
            Test_Sockets::Socket socket;
            sockaddr_in to;
            QByteArray datagram;
        };
        QList<Due> due;
        QElapsedTimer clock;
        clock.start();
        while (!stop) {
            pollfd fds[2] = {{sockets[0], POLLIN, 0}, {sockets[1], POLLIN, 0}};
            Test_Sockets::Poll(fds, 2, 5);
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN))
                    continue;
                char buf[4096];
                sockaddr_in from{};
                socklen_t len = sizeof from;
                const ssize_t n =
                    recvfrom(sockets[i], buf, int(sizeof buf), 0, reinterpret_cast<sockaddr*>(&from), &len);
                Packet p;
                // Datagrams that do not decode are dropped without being counted.
                if (n <= 0 || !Decode_Packet(QByteArray(buf, int(n)), p))
                    continue;
                ++received;
                // Counting per seq makes retries visible: a request sent three times shows 3 under
                // its seq.
                ++sends_per_seq[p.seq];
                due.append({clock.elapsed() + delay_ms, sockets[i], from, Reply(p)});
            }
            // After removeAt the next entry moves to index i, so i advances only past entries that
            // are not yet due.
            for (qsizetype i = 0; i < due.size();) {
                if (due[i].at > clock.elapsed()) {
                    ++i;
                    continue;
                }
                sendto(due[i].socket, due[i].datagram.constData(), int(due[i].datagram.size()), 0,
                       reinterpret_cast<const sockaddr*>(&due[i].to), sizeof due[i].to);
                due.removeAt(i);
            }
        }
    }
};

// Bank file sizes of 10496, 2048 and 8448 bytes are the ones the updater accepts, since the first
// test below fails the update only after replacing one of them.
struct Bank_Folder : Temp_Program {
    Bank_Folder() {
        write("MASTER/Sim51730.sim", QByteArray(3000, 'f'));
        write("MASTER/Sim51730_ESP32.sim", QByteArray(2500, 'e'));
        write("MASTER/web_files_dali.bin", QByteArray(1500, 'w'));
        write("PROJECTS/Hall/bin/bank.bin", QByteArray(10496, 'b'));
        write("PROJECTS/Hall/bin/bank_ESP32_1.bin", QByteArray(2048, '1'));
        write("PROJECTS/Hall/bin/bank_ESP32_2.bin", QByteArray(8448, '2'));
    }
    // The configuration alone, without read-back.
    QString Job(const QString& ip) const {
        // false means no read-back, matching the comment above; the master and project folders are
        // the ones this constructor filled.
        Job_Request r{ip, Option_Configuration, false, path("MASTER"), path("PROJECTS/Hall")};
        const QString job = path("Ethernet_Update.xml");
        EXPECT_TRUE(Write_Job(job, r));
        return job;
    }
};

} // namespace

// Each wrong size in each bank file must stop the updater with exit 1 and the file's native path
// on stderr, and the simulator must report 0 requests carried out, so the size is checked before
// anything is sent.
TEST(Update_Odd_Peers, ABankFileOfTheWrongSizeIsRefusedBeforeAnythingIsSent) {
    for (const char* bank : {"bank.bin", "bank_ESP32_1.bin", "bank_ESP32_2.bin"}) {
        for (const int size : {0, 4096, 10497}) {
            SCOPED_TRACE(testing::Message() << bank << ", " << size << " bytes");
            Bank_Folder f;
            f.write(QStringLiteral("PROJECTS/Hall/bin/") + bank, QByteArray(size, 'x'));
            Sim_Process sim;
            ASSERT_TRUE(sim.Start(f.path("memory")));
            const Updater_Run r = Run_Updater(f.Job(sim.address));
            const QByteArray sim_out = sim.Stop();
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.err.contains(
                QDir::toNativeSeparators(f.path(QStringLiteral("PROJECTS/Hall/bin/") + bank)).toUtf8()))
                << r.err.constData();
            EXPECT_TRUE(sim_out.contains(" 0 requests carried out")) << sim_out.constData();
        }
    }
}

TEST(Update_Odd_Peers, AWriteReplyNamingAnotherRangeStopsTheUpdate) {
    Bank_Folder f;
    Odd_Peer peer;
    peer.bad_echo = true;
    ASSERT_TRUE(peer.Start());
    // A 50 ms time-out keeps the run short, since the failure comes from the first write reply.
    const Updater_Run r = Run_Updater(f.Job(peer.address), {"--timeout-ms", "50"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("answered for another range")) << r.err.constData();
    EXPECT_LE(peer.writes, 8); // stopped at the first reply: no more than the window was sent
}

// Every reply comes after the first time-out: the updater keeps the time-out that
// worked, so after the first requests each one needs a single send.
TEST(Update_Odd_Peers, ASlowConverterCostsOneSendPerRequestOnceTheTimeOutHasGrown) {
    Bank_Folder f;
    Odd_Peer peer;
    peer.delay_ms = 100;
    ASSERT_TRUE(peer.Start());
    // The 20 ms time-out is below the peer's 100 ms delay, so the first requests go out several
    // times, and 8 attempts leave room for the time-out to grow.
    const Updater_Run r = Run_Updater(f.Job(peer.address), {"--timeout-ms", "20", "--attempts", "8"});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    // sends_per_seq may be read only after the peer's thread has ended.
    peer.stop = true;
    peer.thread.join();
    const int requests = int(peer.sends_per_seq.size());
    ASSERT_GT(requests, 10);
    // Below 1.5 sends per request on average: for example 40 requests with 50 sends gives 1.25.
    EXPECT_LT(double(peer.received) / requests, 1.5)
        << peer.received << " sends for " << requests << " requests";
}

// Drives Sim::Converter directly, without sockets: four times Max_Senders senders, each on its own
// port, are all executed, but only recent senders stay in the memory used for replays.
TEST(Update_Odd_Peers, TheSimulatorKeepsABoundedMemoryOfSendersAndEvents) {
    Sim::Converter c(false, true);
    auto request = [](quint32 seq) {
        Packet p;
        p.code = Cmd_Query;
        p.seq = seq;
        return Encode_Packet(p);
    };
    const int senders = Sim::Max_Senders * 4;
    for (int i = 0; i < senders; ++i)
        c.Handle(Sim::Port_Kind::Boot, {0x7F000001u, quint16(40000 + i), 2008}, request(quint32(i)));
    EXPECT_EQ(c.executed, senders);
    // The latest sender's retry is answered from memory; the first one's was forgotten.
    c.Handle(Sim::Port_Kind::Boot, {0x7F000001u, quint16(40000 + senders - 1), 2008},
             request(quint32(senders - 1)));
    EXPECT_EQ(c.replayed, 1);
    // The first sender's repeat is executed again rather than replayed, since its entry was
    // dropped to keep the memory bounded.
    c.Handle(Sim::Port_Kind::Boot, {0x7F000001u, 40000, 2008}, request(0));
    EXPECT_EQ(c.replayed, 1);
    EXPECT_EQ(c.executed, senders + 1);

    Packet open;
    open.code = Cmd_Open;
    open.payload = Payload_Writer().u8(0).u32(0).u8(0).bytes;
    // Each Open with a new seq adds events; after five times Max_Events of them the list must stay
    // within Max_Events + 1 entries, yet not be empty.
    for (int i = 0; i < 5 * Sim::Converter::Max_Events; ++i) {
        open.seq = quint32(100000 + i);
        c.Handle(Sim::Port_Kind::Boot, {0x7F000001u, 50000, 2008}, Encode_Packet(open));
    }
    EXPECT_LE(c.events.size(), Sim::Converter::Max_Events + 1);
    EXPECT_GT(c.events.size(), 0);
}
