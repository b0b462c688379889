// The three DALI tables to and from CSV files, for spreadsheets: a header row of the
// project files' own names, then one row per used row of the table, each cell as the
// project file stores it.
//   devices:   Address (0..63), Enable, MIN_MAN_VALUE ("1"/"0"), RECALL_LEVEL
//   functions: the attributes of a function row of DALI2_Access.xml, in file order
//   rules:     the attributes of a rule row of DALI2_Access.xml, in file order
#pragma once

#include "common/Grid_Cells.h"
#include "dali/DALI_Check.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace DALI {

enum class Csv_Table { Devices, Functions, Rules };

// "devices", "functions" or "rules".
bool Csv_Table_From_Name(const QString& name, Csv_Table& table);

// The header row of a table's file.
QStringList Csv_Header(Csv_Table table);

// Largest CSV file that an import reads (a full rule table with long mnemonics is
// far below it).
inline constexpr qint64 Max_Csv_File_Size = 4 * 1024 * 1024;

// Text-table lines of the refusals and failures of the exchange.
inline constexpr int Csv_Unreadable_Line = 950;
inline constexpr int Csv_Not_Text_Line = 951;
inline constexpr int Csv_No_Header_Line = 952;
inline constexpr int Csv_Bad_Separator_Line = 953;
inline constexpr int Csv_Unclosed_Quote_Line = 954;
inline constexpr int Csv_Unknown_Column_Line = 955;
inline constexpr int Csv_Missing_Column_Line = 956;
inline constexpr int Csv_Twice_Column_Line = 957;
inline constexpr int Csv_Too_Many_Rows_Line = 958;
inline constexpr int Csv_Too_Many_Cells_Line = 959;
inline constexpr int Csv_Empty_Key_Line = 960;
inline constexpr int Csv_Bad_Value_Line = 961;
inline constexpr int Csv_Same_Address_Line = 962;
inline constexpr int Csv_Not_Written_Line = 963;
inline constexpr int Csv_Project_File_Line = 964;

// Why a file cannot be exchanged: a text-table line, the numbers for its "%d"s and
// what it names (a column, a value, a file and the reason).
struct Csv_Refusal {
    int line = 0;
    QList<qint64> numbers;
    QStringList details;

    bool Ok() const { return line == 0; }
    // The line's text with its numbers, then each detail on a line of its own.
    QString Message(const std::function<QString(int)>& line_text) const;
};

// The file of a table: its header row and its used rows (devices: all 64).
QByteArray Export_Csv(Csv_Table table, const UComon::Cell_Grid& cells);

// Replaces the table `cells` (the grid of that table, shaped as the file readers
// shape it) by the file's rows; a table row that the file does not fill gets the
// values of a row that a project file does not name. On a refusal `cells` is left
// as it was. Refused: a file that is not text, has no header, names a column the
// table does not have or twice, lacks the key column (Address, Function,
// DeviceSensor), has more rows than the table, a row with more cells than names, a
// row whose key cell is empty (the table would end there), a value that the project
// file cannot store as it is (Enable, MIN_MAN_VALUE, RECALL_LEVEL, Address, a
// character XML cannot hold), or one address twice. Blank rows at the end are no rows.
Csv_Refusal Import_Csv(Csv_Table table, const QByteArray& bytes, UComon::Cell_Grid& cells);

// Reads a CSV file of at most Max_Csv_File_Size bytes.
Csv_Refusal Read_Csv_File(const QString& path, QByteArray& bytes);
// Writes a CSV file whole and atomically.
Csv_Refusal Write_Csv_File(const QString& path, const QByteArray& bytes);

// Refuses (Csv_Project_File_Line) a CSV file that would replace one of the project
// files ParGen.xml, DALI_Access.xml, DALI2_Access.xml of the project in `project_dir`.
Csv_Refusal Check_Not_Project_File(const QString& project_dir, const QString& path);

// The outcome of an exchange with a project's files: a failure as its text-table
// line and English message on one line (as `dravian-cli check` prints it), and the
// load warnings.
struct Csv_Outcome {
    int line = 0;
    QString message;
    QList<Check_Warning> warnings;
    bool Ok() const { return line == 0; }
};

// Writes the table of the project in `project_dir` to `out`, as the DALI window
// loads it. A project file that the window cannot load is a failure.
Csv_Outcome Export_Project_Table(const QString& project_dir, Csv_Table table, const QString& out);

// Replaces the table of the project in `project_dir` by the file `in`, runs the DALI
// window's checks on the tables and writes the table's project file only when they
// pass; on any failure no file changes.
Csv_Outcome Import_Project_Table(const QString& project_dir, Csv_Table table, const QString& in);

} // namespace DALI
