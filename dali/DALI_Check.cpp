/*
 * Checks the DALI-2 function and rule tables before they may be saved, and runs the same checks on
 * a project's files. Check_DALI2_Tables walks the used function rows, then the enabled rule rows,
 * and stops at the first failing cell with its text-table line and numbers. Check_DALI_Project
 * first loads both project files into fresh grids. A load error becomes the failure, and a rule
 * file loaded only partly becomes a warning.
 */
#include "dali/DALI_Check.h"

#include "common/Comon_State.h"
#include "common/Decimal_Number.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "texts/Text_Table.h"

using UComon::Cell_Grid;
using UComon::Trim;

namespace DALI {

namespace {

// The whole text is an integer (the program's conversion) within [low, high].
bool In_Range(const QString& text, int low, int high) {
    int v;
    // Fails for any text the program's conversion refuses, as well as for a number outside the
    // bounds.
    return UComon::Try_Str_To_Int(text, v) && v >= low && v <= high;
}

std::optional<Check_Failure> Fail(int line, int row) { return Check_Failure{line, {row}}; }

// The cell of a rule's attribute within the range the schema gives it.
bool In_Range(const Cell_Grid& rules, int r, Rule_Attribute_Index a) {
    // Rule attribute cells follow the Enable column in schema order, so attribute a sits in column
    // RC_Enable + a.
    return In_Range(rules.Text(int(RC_Enable) + int(a), r), Rule_Attributes[a].min, Rule_Attributes[a].max);
}
std::optional<Check_Failure> Fail(int line, int row, int bound) { return Check_Failure{line, {row, bound}}; }

} // namespace

std::optional<Check_Failure> Check_DALI2_Tables(const Cell_Grid& functions, const Cell_Grid& rules,
                                                QChar separator) {
    // Functions: every used row needs a condition that fits its event, or a number.
    const int function_rows = qMin(functions.Rows() - 1, Function_Count);
    int used_functions = 0;
    // The used rows end at the first row whose Function cell is blank; rows after it are not
    // checked.
    for (int k = 1; k <= function_rows && !Trim(functions.Text(FC_Function, k)).isEmpty(); ++k) {
        const QString& condition = functions.Text(FC_Condition, k);
        if (Trim(condition).isEmpty())
            return Fail(2550, k);
        // Events are compared as written: the image compiler reads them exactly, so
        // "Short Press " must not pass for the event.
        const QString& value = functions.Text(FC_Value, k);
        // An empty result means the event needs no fixed condition, and the value must then be a
        // number with the user's decimal separator.
        const QString needed = Condition_For_Event(value);
        if (!needed.isEmpty()) {
            if (condition != needed) {
                // Each required condition has its own message line.
                const int line = needed == QLatin1String(Condition_Equal)  ? 2564
                                 : needed == QLatin1String(Condition_Nand) ? 2565
                                                                           : 2566;
                return Fail(line, k);
            }
        } else {
            float number;
            if (!UComon::Text_To_Float(value, separator, number))
                return Fail(2551, k);
        }
        used_functions = k;
    }
    // F, the count of used functions, bounds every function reference. For example, with 3 used
    // rows a Next of 4 fails, and the message names 3.
    const int F = used_functions;

    for (int k = 1; k <= F; ++k) {
        const QString& next = functions.Text(FC_Next, k);
        // A blank Next means none and is not checked.
        if (!Trim(next).isEmpty() && !In_Range(next, 0, F))
            return Fail(2552, k, F);
    }

    // Rules: only used rows with their Enable box checked.
    const int rule_rows = qMin(rules.Rows() - 1, Rule_Count);
    // Rules also end at the first blank DeviceSensor cell. A row whose Enable box is unchecked is
    // skipped entirely.
    for (int r = 1; r <= rule_rows && !Trim(rules.Text(RC_DevSen, r)).isEmpty(); ++r) {
        if (!rules.Checked(RC_Enable, r))
            continue;
        // Types are compared as written, as the image compiler turns them into codes.
        const QString& type = rules.Text(RC_Type, r);
        // Any DeviceSensor text other than the device choice is checked as a sensor.
        if (rules.Text(RC_DevSen, r) == QLatin1String(Dev_Sen_Choices[Dev_Sen_Device].name)) {
            if (!Dev_Type_List().contains(type))
                return Fail(2529, r);
        } else if (!Sen_Type_List().contains(type)) {
            return Fail(2530, r);
        }
        if (!In_Range(rules, r, RA_ChannelNumber))
            return Fail(2531, r);
        if (!In_Range(rules, r, RA_Instance))
            return Fail(2532, r);
        if (!In_Range(rules, r, RA_Command))
            return Fail(2536, r);
        if (!In_Range(rules, r, RA_TimeSend))
            return Fail(2533, r);
        if (!In_Range(rules, r, RA_TimeOut))
            return Fail(2534, r);
        const QString function = Trim(rules.Text(RC_Function, r));
        if (!function.isEmpty()) {
            // Only the text before the first blank is the function number, so "2 Dimmer" refers to
            // function 2.
            const qsizetype blank = function.indexOf(QLatin1Char(' '));
            if (!In_Range(Trim(blank < 0 ? function : function.left(blank)), 0, F))
                return Fail(2553, r, F);
        }
        if (!In_Range(rules, r, RA_Position))
            return Fail(2535, r, Rule_Attributes[RA_Position].max);
    }
    return std::nullopt;
}

Check_Result Check_DALI_Project(const QString& project_dir, const std::function<QString(int)>& line_text) {
    // Without line_text, messages come from the default text table.
    const std::function<QString(int)> line_of =
        line_text ? line_text : [](int line) { return Texts::Default_Text(line); };

    Cell_Grid devices, functions, rules;
    Init_Device_Grid(devices);
    Init_Function_Grid(functions);
    Init_Rule_Grid(rules);

    const Load_Problem device_problem =
        Load_DALI_Devices(UComon::Join_Path(project_dir, QLatin1String(Device_File_Name)), devices);
    if (device_problem.Is_Error())
        return UComon::Failed_Check(device_problem, line_of);
    const Load_Problem rule_problem =
        Load_DALI2_Rules(UComon::Join_Path(project_dir, QLatin1String(DALI2_File_Name)), functions, rules);
    if (rule_problem.Is_Error())
        return UComon::Failed_Check(rule_problem, line_of);

    Check_Result result;
    // A partial rule load does not stop the check: its problem is kept as a warning, and the
    // tables are checked as loaded.
    if (!rule_problem.Ok())
        result.warnings.append({rule_problem.Cli_Line(), rule_problem.Cli_Message(line_of)});
    if (const auto failure = Check_DALI2_Tables(functions, rules, UComon::Read_Decimal_Separator())) {
        result.line = failure->line;
        result.message = UComon::Fill_Numbers(line_of(failure->line), failure->numbers);
    }
    return result;
}

} // namespace DALI
