// converter-sim: plays a converter on a loopback address for the stand-in updater,
// keeps the memory it receives and shows the configuration written into it.
#include "common/Comon_State.h"
#include "common/Ip_Address.h"
#include "common/Xml_File.h"
#include "image/Bank_Dump.h"
#include "image/Config_Image.h"
#include "tools/converter_sim/Sim_Converter.h"
#include "update/Job_File.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <QVariant>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

using namespace UComon;

namespace {

// Printed to stdout for --help, and to stderr after each parse error by the usage lambda in main.
constexpr const char* Usage =
    "usage: converter-sim --address 127.0.0.N [--hardware standard|esp32] [--drop PERCENT]\n"
    "                     [--duplicate PERCENT] [--reorder PERCENT] [--seed N] [--memory-out DIR]\n"
    "                     [--corrupt ADDRESS] [--protect ADDRESS] [--start-in-boot] [--no-port PORT]\n"
    "Plays a converter on a loopback address. --drop, --duplicate and --reorder lose, double\n"
    "or hold back (behind the next one) that share of the datagrams in each direction.\n"
    "Commands on the standard input: save, print, quit.\n";

// The handler only sets this flag. The stop_check timer in main reads it every 50 ms and quits the
// event loop from the Qt thread.
std::atomic<bool> g_stop{false};
extern "C" void On_Signal(int) { g_stop = true; }

// Flushing after each line means a process reading this output through a pipe sees every event
// when it happens, not when the buffer fills.
void Say(const QString& s) {
    std::fputs(qPrintable(s + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Sits between the UDP sockets and Sim::Converter. Each datagram received may be dropped, held
// back once, or handled twice, and each reply faces the same three draws on its way out. At most
// one datagram per direction is held at a time.
class Simulator : public QObject {
public:
    // main checks each value is between 0 and 100.
    struct Impairment {
        double drop = 0, duplicate = 0, reorder = 0; // percent of the datagrams, each way
    };
    // The same seed and the same order of datagrams give the same drop, duplicate and reorder
    // choices.
    Simulator(Sim::Converter& c, const Impairment& how, quint32 seed)
        : converter_(c), how_(how), random_(seed) {
        // A datagram held back goes out after the next one, or after a moment when none follows.
        flush_.setSingleShot(true);
        // Each hold restarts this single-shot timer, so a held datagram waits about 2 ms when
        // nothing follows it. The timeout releases both directions.
        flush_.setInterval(2);
        connect(&flush_, &QTimer::timeout, this, [this] {
            Release_In();
            Release_Out();
        });
    }

    // One socket per port, parented to the Simulator so it lives as long as the Simulator does.
    // The port kind is captured so Receive knows which kind of port the data came in on. Returns
    // false after printing the reason when the bind fails.
    bool Listen(quint32 address, quint16 port, Sim::Port_Kind kind) {
        auto* s = new QUdpSocket(this);
        if (!s->bind(QHostAddress(address), port)) {
            std::fprintf(stderr, "converter-sim: cannot listen on %s port %u: %s\n",
                         qPrintable(IP_Address_Text(address)), port, qPrintable(s->errorString()));
            return false;
        }
        // Room for every request of a window in flight.
        s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(1 << 20));
        s->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, QVariant(1 << 20));
        connect(s, &QUdpSocket::readyRead, this, [this, s, kind] { Receive(s, kind); });
        return true;
    }

    // Writes the memory into `dir`: the written ranges and the bank files found.
    bool Save(const QString& dir, QStringList* banks) {
        // mkpath also creates missing parent folders and succeeds when the folder already exists.
        if (!QDir().mkpath(dir)) {
            std::fprintf(stderr, "converter-sim: cannot make the folder %s\n", qPrintable(dir));
            return false;
        }
        QByteArray map;
        const Sim::Memory& m = converter_.memory();
        bool ok = true;
        // Written() gives [start, end) pairs. Start 0x1000 with end 0x1400 writes
        // region_00001000.bin and the map line "0x00001000 1024 region_00001000.bin".
        for (const auto& [start, end] : m.Written()) {
            const QString name = QStringLiteral("region_%1.bin").arg(start, 8, 16, QLatin1Char('0'));
            // ok comes last so that every file is still tried after an earlier failure.
            ok = Write_File(Join(dir, name), m.Read(start, end - start)) && ok;
            map += QStringLiteral("0x%1 %2 %3\n")
                       .arg(start, 8, 16, QLatin1Char('0'))
                       .arg(end - start)
                       .arg(name)
                       .toUtf8();
        }
        // Where the update job puts the bank files of this hardware.
        for (const USaveBincc::Bank_File_Info& b : USaveBincc::Bank_Files) {
            const QString path = Join(dir, QLatin1String(b.name));
            // A bank is saved only when it belongs to this hardware kind and its whole range was
            // written; its path is returned to the caller for printing.
            if (b.esp32 == converter_.esp32() && m.Is_Written(b.address, quint32(b.size))) {
                ok = Write_File(path, m.Read(b.address, quint32(b.size))) && ok;
                banks->append(path);
            } else {
                QFile::remove(path); // no stale bank of an earlier run
            }
        }
        // The map is written last, and its result is combined with those of the data files.
        return Write_File(Join(dir, QStringLiteral("memory.map")), map) && ok;
    }

private:
    static QString Join(const QString& dir, const QString& name) { return dir + QLatin1Char('/') + name; }
    // Saves through Save_File_Atomic and reports the reason on stderr when that fails.
    static bool Write_File(const QString& path, const QByteArray& bytes) {
        UComon::File_Problem problem;
        if (UComon::Save_File_Atomic(path, bytes, &problem))
            return true;
        std::fprintf(stderr, "converter-sim: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(problem.reason.Text(Texts::Default_Text)));
        return false;
    }
    // At 25 the result is true when a draw in [0, 100) falls below 25, about one time in four. A
    // zero share makes no draw at all.
    bool Chance(double percent) {
        return percent > 0 && std::uniform_real_distribution<double>(0, 100)(random_) < percent;
    }

    // Keeps the receiving socket and port kind, so a held datagram is handled later as if it had
    // just arrived and its reply leaves through the same socket.
    struct In_Datagram {
        QUdpSocket* socket;
        Sim::Port_Kind kind;
        QByteArray data;
        QHostAddress from;
        quint16 port;
    };
    struct Out_Datagram {
        QUdpSocket* socket;
        QByteArray bytes;
        QHostAddress to;
        quint16 port;
    };

    // Drains the socket until readDatagram returns a negative count. At most 2048 bytes of each
    // datagram are kept.
    void Receive(QUdpSocket* s, Sim::Port_Kind kind) {
        char buffer[2048];
        QHostAddress from;
        quint16 port = 0;
        for (;;) {
            const qint64 got = s->readDatagram(buffer, sizeof buffer, &from, &port);
            if (got < 0)
                break;
            In_Datagram in{s, kind, QByteArray(buffer, got), from, port};
            if (Chance(how_.drop))
                continue;
            // While a datagram is held, no reorder is drawn for the others; they pass straight
            // through.
            if (!held_in_ && Chance(how_.reorder)) {
                held_in_ = in;
                flush_.start();
                continue;
            }
            Process(in);
            if (Chance(how_.duplicate))
                Process(in);
            // The held datagram goes after the one just handled, which is the reordering itself.
            Release_In();
        }
    }
    // std::exchange empties held_in_ before Process runs.
    void Release_In() {
        if (auto held = std::exchange(held_in_, std::nullopt))
            Process(*held);
    }

    void Process(const In_Datagram& in) {
        // Cleared before each Handle, so only this datagram's events are printed.
        converter_.events.clear(); // told already
        // The peer is the sender's IPv4 address and port, plus the local port the datagram arrived
        // on.
        const Sim::Peer peer{in.from.toIPv4Address(), in.port, in.socket->localPort()};
        const std::optional<QByteArray> reply = converter_.Handle(in.kind, peer, in.data);
        for (const QString& event : converter_.events)
            Say(QStringLiteral("converter-sim: ") + event);
        // No value means the converter gives no answer; otherwise the reply goes back to the
        // sender from the receiving socket.
        if (reply)
            Send({in.socket, *reply, in.from, in.port});
    }

    // The outbound mirror of Receive, applied to each reply.
    void Send(const Out_Datagram& out) {
        if (Chance(how_.drop))
            return;
        if (!held_out_ && Chance(how_.reorder)) {
            held_out_ = out;
            flush_.start();
            return;
        }
        out.socket->writeDatagram(out.bytes, out.to, out.port);
        if (Chance(how_.duplicate))
            out.socket->writeDatagram(out.bytes, out.to, out.port);
        Release_Out();
    }
    // Writes directly rather than through Send, so a held reply faces no second drop or duplicate
    // draw.
    void Release_Out() {
        if (auto held = std::exchange(held_out_, std::nullopt))
            held->socket->writeDatagram(held->bytes, held->to, held->port);
    }

    Sim::Converter& converter_;
    Impairment how_;
    std::mt19937 random_;
    std::optional<In_Datagram> held_in_;
    std::optional<Out_Datagram> held_out_;
    QTimer flush_;
};

} // namespace

// Parses the options, checks the address, builds the converter, listens on each open port and runs
// the event loop. When the loop ends it prints counters, saves and prints the memory, and exits
// with the save result.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString address_text, memory_out;
    bool esp32 = false, start_in_boot = false;
    Simulator::Impairment how;
    // Random unless --seed is given.
    quint32 seed = std::random_device{}();
    QList<quint32> corrupt, protect;
    QList<int> closed_ports;
    // Exit code 2 for each usage error.
    auto usage = [](const char* detail) {
        std::fprintf(stderr, "converter-sim: %s\n%s", detail, Usage);
        return 2;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A value option given last has no value and falls through to the unknown-option error.
        const bool has_value = i + 1 < args.size();
        int v = 0;
        if (a == QLatin1String("--address") && has_value) {
            address_text = args[++i];
        } else if (a == QLatin1String("--hardware") && has_value) {
            const QString h = args[++i].toLower();
            if (h != QLatin1String("standard") && h != QLatin1String("esp32"))
                return usage("--hardware is standard or esp32");
            esp32 = h == QLatin1String("esp32");
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(Usage, stdout);
            return 0;
        } else if ((a == QLatin1String("--drop") || a == QLatin1String("--duplicate") ||
                    a == QLatin1String("--reorder")) &&
                   has_value) {
            bool ok = false;
            // The value 12.5 is accepted; anything outside 0 to 100, or not a number, is refused.
            const double v = args[++i].toDouble(&ok);
            if (!ok || v < 0 || v > 100)
                return usage("--drop, --duplicate and --reorder take a share in percent, 0 to 100");
            (a == QLatin1String("--drop")        ? how.drop
             : a == QLatin1String("--duplicate") ? how.duplicate
                                                 : how.reorder) = v;
        } else if (a == QLatin1String("--seed") && has_value && Try_Str_To_Int(args[i + 1], v)) {
            // A negative value wraps: -1 becomes 4294967295.
            seed = quint32(v);
            ++i;
        } else if (a == QLatin1String("--memory-out") && has_value) {
            memory_out = args[++i];
        } else if (a == QLatin1String("--corrupt") && has_value && Try_Str_To_Int(args[i + 1], v)) {
            corrupt.append(quint32(v));
            ++i;
        } else if (a == QLatin1String("--protect") && has_value && Try_Str_To_Int(args[i + 1], v)) {
            protect.append(quint32(v));
            ++i;
        } else if (a == QLatin1String("--no-port") && has_value && Try_Str_To_Int(args[i + 1], v)) {
            closed_ports.append(v);
            ++i;
        } else if (a == QLatin1String("--start-in-boot")) {
            start_in_boot = true;
        } else {
            return usage("unknown or incomplete option");
        }
    }
    quint32 address = 0;
    if (address_text.isEmpty() || !Parse_IP_Address(address_text, address))
        return usage("--address is a loopback address such as 127.0.0.5");
    if (!Is_Loopback_Address(address))
        return usage("the simulator only listens on loopback addresses (127.0.0.0/8)");

    // Corrupt and protect addresses are applied before any socket listens, so the first request
    // already meets them.
    Sim::Converter converter(esp32, start_in_boot);
    for (quint32 c : corrupt)
        converter.Corrupt_At(c);
    for (quint32 p : protect)
        converter.Protect_At(p);
    Simulator sim(converter, how, seed);
    const struct {
        int port;
        Sim::Port_Kind kind;
    } ports[] = {{UBoot::Application_Port, Sim::Port_Kind::Application},
                 {UBoot::Boot_Port, Sim::Port_Kind::Boot},
                 {UBoot::Boot_Port_Sec, Sim::Port_Kind::Boot}};
    // --no-port leaves that port without a listener. Any bind failure ends the program with code
    // 1.
    for (const auto& p : ports)
        if (!closed_ports.contains(p.port) && !sim.Listen(address, quint16(p.port), p.kind))
            return 1;

    // Returns true when there is no folder to save to. With print set, each bank file saved is
    // dumped to stdout.
    auto save_and_print = [&](bool print) {
        QStringList banks;
        const bool saved = memory_out.isEmpty() || sim.Save(memory_out, &banks);
        if (!memory_out.isEmpty() && saved)
            Say(QStringLiteral("converter-sim: memory written to %1")
                    .arg(QDir::toNativeSeparators(memory_out)));
        if (print) {
            if (memory_out.isEmpty()) {
                Say(QStringLiteral("converter-sim: no --memory-out folder, so no configuration to print"));
            } else if (banks.isEmpty()) {
                Say(QStringLiteral("converter-sim: no configuration has been written"));
            }
            for (const QString& b : std::as_const(banks)) {
                Say(QStringLiteral("converter-sim: configuration in %1").arg(QDir::toNativeSeparators(b)));
                // Printed as dravian-cli dump prints it.
                QByteArray dump;
                QString error;
                const bool sound = USaveBincc::Dump_Bank_File(b, USaveBincc::Dump_Format::Text, dump, error);
                // The dump is written even when it is not sound, so partial output comes before
                // the error.
                std::fwrite(dump.constData(), 1, size_t(dump.size()), stdout);
                std::fflush(stdout);
                if (!sound)
                    std::fprintf(stderr, "converter-sim: %s\n", qPrintable(error));
            }
        }
        return saved;
    };

    std::signal(SIGINT, On_Signal);
    std::signal(SIGTERM, On_Signal);
    QTimer stop_check;
    QObject::connect(&stop_check, &QTimer::timeout, &app, [&] {
        if (g_stop)
            app.quit();
    });
    stop_check.start(50);
    // Commands on the standard input.
    std::thread([&app, &save_and_print] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString cmd = QString::fromStdString(line).trimmed();
            QMetaObject::invokeMethod(&app, [cmd, &app, &save_and_print] {
                if (cmd == QLatin1String("save"))
                    save_and_print(false);
                else if (cmd == QLatin1String("print"))
                    save_and_print(true);
                else if (cmd == QLatin1String("quit"))
                    app.quit();
                else if (!cmd.isEmpty())
                    Say(QStringLiteral("converter-sim: commands are save, print and quit"));
            });
        }
    }).detach();

    Say(QStringLiteral(
            "converter-sim: listening on %1 (application port %2, boot ports %3 and %4), %5 hardware")
            .arg(IP_Address_Text(address))
            .arg(UBoot::Application_Port)
            .arg(UBoot::Boot_Port)
            .arg(UBoot::Boot_Port_Sec)
            .arg(esp32 ? "ESP32" : "standard"));
    app.exec();
    Say(QStringLiteral("converter-sim: %1 requests carried out, %2 retries answered again")
            .arg(converter.executed)
            .arg(converter.replayed));
    // The final save and print decide the exit code.
    const bool saved = save_and_print(true);
    // _Exit does not flush stdio buffers, so both streams are flushed here.
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit ends the process without waiting on the detached thread, which may still be blocked in
    // getline.
    std::_Exit(saved ? 0 : 1); // the input thread may still wait for a line
}
