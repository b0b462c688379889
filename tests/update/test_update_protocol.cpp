// The datagrams of the update protocol: what is sent arrives whole or not at all.
#include "update/Boot_Protocol.h"
#include "update/Run_Outcome.h"

#include <gtest/gtest.h>

using namespace UBoot;

// The packet is encoded, decoded and its payload read back field by field; then every byte of the
// datagram is damaged in turn, and a datagram one byte short, one byte long or empty must also be
// refused by Decode_Packet.
TEST(Update_Protocol, PacketsRoundTripAndAnyDamagedByteIsRefused) {
    EXPECT_EQ(Crc32(QByteArray("123456789")), 0xCBF43926u); // the common check value

    Packet p;
    p.code = Cmd_Write;
    p.seq = 0xA1B2C3D4u;
    // The payload holds two one-byte fields, a 32-bit field, a 16-bit field and three raw bytes, 1
    // + 1 + 4 + 2 + 3 = 11 bytes, which the size check below adds between the header and the CRC.
    p.payload = Payload_Writer().u8(0).u8(2).u32(0x66000).u16(3).raw("abc").bytes;
    const QByteArray d = Encode_Packet(p);
    ASSERT_EQ(d.size(), Header_Size + p.payload.size() + Crc_Size);
    EXPECT_EQ(d.left(4), "DRVU");
    // Since 0xD4 is the lowest byte of 0xA1B2C3D4, the sequence number starts at offset 8, four
    // bytes after the end of the "DRVU" mark.
    EXPECT_EQ(quint8(d[8]), 0xD4); // little-endian sequence number

    Packet back;
    ASSERT_TRUE(Decode_Packet(d, back));
    EXPECT_EQ(back.code, p.code);
    EXPECT_EQ(back.seq, p.seq);
    EXPECT_EQ(back.payload, p.payload);
    Payload_Reader r(back.payload);
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(r.u8(), 2);
    EXPECT_EQ(r.u32(), 0x66000u);
    EXPECT_EQ(r.u16(), 3);
    EXPECT_EQ(r.raw(3), "abc");
    EXPECT_TRUE(r.at_end());
    EXPECT_EQ(r.u8(), 0); // reading past the end is noticed, never undefined
    // The read past the end clears ok, so a caller can read every field first and check ok once
    // afterwards.
    EXPECT_FALSE(r.ok);

    for (qsizetype i = 0; i < d.size(); ++i) {
        QByteArray bad = d;
        // XOR with 0x10 flips one bit of byte i, so each header, payload and CRC byte is damaged
        // once and every one of these must fail to decode.
        bad[i] = char(bad[i] ^ 0x10);
        EXPECT_FALSE(Decode_Packet(bad, back)) << "byte " << i;
    }
    EXPECT_FALSE(Decode_Packet(d.left(d.size() - 1), back));
    EXPECT_FALSE(Decode_Packet(d + 'x', back));
    EXPECT_FALSE(Decode_Packet(QByteArray(), back));
}

TEST(Update_Protocol, OutcomeLineOfTheLog) {
    using K = Outcome_Kind;
    struct Case {
        const char* log;
        K kind;
        double seconds;
        quint32 address;
    } cases[] = {
        {"12:00 Job x\n12:01 Outcome: done 1.25 s\n", K::Done, 1.25, 0},
        {"Outcome: silent 30.00 s", K::Silent, 30, 0},
        {"Outcome: refused 0.40 s\r\n", K::Refused, 0.4, 0},
        {"Outcome: job 0.01 s\n", K::Job, 0.01, 0},
        {"Outcome: read-back 2.00 s at 0x00066010\n", K::Read_Back, 2, 0x66010},
        // The last line counts; lines that are not understood give no outcome.
        {"Outcome: silent 1.00 s\nOutcome: done 2.00 s\n", K::Done, 2, 0},
        {"Outcome: read-back 2.00 s\n", K::Unknown, 0, 0},
        {"Outcome: done soon\n", K::Unknown, 0, 0},
        {"Update failed: the converter does not answer\n", K::Unknown, 0, 0},
        {"", K::Unknown, 0, 0},
    };
    for (const Case& c : cases) {
        const Update_Outcome o = Parse_Outcome(c.log);
        EXPECT_EQ(o.kind, c.kind) << c.log;
        EXPECT_DOUBLE_EQ(o.seconds, c.seconds) << c.log;
        EXPECT_EQ(o.address, c.address) << c.log;
        // Only the address is compared after going through Outcome_Line and back, and Unknown
        // cases are left out because they have no line to write.
        if (c.kind != K::Unknown) { // what the updater writes reads back the same
            EXPECT_EQ(Parse_Outcome(Outcome_Line(o).toUtf8()).address, o.address);
        }
    }
}
