// Feeds arbitrary bytes to the update job reader, as the updater reads a job.
#include "update/Job_Reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    UBoot::Update_Job job;
    QString error;
    if (!UBoot::Parse_Job(bytes, job, &error) && error.isEmpty())
        __builtin_trap(); // a refusal always says why
    return 0;
}
