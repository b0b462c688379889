// Feeds arbitrary bytes to the bank file decoder.
#include "image/Image_Decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    USaveBincc::Decoded_Bank bank;
    QString reason;
    if (!USaveBincc::Decode_Bank(bytes, bank, &reason) && reason.isEmpty())
        __builtin_trap(); // a refusal always says why
    return 0;
}
