// Feeds arbitrary bytes to the reader of the settings file.
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_Dir();
    Fuzz_Write(UComon::Settings_File_Path(), data, size);
    UComon::Read_Settings();
    UComon::Restore_Project();
    return 0;
}
