// The CSV exchange of a full rule table (256 rules with long, awkward mnemonics):
// export to a file, import from a file, and the command line's whole import
// (project loaded, table replaced, checks, file saved).
#include "common/Comon_State.h"
#include "dali/DALI_Csv.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "image/Build_Image.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <benchmark/benchmark.h>

using namespace UComon;
using namespace DALI;
using namespace Texts;

namespace {

// Only function 1 is filled, and it is the one every rule's "1 - light" reference names. Each
// mnemonic holds a non-ASCII letter, a semicolon, double quotes, a comma and a CRLF line break,
// which puts the CSV quoting of separators, quotes and line breaks to work.
void Full_Rules(Cell_Grid& functions, Cell_Grid& rules) {
    Init_Function_Grid(functions);
    Init_Rule_Grid(rules);
    functions.Set_Text(FC_Function, 1, "Toggle");
    functions.Set_Text(FC_Condition, 1, "No Condition");
    functions.Set_Text(FC_Value, 1, "1");
    for (int r = 1; r <= Rule_Count; ++r) {
        const QStringList cells = {"Sensor",
                                   "Push Button",
                                   "12",
                                   "3",
                                   "200",
                                   "1000",
                                   "5000",
                                   "1 - light",
                                   QString::number(r),
                                   "2",
                                   QString::fromUtf8("Büro %1; \"Nord\", stairs\r\nsecond line").arg(r)};
        rules.Set_Checked(RC_Enable, r, true);
        for (int c = RC_DevSen; c < Rule_Cols; ++c)
            rules.Set_Text(c, r, cells[c - RC_DevSen]);
    }
}

void BM_DALI_Csv_Export_Full_Rule_Table(benchmark::State& state) {
    Temp_Program program;
    Cell_Grid functions, rules;
    Full_Rules(functions, rules);
    const QString path = program.path("rules.csv");
    for (auto _ : state) {
        // Each round both builds the CSV text and writes the file; r.line is passed to
        // DoNotOptimize so the result stays live.
        const Csv_Refusal r = Write_Csv_File(path, Export_Csv(Csv_Table::Rules, rules));
        benchmark::DoNotOptimize(r.line);
    }
}
BENCHMARK(BM_DALI_Csv_Export_Full_Rule_Table)->Unit(benchmark::kMillisecond);

void BM_DALI_Csv_Import_Full_Rule_Table(benchmark::State& state) {
    Temp_Program program;
    Cell_Grid functions, rules;
    Full_Rules(functions, rules);
    const QString path = program.path("rules.csv");
    // The file is written once, before timing. Each round reads it and imports it into the same
    // target grid, so the time covers reading and parsing, not exporting.
    Write_Csv_File(path, Export_Csv(Csv_Table::Rules, rules));
    Cell_Grid target;
    Init_Rule_Grid(target);
    for (auto _ : state) {
        QByteArray bytes;
        Read_Csv_File(path, bytes);
        const Csv_Refusal r = Import_Csv(Csv_Table::Rules, bytes, target);
        benchmark::DoNotOptimize(r.line);
    }
}
BENCHMARK(BM_DALI_Csv_Import_Full_Rule_Table)->Unit(benchmark::kMillisecond);

void BM_DALI_Csv_Import_Full_Rule_Table_Into_Project(benchmark::State& state) {
    Temp_Program program;
    Init_Text_Table();
    Cell_Grid functions, rules;
    Full_Rules(functions, rules);
    const QString dir = program.path("PROJECTS/Bench");
    // The project file is written from the full rules so that Import_Project_Table has a project
    // to load. Each round replaces its rule table from the CSV, runs the checks and saves, and a
    // failed outcome ends the run with its message.
    program.write("PROJECTS/Bench/DALI2_Access.xml", DALI2_Rules_Bytes(functions, rules));
    const QString path = program.path("rules.csv");
    Write_Csv_File(path, Export_Csv(Csv_Table::Rules, rules));
    for (auto _ : state) {
        const Csv_Outcome o = Import_Project_Table(dir, Csv_Table::Rules, path);
        if (!o.Ok())
            state.SkipWithError(o.message.toUtf8().constData());
    }
}
BENCHMARK(BM_DALI_Csv_Import_Full_Rule_Table_Into_Project)->Unit(benchmark::kMillisecond);

} // namespace
