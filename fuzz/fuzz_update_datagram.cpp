// Feeds arbitrary bytes to the update protocol's datagram decoder and payload reader.
#include "update/Boot_Protocol.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray datagram(reinterpret_cast<const char*>(data), qsizetype(size));
    UBoot::Packet p;
    if (!UBoot::Decode_Packet(datagram, p))
        return 0;
    // What decodes encodes back to the same bytes.
    if (UBoot::Encode_Packet(p) != datagram)
        __builtin_trap();
    // Reading every kind of reply from the payload never reads past it.
    UBoot::Payload_Reader r(p.payload);
    r.u8();
    r.u32();
    const quint16 n = r.u16();
    r.raw(n);
    r.raw(r.u8());
    (void)r.at_end();
    return 0;
}
