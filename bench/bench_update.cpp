// Writing the update job, and the stand-in updater against the simulator on
// loopback with 1 MB firmware files.
#include "image/Config_Image.h"
#include "test_support/Temp_Program.h"
#include "test_support/Update_Sim.h"
#include "update/Job_File.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

UBoot::Job_Request Request(const Temp_Program& p, const QString& ip) {
    UBoot::Job_Request r;
    r.ip_address = ip;
    r.option = 0;
    r.read_back = true;
    r.master_dir = p.path("MASTER");
    r.project_dir = p.path("PROJECTS/Hall");
    return r;
}

void BM_Update_Write_Job(benchmark::State& state) {
    Temp_Program p;
    const QString job = p.path(UBoot::Job_File_Name);
    const UBoot::Job_Request r = Request(p, "192.168.2.205");
    for (auto _ : state)
        benchmark::DoNotOptimize(UBoot::Write_Job(job, r));
}
BENCHMARK(BM_Update_Write_Job)->Unit(benchmark::kMicrosecond);

QByteArray Random_Bytes(int n) {
    QByteArray b(n, 0);
    QRandomGenerator gen(n);
    gen.fillRange(reinterpret_cast<quint32*>(b.data()), n / 4);
    return b;
}

// Option 0 with read-back: firmware, web files and bank file of the hardware the
// simulator plays. Range(0) is the share of lost packets in percent.
void BM_Updater_Option0_1MB(benchmark::State& state) {
    Temp_Program p;
    for (const char* firmware : {UBoot::Firmware_File, UBoot::ESP32_Firmware_File, UBoot::Web_Files_File})
        p.write(QStringLiteral("MASTER/") + QLatin1String(firmware), Random_Bytes(1 << 20));
    // The updater checks every file of the job before it sends anything.
    for (const USaveBincc::Bank_File_Info& b : USaveBincc::Bank_Files)
        p.write(QStringLiteral("PROJECTS/Hall/bin/") + QLatin1String(b.name), Random_Bytes(b.size));
    Sim_Process sim;
    const QStringList extra = {"--drop", QString::number(state.range(0)), "--seed", "3"};
    if (!sim.Start(p.path("memory"), extra)) {
        state.SkipWithError("the simulator does not start");
        return;
    }
    const QString job = p.path(UBoot::Job_File_Name);
    UBoot::Write_Job(job, Request(p, sim.address));
    for (auto _ : state) {
        const Updater_Run r = Run_Updater(job);
        if (r.code != 0) {
            state.SkipWithError(r.err.constData());
            break;
        }
    }
    sim.Stop();
}
// Several runs of each, so that the median says more than one lucky or unlucky run.
BENCHMARK(BM_Updater_Option0_1MB)
    ->Arg(0)
    ->Arg(10)
    ->Arg(30)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

namespace {
void BM_Update_Build_Job_Document(benchmark::State& state) {
    Temp_Program p;
    const UBoot::Job_Request r = Request(p, "192.168.2.205");
    for (auto _ : state) {
        QDomDocument doc;
        UBoot::Build_Job(r, doc);
        benchmark::DoNotOptimize(doc.toByteArray(2));
    }
}
BENCHMARK(BM_Update_Build_Job_Document)->Unit(benchmark::kMicrosecond);
} // namespace
