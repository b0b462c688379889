// The commissioning report and the comparison of two projects, on the largest project
// the editors write.
#include "app/Report.h"
#include "app/Report_Pdf.h"
#include "bench/Full_Project.h"
#include "common/Comon_State.h"
#include "image/Image_Diff.h"
#include "texts/Text_Table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

// A full report, from the project's files to the PDF's bytes.
void BM_Report_Pdf_Full_Project(benchmark::State& state) {
    Temp_Program p;
    bench::Write_Full_Project(p, QStringLiteral("PROJECTS/Full"));
    const QString dir = p.path(QStringLiteral("PROJECTS/Full"));
    Texts::Init_Text_Table();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray pdf = Forms::Report_Pdf_Bytes(Forms::Build_Report(dir, QDateTime::currentDateTime()),
                                                       UComon::T(Forms::Line_Report_Page));
        size = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["pdf_bytes"] = double(size);
}
BENCHMARK(BM_Report_Pdf_Full_Project)->Unit(benchmark::kMillisecond);

// Two full projects that differ in one rule, the one in place of the other.
struct Two_Full_Projects {
    Temp_Program p;
    QString a = p.path(QStringLiteral("PROJECTS/A"));
    QString b = p.path(QStringLiteral("PROJECTS/B"));
    Two_Full_Projects() {
        bench::Write_Full_Project(p, QStringLiteral("PROJECTS/A"));
        bench::Write_Full_Project(p, QStringLiteral("PROJECTS/B"));
        QByteArray rules = p.read(QStringLiteral("PROJECTS/B/DALI2_Access.xml"));
        rules.replace("Mnemonic=\"Rule 7\"", "Mnemonic=\"Rule 7\" Event=\"Short Press\"");
        p.write(QStringLiteral("PROJECTS/B/DALI2_Access.xml"), rules);
    }
};

void BM_Diff_Two_Full_Projects(benchmark::State& state) {
    Two_Full_Projects t;
    for (auto _ : state) {
        USaveBincc::Diff_Source a, b;
        QList<USaveBincc::Diff_Line> lines;
        if (!USaveBincc::Load_Diff_Source(t.a, a) || !USaveBincc::Load_Diff_Source(t.b, b) ||
            USaveBincc::Diff_Sources(a, b, lines) != USaveBincc::Diff_Status::Differ)
            state.SkipWithError("diff failed");
        benchmark::DoNotOptimize(lines.constData());
    }
}
BENCHMARK(BM_Diff_Two_Full_Projects)->Unit(benchmark::kMillisecond);

// The whole process, start to exit, as a script runs it (compare with BM_Cli_Build_Full_Project).
void BM_Cli_Diff_Two_Full_Projects(benchmark::State& state) {
    Two_Full_Projects t;
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/dravian-cli");
    for (auto _ : state) {
        QProcess proc;
        proc.start(cli, {QStringLiteral("diff"), t.a, t.b});
        if (!proc.waitForFinished(10000) || proc.exitCode() != 1)
            state.SkipWithError("dravian-cli diff failed");
    }
}
BENCHMARK(BM_Cli_Diff_Two_Full_Projects)->Unit(benchmark::kMillisecond)->UseRealTime();

// The report as a script makes it: the process, the PDF and its file.
void BM_Cli_Report_Pdf_Full_Project(benchmark::State& state) {
    Temp_Program p;
    bench::Write_Full_Project(p, QStringLiteral("PROJECTS/Full"));
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/dravian-cli");
    const QStringList args = {
        QStringLiteral("report"),
        p.path(QStringLiteral("PROJECTS/Full")),
        QStringLiteral("--out"),
        p.path(QStringLiteral("report.pdf")),
        QStringLiteral("--lng"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/LANGUAGE/English.lng")};
    for (auto _ : state) {
        QProcess proc;
        proc.start(cli, args);
        if (!proc.waitForFinished(10000) || proc.exitCode() != 0)
            state.SkipWithError("dravian-cli report failed");
    }
}
BENCHMARK(BM_Cli_Report_Pdf_Full_Project)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
