// Readers facing a document nested 100000 levels deep: each refuses it at once.
#include "app/Settings.h"
#include "comm_settings/ParGen.h"
#include "common/Comon_State.h"
#include "dali/DALI_Files.h"
#include "image/Build_Image.h"
#include "test_support/Temp_Program.h"

#include <QDir>

#include <benchmark/benchmark.h>

namespace {

using namespace UComon;
using namespace Comm_Settings;
using namespace Forms;

QByteArray Deep_Document() {
    return QByteArray("<a>").repeated(100000) + "x" + QByteArray("</a>").repeated(100000);
}

// One refusal of the deep ParGen.xml (700 KB: beyond its size limit) by the
// communication window's reader and by the build.
void BM_Refuse_100000_Levels_ParGen(benchmark::State& state) {
    Temp_Program p;
    QDir().mkpath(p.path("P"));
    p.write("P/ParGen.xml", Deep_Document());
    const USaveBincc::Project_Files files = USaveBincc::Project_Files::In(p.path("P"));
    for (auto _ : state) {
        TParGen v;
        if (Load_ParGen(files.par_gen, v).Ok())
            state.SkipWithError("the deep file was not refused");
        USaveBincc::Config_Image image;
        USaveBincc::Bank_Buffers buffers;
        if (USaveBincc::Build_Image_From(files, image, buffers))
            state.SkipWithError("the build took the deep file");
    }
}
BENCHMARK(BM_Refuse_100000_Levels_ParGen)->Unit(benchmark::kMillisecond);

// The deep DALI2_Access.xml (within its size limit: refused for its depth) by the DALI
// window's reader and by the build.
void BM_Refuse_100000_Levels_DALI2(benchmark::State& state) {
    Temp_Program p;
    QDir().mkpath(p.path("P"));
    p.write("P/DALI2_Access.xml", Deep_Document());
    const USaveBincc::Project_Files files = USaveBincc::Project_Files::In(p.path("P"));
    Cell_Grid functions, rules;
    for (auto _ : state) {
        if (DALI::Load_DALI2_Rules(files.dali2_access, functions, rules).kind !=
            DALI::Load_Problem::Not_Well_Formed)
            state.SkipWithError("the deep file was not refused");
        USaveBincc::Config_Image image;
        USaveBincc::Bank_Buffers buffers;
        if (USaveBincc::Build_Image_From(files, image, buffers))
            state.SkipWithError("the build took the deep file");
    }
}
BENCHMARK(BM_Refuse_100000_Levels_DALI2)->Unit(benchmark::kMillisecond);

// The same for the settings file at start-up.
void BM_Refuse_100000_Levels_Settings(benchmark::State& state) {
    Temp_Program p;
    Set_Program_Folders(p.dir());
    p.write("Dravian.xml", Deep_Document());
    for (auto _ : state) {
        Read_Settings();
        benchmark::DoNotOptimize(Device_IP);
    }
}
BENCHMARK(BM_Refuse_100000_Levels_Settings)->Unit(benchmark::kMillisecond);

} // namespace
