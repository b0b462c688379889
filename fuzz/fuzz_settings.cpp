// Feeds arbitrary bytes to the reader of the settings file.
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_Dir();
    Fuzz_Write(Forms::Settings_File_Path(), data, size);
    Forms::Read_Settings();
    Forms::Restore_Project();
    return 0;
}
