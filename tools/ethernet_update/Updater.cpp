/*
 * Drives one update job from the job file to the converter. Run reads and checks the job, opens
 * the UDP link and asks which hardware answers. It then loads every file of the matching operation
 * list and hands each file to Run_Operation in order. Run_Operation walks one operation through
 * its optional steps and stops at the first failure. Request sends a single command and turns a
 * refusal into text, while Transfer cuts a file into chunks and streams them through the link. All
 * of them report through progress_ and the on_log and on_progress callbacks, and Request and
 * Transfer need the link_ that Run creates.
 */
#include "tools/ethernet_update/Updater.h"

#include "common/Ip_Address.h"
#include "tools/ethernet_update/Updater_Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace UBoot;

namespace Updater {
using UComon::IP_Address_Text;

namespace {

// Cap on the tries per port for the hardware query; the lower of this and the configured attempts
// is used, so three silent ports cost at most three times this many tries.
constexpr int Query_Attempts = 4;

// Upper-case hexadecimal with a 0x prefix and no padding, e.g. 255 gives 0xFF and 0x08000000 gives
// 0x8000000.
QString Hex(quint32 v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper(); }

} // namespace

// Accepts the reply only when its first payload byte is St_Ok; a link failure sets exit to
// Exit_No_Answer and a refusal sets it to Exit_Refused, with the link's text or the status text in
// error. Both error and exit must point somewhere, and reply keeps the answer for the caller to
// parse.
bool Updater::Request(quint32 address, quint16 port, quint8 code, const QByteArray& payload, Packet& reply,
                      QString* error, Update_Exit* exit, int attempts) {
    if (!link_->Exchange(address, port, code, payload, reply, error, attempts)) {
        *exit = Exit_No_Answer;
        return false;
    }
    // An empty reply payload has no status byte, so it is reported as a bad request rather than
    // read past its end.
    const quint8 status = reply.payload.isEmpty() ? quint8(St_Bad_Request) : quint8(reply.payload[0]);
    if (status != St_Ok) {
        *error = QStringLiteral("the converter refused the %1 request: %2")
                     .arg(QLatin1String(Command_Name(code)), QLatin1String(Status_Text(status)));
        *exit = Exit_Refused;
        return false;
    }
    return true;
}

Update_Exit Updater::Run(const QString& job_path, QString* error) {
    // A null error still gets a place to write, so every later path can assign *error without a
    // check.
    QString dummy;
    if (!error)
        error = &dummy;
    Log(QStringLiteral("Job %1").arg(QDir::toNativeSeparators(job_path)));
    // Job and file problems end with Exit_Job before the link is opened, so a bad job never
    // reaches the converter.
    if (!Read_Job(job_path, job_, error))
        return Exit_Job;
    if (!Check_Bank_Sizes(job_, error))
        return Exit_Job;
    if (!job_.title.isEmpty())
        Log(job_.title);
    progress_.job_title = job_.title;
    // Every file the job names is there before anything is sent.
    for (const Job_List* l : {&job_.standard, &job_.esp32})
        if (!Check_Files(*l, error))
            return Exit_Job;
    // The link is made per run with the timing given at construction; Request and Transfer use it,
    // so they must not run before this point.
    link_ = std::make_unique<Udp_Link>(timing_);
    if (!link_->Open(error))
        return Exit_No_Answer;

    // Which hardware: ask the application, else the boot loader on either port.
    Log(QStringLiteral("Asking the converter at %1 which hardware it has")
            .arg(IP_Address_Text(job_.ip_address)));
    progress_.phase = Updater_Line::Asking;
    Progress();
    Packet reply;
    bool answered = false;
    // Application port first, then the two boot ports; the first that answers wins, and the
    // failure texts of the silent ones are dropped because only the summary below is shown.
    for (quint16 port : {job_.application_port, job_.boot_port, job_.boot_port_sec}) {
        QString ignored;
        if (link_->Exchange(job_.ip_address, port, Cmd_Query, {}, reply, &ignored,
                            std::min(Query_Attempts, timing_.attempts))) {
            answered = true;
            break;
        }
    }
    if (!answered) {
        *error =
            QStringLiteral("the converter at %1 does not answer (application port %2, boot ports %3 and %4)")
                .arg(IP_Address_Text(job_.ip_address))
                .arg(job_.application_port)
                .arg(job_.boot_port)
                .arg(job_.boot_port_sec);
        return Exit_No_Answer;
    }
    // The answer is status, hardware, mode, a 16-bit field that is skipped, then a text prefixed
    // by its one-byte length; a short payload clears r.ok instead of reading out of range.
    Payload_Reader r(reply.payload);
    const quint8 status = r.u8(), hw = r.u8(), mode = r.u8();
    r.u16();
    const QByteArray text = r.raw(r.u8());
    // Only hardware codes 0 and 1 are accepted; any other value is treated as an unreadable
    // answer.
    if (!r.ok || status != St_Ok || hw > Hw_ESP32) {
        *error = QStringLiteral("the converter's answer to the hardware query cannot be understood");
        return Exit_Refused;
    }
    const bool esp32 = hw == Hw_ESP32;
    hardware = esp32 ? QStringLiteral("ESP32") : QStringLiteral("standard");
    Log(QStringLiteral("The converter has the %1 hardware (%2, %3)")
            .arg(hardware,
                 mode == Mode_Boot ? QStringLiteral("boot loader running")
                                   : QStringLiteral("application running"),
                 QString::fromLatin1(text)));

    // Each hardware has its own list, and only the one matching the answer is run, though both
    // lists' files were checked above.
    const Job_List& list = esp32 ? job_.esp32 : job_.standard;
    if (list.operations.isEmpty()) {
        *error = QStringLiteral("the job has no operation for the %1 hardware").arg(hardware);
        return Exit_Job;
    }
    // Every file of the list is read into memory before the first operation starts, so an
    // unreadable file fails the job before the converter has been changed.
    QList<QByteArray> files;
    for (const Job_Operation& op : list.operations) {
        QFile f(QDir::fromNativeSeparators(op.file_name));
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("the file %1 cannot be read: %2")
                         .arg(QDir::toNativeSeparators(op.file_name), f.errorString());
            return Exit_Job;
        }
        files.append(f.readAll());
    }
    progress_.operations = int(list.operations.size());
    for (int i = 0; i < list.operations.size(); ++i) {
        const Update_Exit e = Run_Operation(i, list.operations[i], files[i], list, esp32, error);
        // The operation's error gets a prefix naming its place and file, e.g. "operation 2 of 3
        // (app.bin): ...", and the first failing operation ends the run with later ones unsent.
        if (e != Exit_Ok) {
            *error = QStringLiteral("operation %1 of %2 (%3): %4")
                         .arg(i + 1)
                         .arg(list.operations.size())
                         .arg(QFileInfo(QDir::fromNativeSeparators(list.operations[i].file_name)).fileName(),
                              *error);
            return e;
        }
    }
    Log(QStringLiteral("Every operation succeeded (%1 requests, %2 sent again)")
            .arg(link_->stats().requests)
            .arg(link_->stats().retries));
    return Exit_Ok;
}

// Each step is optional, set by the operation's flags, and runs in a fixed order; the first
// failing request returns its exit code, leaving the converter where that step stopped.
Update_Exit Updater::Run_Operation(int index, const Job_Operation& op, const QByteArray& data,
                                   const Job_List& list, bool esp32, QString* error) {
    Update_Exit exit = Exit_Ok;
    Packet reply;
    const quint32 ip = op.ip_address;
    const qint64 size = data.size();
    progress_.operation = index + 1;
    progress_.file = QDir::toNativeSeparators(op.file_name);
    // Progress restarts at zero bytes of this file's size for each operation.
    progress_.done = 0;
    progress_.total = size;
    auto phase = [this](int p) {
        progress_.phase = p;
        Progress();
    };
    Log(QStringLiteral("Operation %1 of %2: %3, %4 bytes at %5")
            .arg(index + 1)
            .arg(progress_.operations)
            .arg(progress_.file)
            .arg(size)
            .arg(Hex(op.start_address)));

    if (op.go_to_boot_before) {
        phase(Updater_Line::To_Boot);
        // Restarting into the boot loader goes to the job's application port rather than the
        // operation's port.
        if (!Request(ip, job_.application_port, Cmd_Enter_Boot, {}, reply, error, &exit))
            return exit;
    }
    if (op.go_to_app_before) {
        phase(Updater_Line::To_App);
        if (!Request(ip, op.port, Cmd_Start, {}, reply, error, &exit))
            return exit;
    }

    // A session on the boot port, else on the secondary one.
    phase(Updater_Line::Opening);
    Payload_Writer open;
    // Session request: protection flag, the list's protection address, the count of protection
    // entries as one byte, then each entry.
    open.u8(op.protection_enabled ? 1 : 0).u32(list.address_protection).u8(quint8(job_.protections.size()));
    for (quint32 p : job_.protections)
        open.u32(p);
    quint16 port = op.port;
    // Only silence moves to the secondary port: a refusal returns at once, and an equal secondary
    // port is not tried twice. The port that answered is used for every later step of this
    // operation.
    if (!Request(ip, port, Cmd_Open, open.bytes, reply, error, &exit)) {
        if (exit != Exit_No_Answer || op.port_sec == op.port)
            return exit;
        Log(QStringLiteral("No answer on port %1, trying port %2").arg(op.port).arg(op.port_sec));
        port = op.port_sec;
        if (!Request(ip, port, Cmd_Open, open.bytes, reply, error, &exit))
            return exit;
    }
    Payload_Reader r(reply.payload);
    // Status byte, already checked by Request.
    r.u8();
    const quint8 hw = r.u8();
    // The converter's announced chunk size and window are trimmed to local limits, e.g. an
    // announced chunk of 2048 becomes 1400; a zero in either, or a short answer, ends the
    // operation.
    const int chunk = std::min<int>(Max_Chunk, r.u16());
    const int window = std::min<int>(timing_.window, r.u16());
    if (!r.ok || chunk <= 0 || window <= 0) {
        *error = QStringLiteral("the converter's answer to the session request cannot be understood");
        return Exit_Refused;
    }
    // The boot loader must report the same hardware as the first query, so files chosen for one
    // hardware are not written to the other.
    if ((hw == Hw_ESP32) != esp32) {
        *error = QStringLiteral("the boot loader reports other hardware than the application did");
        return Exit_Refused;
    }

    if (op.erase_memory) {
        phase(Updater_Line::Erasing);
        // The erase covers exactly the file's size from its start address, in the operation's
        // memory type.
        if (!Request(ip, port, Cmd_Erase,
                     Payload_Writer().u8(op.memory_type).u32(op.start_address).u32(quint32(size)).bytes,
                     reply, error, &exit))
            return exit;
    }

    phase(Updater_Line::Writing);
    if (!Transfer(ip, port, op, data, chunk, window, false, error, &exit))
        return exit;
    // The read-back sends read requests over the same ranges and compares each byte with the file,
    // with progress restarted at zero.
    if (op.read_back) {
        progress_.done = 0;
        phase(Updater_Line::Reading_Back);
        if (!Transfer(ip, port, op, data, chunk, window, true, error, &exit))
            return exit;
        Log(QStringLiteral("Read back: every byte equals the file"));
    }

    if (op.write_css) {
        phase(Updater_Line::Check_Record);
        // The check record holds the file's start address, size, the CRC-32 of the whole file and
        // the bank type, and goes out as a control record at the operation's check address.
        const QByteArray record =
            Payload_Writer().u32(op.start_address).u32(quint32(size)).u32(Crc32(data)).u8(op.bank_type).bytes;
        if (!Request(ip, port, Cmd_Control,
                     Payload_Writer()
                         .u8(op.command_css)
                         .u32(op.address_css)
                         .u16(quint16(record.size()))
                         .raw(record)
                         .bytes,
                     reply, error, &exit))
            return exit;
    }
    if (op.write_internal_data) {
        phase(Updater_Line::Internal_Data);
        // Internal data must fit one chunk; longer data fails as a job error before anything is
        // sent.
        if (op.wid_data.size() > Max_Chunk) {
            *error = QStringLiteral("the internal data is longer than %1 bytes").arg(Max_Chunk);
            return Exit_Job;
        }
        if (!Request(ip, port, Cmd_Control,
                     Payload_Writer()
                         .u8(op.wid_command)
                         .u32(op.wid_address)
                         .u16(quint16(op.wid_data.size()))
                         .raw(op.wid_data)
                         .bytes,
                     reply, error, &exit))
            return exit;
    }
    // The application is started on the port the session used.
    if (op.go_to_app_after) {
        phase(Updater_Line::To_App);
        if (!Request(ip, port, Cmd_Start, {}, reply, error, &exit))
            return exit;
        Log(QStringLiteral("Application started"));
    }
    phase(Updater_Line::Done);
    return Exit_Ok;
}

// Builds every request payload up front, then lets the link send them with up to window in flight,
// calling take for each reply. A write carries memory type, bank type, address, length and data; a
// read leaves out bank type and data. Returns false with exit and error set on silence, refusal, a
// mismatched range or a read-back difference.
bool Updater::Transfer(quint32 ip, quint16 port, const Job_Operation& op, const QByteArray& data, int chunk,
                       int window, bool read, QString* error, Update_Exit* exit) {
    const qint64 size = data.size();
    QList<QByteArray> payloads;
    // One payload per chunk, rounded up: 3000 bytes at a chunk of 1400 give 3 payloads of 1400,
    // 1400 and 200 bytes.
    payloads.reserve(int((size + chunk - 1) / chunk));
    for (qint64 at = 0; at < size; at += chunk) {
        const QByteArray part = data.mid(at, chunk);
        const quint32 address = op.start_address + quint32(at);
        Payload_Writer w;
        if (read)
            w.u8(op.memory_type).u32(address).u16(quint16(part.size()));
        else
            w.u8(op.memory_type).u8(op.bank_type).u32(address).u16(quint16(part.size())).raw(part);
        payloads.append(w.bytes);
    }
    // The read-back goes on past a difference, so that the lowest differing address is named.
    qint64 first_difference = -1;
    QString why;
    // Checks one reply by its payload index: index 2 at chunk 1400 means offset 2800, and n is the
    // rest of the file, at most one chunk. Returning false stops the run with why and exit set.
    auto take = [&](int index, const Packet& reply) {
        const qint64 at = qint64(index) * chunk;
        const int n = int(std::min<qint64>(chunk, size - at));
        const quint32 address = op.start_address + quint32(at);
        Payload_Reader rr(reply.payload);
        const quint8 status = rr.u8();
        if (!rr.ok || status != St_Ok) {
            why = QStringLiteral("at %1: the converter refused the %2 request: %3")
                      .arg(Hex(address), QLatin1String(Command_Name(read ? Cmd_Read : Cmd_Write)),
                           QLatin1String(Status_Text(rr.ok ? status : quint8(St_Bad_Request))));
            *exit = Exit_Refused;
            return false;
        }
        const quint32 got_address = rr.u32();
        const quint16 got_length = rr.u16();
        const QByteArray got = read ? rr.raw(got_length) : QByteArray();
        // The reply must echo the asked address and length and hold nothing more, so a reply for
        // another range is never taken for this chunk.
        if (!rr.at_end() || got_address != address || got_length != n) {
            why = QStringLiteral(
                      "at %1: the converter answered for another range (0x%2, %3 bytes) than asked for")
                      .arg(Hex(address))
                      .arg(got_address, 0, 16)
                      .arg(got_length);
            *exit = Exit_Refused;
            return false;
        }
        // Only the first differing byte of a chunk is kept, since the rest lie higher; across
        // chunks the lowest offset so far is kept, whichever reply is taken first.
        if (read)
            for (int i = 0; i < n; ++i)
                if (got[i] != data[at + i]) {
                    if (first_difference < 0 || at + i < first_difference) {
                        first_difference = at + i;
                        why = QStringLiteral("the read-back differs at %1: written 0x%2, read 0x%3")
                                  .arg(Hex(address + quint32(i)))
                                  .arg(quint8(data[at + i]), 2, 16, QLatin1Char('0'))
                                  .arg(quint8(got[i]), 2, 16, QLatin1Char('0'));
                    }
                    break;
                }
        // A differing chunk still counts as done, so progress reaches the total before the
        // difference is reported.
        progress_.done += n;
        Progress();
        return true;
    };
    int failed = -1;
    if (!link_->Exchange_Run(ip, port, read ? Cmd_Read : Cmd_Write, payloads, window, take, &why, &failed)) {
        // A false return with exit still Exit_Ok came from the link, not from take, so it is
        // silence; its address is the failed payload's chunk, e.g. start 0x8000000 and failed 3 at
        // chunk 1400 give 0x8001068.
        if (*exit == Exit_Ok)
            *exit = Exit_No_Answer;
        *error = *exit == Exit_No_Answer
                     ? QStringLiteral("at %1: %2")
                           .arg(Hex(op.start_address + quint32(failed) * quint32(chunk)), why)
                     : why;
        return false;
    }
    // A read-back difference is reported only once every reply is in, and its address is also kept
    // in outcome for the final log line.
    if (first_difference >= 0) {
        outcome.kind = Outcome_Kind::Read_Back;
        outcome.address = op.start_address + quint32(first_difference);
        *error = why;
        *exit = Exit_Refused;
        return false;
    }
    return true;
}

} // namespace Updater
