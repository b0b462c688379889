/*
 * Implements the datagram format: a table-driven CRC-32, packet encoding with a 12-byte header,
 * the payload and a CRC-32 over both. It also has the matching strict decoder and English texts
 * for status and command codes used in error messages.
 */
#include "update/Boot_Protocol.h"

#include <array>
#include <cstring>

namespace UBoot {

namespace {

// Eight tables, so that eight bytes are taken per step (the datagrams of an update
// carry megabytes, each checked on both sides).
using Crc_Tables = std::array<std::array<quint32, 256>, 8>;
// t[0] is the usual byte-at-a-time table; t[k][i] extends t[k-1][i] by one more zero byte, so t[k]
// gives a byte's effect k bytes further on and eight lookups fold eight bytes.
constexpr Crc_Tables Make_Crc_Tables() {
    Crc_Tables t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (quint32 i = 0; i < 256; ++i)
        for (int k = 1; k < 8; ++k)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}
constexpr Crc_Tables Crc_Table = Make_Crc_Tables();

} // namespace

quint32 Crc32(const char* data, qsizetype size, quint32 crc) {
    // Inverting on entry and exit lets a previous result be passed as crc to continue over further
    // data, and the zero default gives the standard start value.
    crc = ~crc;
    const auto* p = reinterpret_cast<const quint8*>(data);
    const auto& t = Crc_Table;
    for (; size >= 8; size -= 8, p += 8) {
        // The running CRC is folded into the first four bytes, read little-endian; the next four
        // take no CRC part.
        const quint32 lo =
            crc ^ (quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
        const quint32 hi = quint32(p[4]) | quint32(p[5]) << 8 | quint32(p[6]) << 16 | quint32(p[7]) << 24;
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    // Fewer than eight remaining bytes are taken one at a time.
    for (; size > 0; --size, ++p)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

QByteArray Encode_Packet(const Packet& p) {
    Payload_Writer w;
    // 4 magic, 1 version, 1 code, 2 length and 4 sequence bytes make the 12-byte header, so an
    // empty payload gives a 16-byte datagram.
    w.raw(QByteArray(Packet_Magic, 4))
        .u8(Protocol_Version)
        .u8(p.code)
        .u16(quint16(p.payload.size()))
        .u32(p.seq);
    w.raw(p.payload);
    w.u32(Crc32(w.bytes));
    return w.bytes;
}

bool Decode_Packet(const QByteArray& d, Packet& p) {
    // The size check comes first so memcmp never reads past a short datagram.
    if (d.size() < Header_Size + Crc_Size || std::memcmp(d.constData(), Packet_Magic, 4) != 0)
        return false;
    Payload_Reader r(d);
    r.raw(4);
    if (r.u8() != Protocol_Version)
        return false;
    const quint8 code = r.u8();
    const quint16 length = r.u16();
    const quint32 seq = r.u32();
    // The length field must account for the datagram's exact size, so trailing or missing bytes
    // reject it.
    if (length > Max_Payload || d.size() != Header_Size + length + Crc_Size)
        return false;
    const QByteArray payload = r.raw(length);
    const quint32 crc = r.u32();
    if (!r.at_end() || crc != Crc32(d.constData(), Header_Size + length))
        return false;
    p.code = code;
    p.seq = seq;
    p.payload = payload;
    return true;
}

const char* Status_Text(quint8 status) {
    switch (status) {
    case St_Ok:
        return "done";
    case St_Out_Of_Range:
        return "the address lies outside the converter's memory";
    case St_No_Session:
        return "no session is open";
    case St_Bad_Memory_Type:
        return "the converter has no memory of that type";
    case St_Bad_Request:
        return "the converter did not understand the request";
    case St_Protected:
        return "the memory there is protected";
    case St_Wrong_Port:
        return "the request is not served on that port";
    }
    return "unknown status";
}

const char* Command_Name(quint8 code) {
    // The reply flag is stripped so a reply code names the same command as its request.
    switch (code & ~Reply_Flag) {
    case Cmd_Query:
        return "query";
    case Cmd_Enter_Boot:
        return "enter boot loader";
    case Cmd_Open:
        return "open";
    case Cmd_Erase:
        return "erase";
    case Cmd_Write:
        return "write";
    case Cmd_Read:
        return "read";
    case Cmd_Control:
        return "control record";
    case Cmd_Start:
        return "start application";
    }
    return "unknown";
}

} // namespace UBoot
