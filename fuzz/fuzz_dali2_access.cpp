// Feeds arbitrary bytes as DALI2_Access.xml to the rule and function reader and to the build.
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "fuzz/Fuzz_Support.h"
#include "image/Build_Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString dir = Fuzz_Dir() + QStringLiteral("/PROJECTS/P");
    const USaveBincc::Project_Files files = USaveBincc::Project_Files::In(dir);
    Fuzz_Write(files.dali2_access, data, size);
    UComon::Cell_Grid functions, rules;
    DALI::Load_DALI2_Rules(files.dali2_access, functions, rules);
    USaveBincc::Config_Image image;
    USaveBincc::Bank_Buffers buffers;
    if (USaveBincc::Build_Image_From(files, image, buffers) && !buffers.Complete())
        __builtin_trap();
    return 0;
}
