/*
 * Plays the converter's flash memory and its boot-loader and application protocol without sockets.
 * Memory keeps 4 KiB pages, created on first write; any byte without a page reads 0xFF. It also
 * keeps a set of merged written ranges, which erases cut back. `Converter::Handle` decodes each
 * datagram and, for a retry from the same sender, returns the kept reply. Otherwise it calls
 * `Execute`. On the application port, `Execute` answers Query and Enter_Boot. On the boot port it
 * answers Query, Open and Start, and the memory commands only within a session that Open starts
 * and Start or Enter_Boot ends.
 */
#include "tools/converter_sim/Sim_Converter.h"

#include "update/Boot_Protocol.h"

#include <algorithm>

using namespace UBoot;

namespace Sim {

// Walks the span one page piece at a time, with `n` capped at the page's end. Example: address
// 0xFF0, length 0x20 reads 16 bytes from page 0 at offset 0xFF0, then 16 from page 1 at offset 0.
// Missing pages keep the preset 0xFF.
QByteArray Memory::Read(quint32 address, quint32 length) const {
    QByteArray out(qsizetype(length), char(0xFF));
    for (quint32 i = 0; i < length;) {
        const quint32 a = address + i;
        const quint32 page = a / Page_Size, offset = a % Page_Size;
        const quint32 n = std::min(length - i, Page_Size - offset);
        const auto it = pages_.find(page);
        if (it != pages_.end())
            std::copy_n(it->second.constData() + offset, n, out.data() + i);
        i += n;
    }
    return out;
}

// A page is created filled with 0xFF on first touch, so its unwritten bytes still read as erased.
void Memory::Write(quint32 address, const QByteArray& data) {
    const quint32 length = quint32(data.size());
    for (quint32 i = 0; i < length;) {
        const quint32 a = address + i;
        const quint32 page = a / Page_Size, offset = a % Page_Size;
        const quint32 n = std::min(length - i, Page_Size - offset);
        auto it = pages_.find(page);
        if (it == pages_.end())
            it = pages_.emplace(page, QByteArray(Page_Size, char(0xFF))).first;
        std::copy_n(data.constData() + i, n, it->second.data() + offset);
        i += n;
    }
    // An empty write marks nothing, so no zero-length range enters `written_`.
    if (length)
        Mark_Written(address, address + length);
}

// Erase never creates a page, since a missing page already reads 0xFF. The span is removed from
// the written set whether or not it had been written.
void Memory::Erase(quint32 address, quint32 length) {
    for (quint32 i = 0; i < length;) {
        const quint32 a = address + i;
        const quint32 page = a / Page_Size, offset = a % Page_Size;
        const quint32 n = std::min(length - i, Page_Size - offset);
        const auto it = pages_.find(page);
        if (it != pages_.end())
            std::fill_n(it->second.data() + offset, n, char(0xFF));
        i += n;
    }
    if (length)
        Unmark(address, address + length);
}

// Ranges are half-open and keyed by start. `upper_bound` finds the first range starting after
// `start`; the range before it is taken in when it ends at or after `start`, so touching ranges
// merge too. Example: with [0,10) and [20,30), marking [10,20) leaves the single range [0,30).
void Memory::Mark_Written(quint32 start, quint32 end) {
    // Merge with every range that touches [start, end).
    auto it = written_.upper_bound(start);
    if (it != written_.begin() && std::prev(it)->second >= start)
        --it;
    while (it != written_.end() && it->first <= end) {
        start = std::min(start, it->first);
        end = std::max(end, it->second);
        it = written_.erase(it);
    }
    written_.emplace(start, end);
}

// Cuts [start, end) out of the set. Each overlapping range is erased, and its parts left of
// `start` and right of `end` are put back. Example: from [0,100), unmarking [40,60) leaves [0,40)
// and [60,100).
void Memory::Unmark(quint32 start, quint32 end) {
    auto it = written_.upper_bound(start);
    if (it != written_.begin())
        --it;
    while (it != written_.end() && it->first < end) {
        const quint32 s = it->first, e = it->second;
        // Only the range just before `start` can end at or below it; it is skipped untouched.
        if (e <= start) {
            ++it;
            continue;
        }
        it = written_.erase(it);
        if (s < start)
            written_.emplace(s, start);
        // The right remainder begins at `end`, so continuing from it ends the loop.
        if (e > end)
            it = written_.emplace(end, e).first;
    }
}

// Ranges are merged and never touch, so a written span must lie inside one range; only the range
// starting at or before `address` is checked. The 64-bit sum keeps `address + length` from
// wrapping.
bool Memory::Is_Written(quint32 address, quint32 length) const {
    auto it = written_.upper_bound(address);
    if (it == written_.begin())
        return false;
    --it;
    return it->first <= address && quint64(it->second) >= quint64(address) + length;
}

Converter::Converter(bool esp32, bool start_in_boot) : esp32_(esp32), boot_(start_in_boot) {}

// A span hits a sector when it starts before the sector's end and ends after its start. It is
// checked against each `Protect_At` sector and, while the session's protection is on, against the
// sector holding the Open address. Example: protection at 0x12345 guards [0x12000, 0x13000).
bool Converter::Protected(quint32 address, quint32 length) const {
    const auto in_sector = [&](quint32 sector) {
        return quint64(address) < quint64(sector) + Page_Size && quint64(address) + length > sector;
    };
    for (quint32 sector : protected_)
        if (in_sector(sector))
            return true;
    return protection_ && in_sector(protection_address_ & ~(Page_Size - 1));
}

// Undecodable datagrams and replies, which have `Reply_Flag` set, get no answer and are not
// counted.
std::optional<QByteArray> Converter::Handle(Port_Kind kind, const Peer& from, const QByteArray& datagram) {
    Packet p;
    if (!Decode_Packet(datagram, p) || (p.code & Reply_Flag))
        return std::nullopt;
    // Past `Max_Events`, all but the newest `Max_Events / 2` lines are dropped. Example: at 1001
    // lines, 501 go and 500 stay.
    if (events.size() > Max_Events)
        events.erase(events.begin(), events.end() - Max_Events / 2);
    auto found = kept_.find(from);
    if (found == kept_.end()) {
        // The memory of retries is bounded: the sender heard from longest ago is forgotten.
        if (kept_.size() >= Max_Senders) {
            // A linear scan finds the smallest `last_use`, the sender heard from longest ago.
            auto oldest = kept_.begin();
            for (auto it = kept_.begin(); it != kept_.end(); ++it)
                if (it->last_use < oldest->last_use)
                    oldest = it;
            kept_.erase(oldest);
        }
        found = kept_.insert(from, Sender{});
    }
    Sender& sender = *found;
    // `uses_` is one counter for all senders, so `last_use` orders senders by their latest
    // request.
    sender.last_use = ++uses_;
    // A retry is recognised only when both the sequence number and the whole datagram match. A
    // reused sequence number with other bytes is executed anew. A kept "no reply" is replayed as
    // no reply.
    for (const Kept& k : sender.kept)
        if (k.seq == p.seq && k.request == datagram) {
            ++replayed;
            return k.reply;
        }
    std::optional<QByteArray> reply = Execute(kind, p.code, p.seq, p.payload);
    // Every executed request is kept, even those without a reply. A sender keeps at most
    // `Kept_Requests` of them, the oldest dropped first.
    sender.kept.push_back({p.seq, datagram, reply});
    if (sender.kept.size() > size_t(Kept_Requests))
        sender.kept.pop_front();
    return reply;
}

std::optional<QByteArray> Converter::Execute(Port_Kind kind, quint8 code, quint32 seq,
                                             const QByteArray& payload) {
    Payload_Reader in(payload);
    Payload_Writer out;
    // The reply payload is the status byte followed by whatever `out` holds when `reply` is
    // called.
    auto reply = [&](quint8 status) {
        Packet r;
        r.code = code | Reply_Flag;
        r.seq = seq;
        r.payload = Payload_Writer().u8(status).raw(out.bytes).bytes;
        return std::optional<QByteArray>(Encode_Packet(r));
    };
    const char* hardware = esp32_ ? "ESP32" : "standard";

    if (kind == Port_Kind::Application) {
        // Returning here skips the `executed` count.
        if (boot_)
            return std::nullopt; // no application runs to answer
        ++executed;
        if (code == Cmd_Query) {
            const QByteArray text = QByteArray("converter-sim ") + hardware + " application";
            // Query answer: hardware byte, mode, `Max_Chunk`, a one-byte text length, then the
            // text.
            out.u8(esp32_ ? Hw_ESP32 : Hw_Standard)
                .u8(Mode_Application)
                .u16(Max_Chunk)
                .u8(quint8(text.size()));
            out.raw(text);
            return reply(St_Ok);
        }
        // Entering the boot loader closes any session, so memory commands then need a new Open.
        if (code == Cmd_Enter_Boot) {
            boot_ = true;
            session_ = false;
            events << QStringLiteral("restart into the boot loader");
            return reply(St_Ok);
        }
        return reply(St_Wrong_Port);
    }

    // On the boot port every decoded request counts as executed, refused ones included.
    ++executed;
    switch (code) {
    case Cmd_Query: {
        const QByteArray text =
            QByteArray("converter-sim ") + hardware + (boot_ ? " boot loader" : " application");
        out.u8(esp32_ ? Hw_ESP32 : Hw_Standard).u8(boot_ ? Mode_Boot : Mode_Application).u16(Max_Chunk);
        out.u8(quint8(text.size())).raw(text);
        return reply(St_Ok);
    }
    case Cmd_Open: {
        // The payload is flags, the protection address, a word count and that many 32-bit words,
        // which are only logged. Trailing bytes give `St_Bad_Request` before any state changes.
        // Open also works from the application state, switching to the boot loader; bit 0 of
        // `flags` turns the session's protection on.
        const quint8 flags = in.u8();
        const quint32 address = in.u32();
        const quint8 count = in.u8();
        QStringList words;
        for (int i = 0; i < count; ++i)
            words << QStringLiteral("0x%1").arg(in.u32(), 0, 16);
        if (!in.at_end())
            return reply(St_Bad_Request);
        if (!boot_)
            events << QStringLiteral("the application hands over to the boot loader");
        boot_ = true;
        session_ = true;
        protection_ = flags & 1;
        protection_address_ = address;
        events << QStringLiteral("session opened, protection %1 at 0x%2 (%3)")
                      .arg(protection_ ? "on" : "off")
                      .arg(address, 0, 16)
                      .arg(words.join(QLatin1Char(' ')));
        // Open answers with the hardware byte, `Max_Chunk` and `Max_Window`.
        out.u8(esp32_ ? Hw_ESP32 : Hw_Standard).u16(Max_Chunk).u16(Max_Window);
        return reply(St_Ok);
    }
    // Start leaves the boot loader and clears the session and its protection; sectors from
    // `Protect_At` stay guarded.
    case Cmd_Start:
        if (!in.at_end())
            return reply(St_Bad_Request);
        boot_ = false;
        session_ = false;
        protection_ = false;
        events << QStringLiteral("application started");
        return reply(St_Ok);
    default:
        break;
    }

    // Any code not handled above meets this check first, so an unknown code outside a session gets
    // `St_No_Session`, not `St_Bad_Request`.
    if (!session_)
        return reply(St_No_Session);
    switch (code) {
    case Cmd_Erase: {
        const quint8 type = in.u8();
        const quint32 address = in.u32(), length = in.u32();
        if (!in.at_end())
            return reply(St_Bad_Request);
        // Memory type 0 is the only one accepted.
        if (type != 0)
            return reply(St_Bad_Memory_Type);
        // Checked in 64 bits so that `address + length` cannot wrap past 32 bits.
        if (quint64(address) + length > Memory_Size)
            return reply(St_Out_Of_Range);
        if (Protected(address, length))
            return reply(St_Protected);
        // Erase needs no alignment: any byte span is set to 0xFF.
        memory_.Erase(address, length);
        events << QStringLiteral("erased 0x%1, %2 bytes").arg(address, 0, 16).arg(length);
        return reply(St_Ok);
    }
    case Cmd_Write: {
        const quint8 type = in.u8();
        // The bank-type byte is read only to advance the reader; its value is not checked.
        in.u8(); // bank type
        const quint32 address = in.u32();
        const quint16 length = in.u16();
        const QByteArray data = in.raw(length);
        if (!in.at_end() || length > Max_Chunk)
            return reply(St_Bad_Request);
        if (type != 0)
            return reply(St_Bad_Memory_Type);
        if (quint64(address) + length > Memory_Size)
            return reply(St_Out_Of_Range);
        if (Protected(address, length))
            return reply(St_Protected);
        memory_.Write(address, data);
        // The reply echoes the address and length, not the data.
        out.u32(address).u16(length);
        return reply(St_Ok);
    }
    // Read does not consult protection, so protected sectors can still be read back.
    case Cmd_Read: {
        const quint8 type = in.u8();
        const quint32 address = in.u32();
        const quint16 length = in.u16();
        if (!in.at_end() || length > Max_Chunk)
            return reply(St_Bad_Request);
        if (type != 0)
            return reply(St_Bad_Memory_Type);
        if (quint64(address) + length > Memory_Size)
            return reply(St_Out_Of_Range);
        QByteArray data = memory_.Read(address, length);
        // A `Corrupt_At` byte inside the span is inverted in the returned copy only, so the memory
        // keeps its true value. Example: 0xFF reads as 0x00.
        for (quint32 c : std::as_const(corrupt_))
            if (c >= address && c < address + length)
                data[qsizetype(c - address)] = char(~data[qsizetype(c - address)]);
        out.u32(address).u16(length).raw(data);
        return reply(St_Ok);
    }
    // Control writes like Write but without a memory type. `command` is only logged, along with
    // the bytes in hex.
    case Cmd_Control: {
        const quint8 command = in.u8();
        const quint32 address = in.u32();
        const quint16 length = in.u16();
        const QByteArray data = in.raw(length);
        if (!in.at_end() || length > Max_Chunk)
            return reply(St_Bad_Request);
        if (quint64(address) + length > Memory_Size)
            return reply(St_Out_Of_Range);
        if (Protected(address, length))
            return reply(St_Protected);
        memory_.Write(address, data);
        events << QStringLiteral("control record 0x%1 at 0x%2: %3")
                      .arg(command, 2, 16, QLatin1Char('0'))
                      .arg(address, 0, 16)
                      .arg(QString::fromLatin1(data.toHex(' ')));
        return reply(St_Ok);
    }
    default:
        // Inside a session, an unknown code is refused with `St_Bad_Request`.
        return reply(St_Bad_Request);
    }
}

} // namespace Sim
