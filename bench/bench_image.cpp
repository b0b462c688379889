// Compiling a full project into its bank files: in the program and as dravian-cli.
#include "bench/Full_Project.h"
#include "image/Build_Image.h"
#include "test_support/Temp_Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

void BM_Build_And_Write_Full_Project(benchmark::State& state) {
    Temp_Program p;
    bench::Write_Full_Project(p, QStringLiteral("PROJECTS/Full"));
    const QString dir = p.path(QStringLiteral("PROJECTS/Full"));
    // The file set, image and buffers are made once and reused by every round. A failed build or
    // write marks the run as an error, and the bank buffer is kept live.
    const USaveBincc::Project_Files files = USaveBincc::Project_Files::In(dir);
    USaveBincc::Config_Image image;
    USaveBincc::Bank_Buffers buffers;
    for (auto _ : state) {
        if (!USaveBincc::Build_Image_From(files, image, buffers) ||
            !USaveBincc::Write_Bank_Files(dir, buffers))
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(buffers.bank.constData());
    }
}
BENCHMARK(BM_Build_And_Write_Full_Project)->Unit(benchmark::kMillisecond);

// The whole process, start to exit, as a script runs it.
void BM_Cli_Build_Full_Project(benchmark::State& state) {
    Temp_Program p;
    bench::Write_Full_Project(p, QStringLiteral("PROJECTS/Full"));
    // The command line tool is taken from the benchmark executable's folder. Each round starts a
    // new process and waits up to 10000 ms; a timeout or a nonzero exit marks an error.
    // UseRealTime is needed because the work runs in another process that the benchmark's CPU time
    // would not count.
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/dravian-cli");
    const QStringList args = {QStringLiteral("build"), p.path(QStringLiteral("PROJECTS/Full"))};
    for (auto _ : state) {
        QProcess proc;
        proc.start(cli, args);
        if (!proc.waitForFinished(10000) || proc.exitCode() != 0)
            state.SkipWithError("dravian-cli build failed");
    }
}
BENCHMARK(BM_Cli_Build_Full_Project)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
