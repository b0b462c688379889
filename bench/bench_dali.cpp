// The DALI access window: creation, opening with full tables, the checks, saving
// and one row operation on the rule table.
#include "common/Comon_State.h"
#include "common/UComon.h"
#include "common/UMessages.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "dali/UDALI_Access.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace UComon;
using namespace DALI;
using namespace Texts;

namespace {

// Full, valid tables: 64 enabled devices, 250 functions, 256 rules.
void Fill_Full(Cell_Grid& devices, Cell_Grid& functions, Cell_Grid& rules) {
    // Each Init_*_Grid gives its table the empty layout first. The three loops then fill every row
    // from 1 to the table's count, so the benchmarks below work on tables at their full size.
    Init_Device_Grid(devices);
    Init_Function_Grid(functions);
    Init_Rule_Grid(rules);
    for (int r = 1; r <= Device_Count; ++r) {
        devices.Set_Checked(DC_Enable, r, true);
        // Even rows get Min_Max checked and odd rows clear. The recall level cycles through
        // indices 0 to 2; for example, row 5 is clear and takes index 2.
        devices.Set_Checked(DC_Min_Max, r, r % 2 == 0);
        devices.Set_Text(DC_Recall, r, Recall_Levels()[r % 3]);
    }
    for (int k = 1; k <= Function_Count; ++k) {
        // The operation cycles through indices 0 to 10 and the channel through 0 to 80. Odd k take
        // Condition_Equal and a button event, and even k the third condition code and "12,5". For
        // example, k = 4 gives Operations()[4], Text_Of(Condition_Codes, 3), "12,5" and
        // Targets()[4].
        functions.Set_Text(FC_Function, k, Operations()[k % 11]);
        functions.Set_Text(FC_Condition, k,
                           QLatin1String(k % 2 ? Condition_Equal : Text_Of(Condition_Codes, 3)));
        functions.Set_Text(FC_Value, k,
                           k % 2 ? QLatin1String(Text_Of(Button_Events, 2)) : QStringLiteral("12,5"));
        functions.Set_Text(FC_Channel, k, Targets()[k % 81]);
        functions.Set_Text(FC_Brightness, k, "254");
        // Each function's next field names the one before it, so function 1 gets 0 and function
        // 250 gets 249.
        functions.Set_Text(FC_Next, k, QString::number(k - 1));
        functions.Set_Text(FC_Mnemonic, k, QStringLiteral("function %1").arg(k));
    }
    for (int r = 1; r <= Rule_Count; ++r) {
        // Holds the cells from RC_DevSen to the last column in column order. The loop below
        // indexes it by c - RC_DevSen, so its length must equal Rule_Cols - RC_DevSen. The
        // function reference is r % 250 joined to "function": rule 7 gives 7, rule 250 gives 0 and
        // rule 256 gives 6.
        const QStringList cells = {QLatin1String(Dev_Sen_Choices[Dev_Sen_Sensor].name),
                                   QLatin1String(Text_Of(Sensor_Type_Codes, 1)),
                                   "12",
                                   "3",
                                   "200",
                                   "1000",
                                   "5000",
                                   QString::number(r % 250) + QLatin1String(Function_Reference_Separator) +
                                       QStringLiteral("function"),
                                   QString::number(r),
                                   QString::number(Two_Bytes),
                                   QStringLiteral("rule %1").arg(r)};
        rules.Set_Checked(RC_Enable, r, true);
        for (int c = RC_DevSen; c < Rule_Cols; ++c)
            rules.Set_Text(c, r, cells[c - RC_DevSen]);
    }
}

// Sets the global Project_Dir, DALI_Access_File and DALI2_Access_File that the window and the
// saves read. It must therefore be constructed before any TFDALI_Access, and it writes both files
// from the full grids.
struct Full_Project {
    Temp_Program program;
    Full_Project() {
        Init_Text_Table();
        Project_Dir = program.path("PROJECTS/Demo");
        // mkpath creates the project folder and any missing parents, so the two saves below have a
        // folder to write into.
        QDir().mkpath(Project_Dir);
        DALI_Access_File = Project_Dir + QLatin1Char('/') + QLatin1String(Device_File_Name);
        DALI2_Access_File = Project_Dir + QLatin1Char('/') + QLatin1String(DALI2_File_Name);
        Cell_Grid devices, functions, rules;
        Fill_Full(devices, functions, rules);
        Save_DALI_Devices(DALI_Access_File, devices);
        Save_DALI2_Rules(DALI2_Access_File, functions, rules);
    }
};

void BM_DALI_FormCreate(benchmark::State& state) {
    Full_Project p;
    for (auto _ : state) {
        // The unique_ptr destroys the window at the end of each round, so each timed round covers
        // both building and tearing down one window.
        auto w = std::make_unique<TFDALI_Access>();
        benchmark::DoNotOptimize(w.get());
    }
}
BENCHMARK(BM_DALI_FormCreate)->Unit(benchmark::kMillisecond);

void BM_DALI_FormShow_Full_Tables(benchmark::State& state) {
    Full_Project p;
    // The window is shown and its events handled once before timing, which keeps the first show's
    // layout and paint out of the loop. Each round then times FormShow on the full project files
    // plus the repaint.
    TFDALI_Access w;
    w.show();
    QApplication::processEvents();
    for (auto _ : state) {
        w.FormShow();
        QApplication::processEvents(); // and the repaint
    }
}
BENCHMARK(BM_DALI_FormShow_Full_Tables)->Unit(benchmark::kMillisecond);

void BM_DALI_Controllo_dati_Full_Tables(benchmark::State& state) {
    Full_Project p;
    TFDALI_Access w;
    // The tables are loaded into the window once; the loop times only the checks. Only the last
    // round's result is kept, and a failure makes the whole run an error rather than timing an
    // early exit.
    w.FormShow();
    bool ok = false;
    for (auto _ : state)
        ok = w.Controllo_dati();
    if (!ok)
        state.SkipWithError("the full tables should pass");
}
BENCHMARK(BM_DALI_Controllo_dati_Full_Tables)->Unit(benchmark::kMillisecond);

void BM_DALI_Save_Both_Files(benchmark::State& state) {
    Full_Project p;
    // These grids are filled here, not taken from a window. Set against the bytes-only benchmark
    // below, this shows what writing the files adds.
    Cell_Grid devices, functions, rules;
    Fill_Full(devices, functions, rules);
    for (auto _ : state) {
        Save_DALI_Devices(DALI_Access_File, devices);
        Save_DALI2_Rules(DALI2_Access_File, functions, rules);
    }
}
BENCHMARK(BM_DALI_Save_Both_Files)->Unit(benchmark::kMillisecond);

// The same without the disk: what the save itself costs before the file system's
// flush (QSaveFile syncs each file to disk before it replaces the old one).
void BM_DALI_Save_Both_Files_Bytes_Only(benchmark::State& state) {
    // No Full_Project is needed: the bytes functions take only the grids and touch no paths or
    // folders.
    Cell_Grid devices, functions, rules;
    Fill_Full(devices, functions, rules);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DALI_Devices_Bytes(devices));
        benchmark::DoNotOptimize(DALI2_Rules_Bytes(functions, rules));
    }
}
BENCHMARK(BM_DALI_Save_Both_Files_Bytes_Only)->Unit(benchmark::kMillisecond);

void BM_DALI_Rule_Row_Insert(benchmark::State& state) {
    Full_Project p;
    TFDALI_Access w;
    w.show();
    w.FormShow();
    QApplication::processEvents();
    for (auto _ : state) {
        // Each call is followed by processEvents, so the repaint it causes is part of the timed
        // round.
        Insert_Row_ASG(w.ASG, 1, true);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DALI_Rule_Row_Insert)->Unit(benchmark::kMillisecond);

void BM_DALI_Rule_Row_Delete(benchmark::State& state) {
    Full_Project p;
    TFDALI_Access w;
    w.show();
    w.FormShow();
    QApplication::processEvents();
    for (auto _ : state) {
        Delete_Row_ASG(w.ASG, 1, true);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DALI_Rule_Row_Delete)->Unit(benchmark::kMillisecond);

// Insert Row on the full function table, as the button does it: the rows move and
// every reference to a moved function is renumbered (the last row's question is
// answered Yes).
void BM_DALI_Function_Row_Insert_With_References(benchmark::State& state) {
    Full_Project p;
    TFDALI_Access w;
    w.show();
    QApplication::processEvents();
    // Switching to the function page and putting the current cell on row 1 makes Btn_InsRowClick
    // act on the function table at row 1.
    w.PC_DALI->setCurrentWidget(w.TS_Functions);
    w.ACG->Set_Current_Cell(FC_Function, 1);
    // The handler answers every shown message with true, so the question gets Yes without a dialog
    // blocking the loop.
    Set_Message_Handler([](const Shown_Message&) { return true; });
    for (auto _ : state) {
        w.Btn_InsRowClick();
        QApplication::processEvents();
        state.PauseTiming();
        // Undo runs untimed, so every round inserts into the same full table rather than a growing
        // one.
        w.Undo(); // back to the full tables for the next round
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // An empty handler replaces the one that answers Yes before the function returns.
    Set_Message_Handler({});
}
BENCHMARK(BM_DALI_Function_Row_Insert_With_References)->Unit(benchmark::kMillisecond);

// Undo of a row operation on full tables, with the repaint.
void BM_DALI_Undo_Row_Operation(benchmark::State& state) {
    Full_Project p;
    TFDALI_Access w;
    w.show();
    QApplication::processEvents();
    w.PC_DALI->setCurrentWidget(w.TS_Set_Access);
    w.ASG->Set_Current_Cell(RC_DevSen, 1);
    Set_Message_Handler([](const Shown_Message&) { return true; });
    for (auto _ : state) {
        // Here the roles are the reverse of the benchmark above: the insert is untimed setup, and
        // only Undo with its repaint is measured.
        state.PauseTiming();
        w.Btn_InsRowClick();
        QApplication::processEvents();
        state.ResumeTiming();
        w.Undo();
        QApplication::processEvents();
    }
    Set_Message_Handler({});
}
BENCHMARK(BM_DALI_Undo_Row_Operation)->Unit(benchmark::kMillisecond);

} // namespace
