/*
 * Exchanges the three DALI tables with CSV files. Export_Csv turns a grid into records under the
 * table's header. Import_Csv matches the file's header to the table's names and fills a cleared
 * copy of the grid, which replaces the caller's grid only when every row is taken.
 * Export_Project_Table and Import_Project_Table load a project as the DALI window does. The import
 * then runs the confirmation checks on the changed tables and saves the affected project file
 * atomically. Refusals carry a text-table line, numbers and detail lines, which become one-line
 * English messages.
 */
#include "dali/DALI_Csv.h"

#include "common/Comon_State.h"
#include "common/Csv.h"
#include "common/Decimal_Number.h"
#include "common/Xml_File.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "image/Build_Image.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

using UComon::Cell_Grid;
using UComon::Trim;

namespace DALI {

namespace {

// The device file names a device by its element name; the exchange names its
// address and Enable value in columns of their own.
const char* const Address_Column = "Address";
const char* const Enable_Column = "Enable";

// The flag texts that device cells take and that the device file stores.
const QString One = QStringLiteral("1");
const QString Zero = QStringLiteral("0");

// The grid column of each name of the header, and the key column's name.
struct Table_Shape {
    QStringList names;
    QList<int> columns; // grid column of names[i]; -1: the device address
    int key = 0;        // index in names
    int rows = 0;       // rows the table holds
};

Table_Shape Shape_Of(Csv_Table table) {
    Table_Shape s;
    s.names = Csv_Header(table);
    switch (table) {
    case Csv_Table::Devices:
        // The address comes from the row, not from a grid column, so it maps to -1. The remaining
        // names map in header order to Enable, Min-Max and Recall.
        s.columns = {-1, DC_Enable, DC_Min_Max, DC_Recall};
        s.key = 0;
        s.rows = Device_Count;
        break;
    case Csv_Table::Functions:
        // Each function name maps onto the next grid column from FC_Function on.
        for (int i = 0; i < s.names.size(); ++i)
            s.columns << FC_Function + i;
        s.key = 0;
        s.rows = Function_Count;
        break;
    case Csv_Table::Rules:
        // Rule names start with Enable and continue with one grid column each.
        for (int i = 0; i < s.names.size(); ++i)
            s.columns << RC_Enable + i;
        s.key = 1; // DeviceSensor
        s.rows = Rule_Count;
        break;
    }
    return s;
}

Csv_Refusal Refuse(int line, QList<qint64> numbers = {}, QStringList details = {}) {
    return Csv_Refusal{line, std::move(numbers), std::move(details)};
}

// A record whose cells hold only blanks counts as blank.
bool Blank_Record(const QStringList& record) {
    for (const QString& cell : record)
        if (!Trim(cell).isEmpty())
            return false;
    return true;
}

// Every row of the table as a row that no project file names.
void Clear_Rows(Csv_Table table, Cell_Grid& g) {
    // An import starts from these defaults, so a row the file does not name ends up like an unused
    // row. Devices become disabled with the first dimming mode and recall level, functions become
    // blank, and rules become enabled, editable and blank.
    switch (table) {
    case Csv_Table::Devices:
        for (int r = 1; r <= Device_Count; ++r) {
            g.Set_Checked(DC_Enable, r, false);
            g.Set_Text(DC_Address, r, QString());
            g.Set_Text(DC_Dimming_Mode, r, Dimming_Modes()[0]);
            g.Set_Checked(DC_Min_Max, r, false);
            g.Set_Text(DC_Recall, r, Recall_Levels()[0]);
        }
        break;
    case Csv_Table::Functions:
        for (int k = 1; k <= Function_Count; ++k)
            for (int c = FC_Function; c < Function_Cols; ++c)
                g.Set_Text(c, k, QString());
        break;
    case Csv_Table::Rules:
        for (int r = 1; r <= Rule_Count; ++r) {
            g.Set_Checked(RC_Enable, r, true);
            g.Set_Read_Only(RC_Enable, r, false);
            for (int c = RC_DevSen; c < Rule_Cols; ++c) {
                g.Set_Text(c, r, QString());
                g.Set_Read_Only(c, r, false);
            }
        }
        break;
    }
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString Value_Detail(const QString& column, const QString& value) {
    return column + QStringLiteral(": ") + Quoted(value);
}

// Puts a device row's cells in place; false with the column refused.
bool Set_Device_Cell(Cell_Grid& g, int col, int r, const QString& value) {
    if (col == DC_Recall) {
        if (value.isEmpty())
            return true; // as a file without the element: "None"
        if (!Recall_Levels().contains(value))
            return false;
        g.Set_Text(col, r, value);
        return true;
    }
    // Enable and Min-Max Value: "1" or "0", as the device file stores them.
    if (value.isEmpty())
        return true;
    // Only the exact texts "1" and "0" are taken; "yes" or " 1" is refused.
    if (value != One && value != Zero)
        return false;
    g.Set_Checked(col, r, value == One);
    return true;
}

QString One_Line(const Csv_Refusal& r) {
    QString text = r.Message([](int line) { return Texts::Default_Text(line); });
    // The details are separate lines of the message; they are joined into one line for the command
    // line.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

Csv_Outcome Failed(const Csv_Refusal& r) { return {r.line, One_Line(r), {}}; }

// The tables of a project as the DALI window loads them.
struct Project_Tables {
    Cell_Grid devices, functions, rules;
    Load_Problem device_problem, rule_problem;
};

// The grids are initialised before loading. A load error of either file becomes the outcome at
// once, and a partial rule load becomes a warning of an otherwise successful outcome.
Csv_Outcome Load_Project(const QString& project_dir, Project_Tables& t) {
    auto english = [](int line) { return Texts::Default_Text(line); };
    const USaveBincc::Project_Files files = USaveBincc::Project_Files::In(project_dir);
    Init_Device_Grid(t.devices);
    Init_Function_Grid(t.functions);
    Init_Rule_Grid(t.rules);
    t.device_problem = Load_DALI_Devices(files.dali_access, t.devices);
    if (t.device_problem.Is_Error())
        return {t.device_problem.Cli_Line(), t.device_problem.Cli_Message(english), {}};
    t.rule_problem = Load_DALI2_Rules(files.dali2_access, t.functions, t.rules);
    if (t.rule_problem.Is_Error())
        return {t.rule_problem.Cli_Line(), t.rule_problem.Cli_Message(english), {}};
    Csv_Outcome o;
    if (!t.rule_problem.Ok())
        o.warnings.append({t.rule_problem.Cli_Line(), t.rule_problem.Cli_Message(english)});
    return o;
}

Cell_Grid& Grid_Of(Project_Tables& t, Csv_Table table) {
    // Any table other than devices and functions is the rule grid.
    return table == Csv_Table::Devices ? t.devices : table == Csv_Table::Functions ? t.functions : t.rules;
}

} // namespace

bool Csv_Table_From_Name(const QString& name, Csv_Table& table) {
    if (name == QLatin1String("devices"))
        table = Csv_Table::Devices;
    else if (name == QLatin1String("functions"))
        table = Csv_Table::Functions;
    else if (name == QLatin1String("rules"))
        table = Csv_Table::Rules;
    else
        return false;
    return true;
}

QStringList Csv_Header(Csv_Table table) {
    switch (table) {
    case Csv_Table::Devices:
        // Address and Enable lead, followed by the device options in their own order.
        return QStringList{QLatin1String(Address_Column), QLatin1String(Enable_Column)} +
               Device_Option_Names();
    case Csv_Table::Functions:
        return Function_Attribute_Names();
    case Csv_Table::Rules:
        break;
    }
    // Reached only for Rules; placing it outside the switch gives every path a return.
    return Rule_Attribute_Names();
}

QString Csv_Refusal::Message(const std::function<QString(int)>& line_text) const {
    // A refusal that is Ok has no message.
    if (Ok())
        return QString();
    QString text = UComon::Fill_Numbers(line_text(line), numbers);
    for (const QString& d : details)
        text += QLatin1Char('\n') + d;
    return text;
}

QByteArray Export_Csv(Csv_Table table, const Cell_Grid& cells) {
    UComon::Csv_Records records;
    records.append(Csv_Header(table));
    switch (table) {
    case Csv_Table::Devices:
        // Every device row is exported, used or not, up to the grid's size. The address is the row
        // minus one, so row 1 is address 0.
        for (int r = 1; r <= Device_Count && r < cells.Rows(); ++r)
            records.append({QString::number(r - 1), Device_Flag_Text(cells.Text(DC_Enable, r)),
                            Device_Flag_Text(cells.Text(DC_Min_Max, r)), cells.Text(DC_Recall, r)});
        break;
    case Csv_Table::Functions: {
        // Only the used rows are exported, capped at the table's size.
        const int used = qMin(cells.Used_Rows(FC_Function), Function_Count);
        for (int k = 1; k <= used; ++k) {
            QStringList row;
            for (int c = FC_Function; c < Function_Cols; ++c)
                row << cells.Text(c, k);
            records.append(row);
        }
        break;
    }
    case Csv_Table::Rules: {
        const int used = qMin(cells.Used_Rows(RC_DevSen), Rule_Count);
        for (int r = 1; r <= used; ++r) {
            // Enable is written as "Y" or "N", which Import_Csv reads back.
            QStringList row{cells.Checked(RC_Enable, r) ? QStringLiteral("Y") : QStringLiteral("N")};
            for (int c = RC_DevSen; c < Rule_Cols; ++c)
                row << cells.Text(c, r);
            records.append(row);
        }
        break;
    }
    }
    return UComon::Write_Csv(records);
}

Csv_Refusal Import_Csv(Csv_Table table, const QByteArray& bytes, Cell_Grid& cells) {
    const UComon::Csv_Read read = UComon::Read_Csv(bytes);
    // Each read error has its own line; only an unclosed quote also names its record.
    switch (read.error) {
    case UComon::Csv_Error::None:
        break;
    case UComon::Csv_Error::Not_Text:
        return Refuse(Csv_Not_Text_Line);
    case UComon::Csv_Error::No_Header:
        return Refuse(Csv_No_Header_Line);
    case UComon::Csv_Error::Bad_Separator:
        return Refuse(Csv_Bad_Separator_Line);
    case UComon::Csv_Error::Unclosed_Quote:
        return Refuse(Csv_Unclosed_Quote_Line, {read.error_record});
    }

    // The header: every name known, none twice, the key column present. Blanks
    // around a name, which a hand edit may leave, do not count.
    const Table_Shape shape = Shape_Of(table);
    const QStringList& header = read.records.first();
    QList<int> name_of_column; // index in shape.names of each file column
    // name_of_column gets one entry per file column: the index of its name, or -1 for a column
    // without a name.
    for (const QString& raw : header) {
        const QString name = Trim(raw);
        // A column without a name (a spreadsheet's separator at the end of the line)
        // is none, as long as its cells are empty.
        if (name.isEmpty()) {
            name_of_column << -1;
            continue;
        }
        const int known = int(shape.names.indexOf(name));
        if (known < 0)
            return Refuse(Csv_Unknown_Column_Line, {}, {Quoted(name)});
        if (name_of_column.contains(known))
            return Refuse(Csv_Twice_Column_Line, {}, {Quoted(name)});
        name_of_column << known;
    }
    // Only the key column is required; any other column left out of the file keeps the cleared
    // default.
    if (!name_of_column.contains(shape.key))
        return Refuse(Csv_Missing_Column_Line, {}, {Quoted(shape.names[shape.key])});

    // Rows: blank ones at the end are none.
    qsizetype rows = read.records.size() - 1;
    // Trailing blank records are dropped before the count. For example, 10 records followed by two
    // lines of separators count as 10.
    while (rows > 0 && Blank_Record(read.records[rows]))
        --rows;
    if (rows > shape.rows)
        return Refuse(Csv_Too_Many_Rows_Line, {rows, shape.rows});

    // The work is done on a cleared copy, so a refusal at any row leaves the caller's grid as it
    // was, and a successful import replaces every row.
    Cell_Grid g = cells;
    Clear_Rows(table, g);
    QHash<int, int> address_row; // device address -> row of the file
    for (int i = 1; i <= rows; ++i) {
        const QStringList& record = read.records[i];
        // The first record after the header (i = 1) is reported as row 2.
        const int file_row = i + 1; // as a spreadsheet numbers it, the header being row 1
        // A cell beyond the header, or under a column without a name, must be empty, as a
        // spreadsheet's trailing separator leaves it.
        for (qsizetype c = 0; c < record.size(); ++c)
            if ((c >= name_of_column.size() || name_of_column[c] < 0) && !record[c].isEmpty())
                return Refuse(Csv_Too_Many_Cells_Line, {file_row});
        // A column missing from the file, or a record shorter than the header, gives an empty
        // value.
        auto cell = [&](int name) {
            const int column = int(name_of_column.indexOf(name));
            return column >= 0 && column < record.size() ? record[column] : QString();
        };
        const QString key = cell(shape.key);
        if (Trim(key).isEmpty())
            return Refuse(Csv_Empty_Key_Line, {file_row}, {Quoted(shape.names[shape.key])});

        // Functions and rules fill the rows in file order. Devices go to the row of their address,
        // so address 5 lands in row 6, and an address given twice is refused naming both file
        // rows.
        int r = i;
        if (table == Csv_Table::Devices) {
            int address;
            if (!UComon::Try_Str_To_Int(key, address) || address < 0 || address >= Device_Count)
                return Refuse(Csv_Bad_Value_Line, {file_row}, {Value_Detail(shape.names[0], key)});
            if (address_row.contains(address))
                return Refuse(Csv_Same_Address_Line, {file_row, address_row.value(address)});
            address_row.insert(address, file_row);
            r = address + 1;
        }
        for (int name = 0; name < shape.names.size(); ++name) {
            const int col = shape.columns[name];
            // The device address has no grid column, and a name absent from the file leaves its
            // column at the cleared default.
            if (col < 0 || name_of_column.indexOf(name) < 0)
                continue;
            const QString value = cell(name);
            bool taken = true;
            if (table == Csv_Table::Devices) {
                taken = Set_Device_Cell(g, col, r, value);
            } else if (table == Csv_Table::Rules && col == RC_Enable) {
                // "Y" or "N" as the rule file stores it; an empty cell as a missing attribute.
                taken = value.isEmpty() || value == QLatin1String("Y") || value == QLatin1String("N");
                if (taken)
                    g.Set_Checked(col, r, value != QLatin1String("N"));
            } else {
                // Other cells are taken as written and refused only when XML could not store them.
                taken = UComon::Xml_Can_Hold(value);
                if (taken)
                    g.Set_Text(col, r, value);
            }
            if (!taken)
                return Refuse(Csv_Bad_Value_Line, {file_row}, {Value_Detail(shape.names[name], value)});
        }
    }
    // Reached only when every row was taken.
    cells = std::move(g);
    return {};
}

Csv_Refusal Read_Csv_File(const QString& path, QByteArray& bytes) {
    // Read with the default Links::Confined, so a CSV file that is a link leading out of its
    // folder is refused.
    const UComon::File_Problem problem = UComon::Read_Bounded_File(path, Max_Csv_File_Size, bytes);
    if (!problem.Ok())
        return Refuse(Csv_Unreadable_Line, {},
                      {QDir::toNativeSeparators(path), problem.reason.Text(UComon::T)});
    return {};
}

Csv_Refusal Write_Csv_File(const QString& path, const QByteArray& bytes) {
    UComon::File_Problem problem;
    if (!UComon::Save_File_Atomic(path, bytes, &problem))
        return Refuse(Csv_Not_Written_Line, {},
                      {QDir::toNativeSeparators(path), problem.reason.Text(UComon::T)});
    return {};
}

Csv_Refusal Check_Not_Project_File(const QString& project_dir, const QString& path) {
    // With no project folder, there is no project file to guard.
    if (project_dir.isEmpty())
        return {};
    const QFileInfo target(path);
    const USaveBincc::Project_Files files = USaveBincc::Project_Files::In(project_dir);
    for (const QString& f : {files.par_gen, files.dali_access, files.dali2_access}) {
        const QFileInfo project_file(f);
        // The same file however it is reached, or a file of the project folder with the
        // name of a project file in any letter case.
        const bool same = (target.exists() && project_file.exists() && target == project_file) ||
                          (target.absoluteDir() == project_file.absoluteDir() &&
                           target.fileName().compare(project_file.fileName(), Qt::CaseInsensitive) == 0);
        if (same)
            return Refuse(Csv_Project_File_Line, {}, {QDir::toNativeSeparators(path)});
    }
    return {};
}

Csv_Outcome Export_Project_Table(const QString& project_dir, Csv_Table table, const QString& out) {
    // The output path is compared with the project files before anything is loaded, so an export
    // over one of them is refused.
    const Csv_Refusal project_file = Check_Not_Project_File(project_dir, out);
    if (!project_file.Ok())
        return Failed(project_file);
    Project_Tables t;
    Csv_Outcome o = Load_Project(project_dir, t);
    // A load error ends the export; warnings are kept and returned on success.
    if (!o.Ok())
        return o;
    const Csv_Refusal written = Write_Csv_File(out, Export_Csv(table, Grid_Of(t, table)));
    if (!written.Ok())
        return Failed(written);
    return o;
}

Csv_Outcome Import_Project_Table(const QString& project_dir, Csv_Table table, const QString& in) {
    QByteArray bytes;
    const Csv_Refusal unread = Read_Csv_File(in, bytes);
    if (!unread.Ok())
        return Failed(unread);
    Project_Tables t;
    Csv_Outcome o = Load_Project(project_dir, t);
    if (!o.Ok())
        return o;
    // Rewriting DALI2_Access.xml would drop the rows that did not fit in its tables.
    if (table != Csv_Table::Devices && !t.rule_problem.Ok())
        return {o.warnings.first().line, o.warnings.first().message, {}};

    // Only the chosen grid changes, but the checks run on the functions and rules together. For
    // example, functions whose import leaves a rule pointing past the last used function are
    // refused.
    const Csv_Refusal refused = Import_Csv(table, bytes, Grid_Of(t, table));
    if (!refused.Ok())
        return Failed(refused);
    if (const auto failure = Check_DALI2_Tables(t.functions, t.rules, UComon::Read_Decimal_Separator()))
        return {
            failure->line, UComon::Fill_Numbers(Texts::Default_Text(failure->line), failure->numbers), {}};

    const USaveBincc::Project_Files files = USaveBincc::Project_Files::In(project_dir);
    UComon::File_Problem problem;
    // A device import rewrites only DALI_Access.xml. A function or rule import rewrites
    // DALI2_Access.xml from both grids.
    const QString path = table == Csv_Table::Devices ? files.dali_access : files.dali2_access;
    const bool saved = table == Csv_Table::Devices ? Save_DALI_Devices(path, t.devices, &problem)
                                                   : Save_DALI2_Rules(path, t.functions, t.rules, &problem);
    if (!saved)
        return {problem.line, problem.One_Line(), {}};
    // Returns the load warnings; only a device import can still have one here.
    return o;
}

} // namespace DALI
