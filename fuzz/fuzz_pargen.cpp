// Feeds arbitrary bytes as ParGen.xml to the communication settings reader and to the build.
#include "comm_settings/ParGen.h"
#include "fuzz/Fuzz_Support.h"
#include "image/Build_Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString dir = Fuzz_Dir() + QStringLiteral("/PROJECTS/P");
    const USaveBincc::Project_Files files = USaveBincc::Project_Files::In(dir);
    Fuzz_Write(files.par_gen, data, size);
    Comm_Settings::TParGen values;
    Comm_Settings::Load_ParGen(files.par_gen, values);
    USaveBincc::Config_Image image;
    USaveBincc::Bank_Buffers buffers;
    if (USaveBincc::Build_Image_From(files, image, buffers) && !buffers.Complete())
        __builtin_trap(); // a build that succeeds gives the whole set
    return 0;
}
