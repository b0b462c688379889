// The largest project the editors write, for the benchmarks that build, compare or
// report a whole project.
#pragma once

#include "comm_settings/ParGen.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "test_support/Temp_Program.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace bench {

// The largest project the editors write: 256 enabled rules, 250 functions, 64 devices,
// written by the editors' own writers.
inline void Write_Full_Project(const Temp_Program& p, const QString& rel) {
    using namespace DALI;
    // Creates the project folder together with its bin subfolder.
    const QString dir = p.path(rel);
    QDir().mkpath(dir + QStringLiteral("/bin"));

    Comm_Settings::TParGen v;
    // The chained assignment sets all four flags to true.
    v.MTCPs_EN_GAT = v.Modbus_TCP_Slave_DALI_Map = v.DALI_SWITCH_OFF = v.DALI_ENABLE_DALI_2 = true;
    v.DALI_TIMEOUT = QStringLiteral("60000");
    Comm_Settings::Save_ParGen(dir + QLatin1Char('/') + QLatin1String(Comm_Settings::ParGen_File_Name), v);

    UComon::Cell_Grid devices, functions, rules;
    Init_Device_Grid(devices);
    Init_Function_Grid(functions);
    Init_Rule_Grid(rules);
    // Device n goes in grid row n + 1. Every device is enabled, and Min_Max is checked only for
    // odd n.
    for (int n = 0; n < Device_Count; ++n) {
        devices.Set_Checked(DC_Enable, n + 1, true);
        devices.Set_Checked(DC_Min_Max, n + 1, n % 2 == 1);
        devices.Set_Text(DC_Recall, n + 1, Recall_Levels()[Recall_Min_Max]);
    }
    Save_DALI_Devices(dir + QLatin1Char('/') + QLatin1String(Device_File_Name), devices);

    // Functions fill rows 1 to Function_Count. For example, k = 17 gives the cells "17,5", the
    // target at Target_Group_Offset + 2 (k % 16 cycles the sixteen targets), and the value 17. The
    // value k % 255 stays within 0 to 254.
    for (int k = 1; k <= Function_Count; ++k) {
        const QStringList cells = {QLatin1String(Text_Of(Function_Codes, 17)), // Set Out
                                   QLatin1String(Text_Of(Condition_Codes, 3)), // When Greater to Value
                                   QStringLiteral("%1,5").arg(k),
                                   Target_Name(Target_Group_Offset + k % 16 + 1),
                                   QString::number(k % 255),
                                   QStringLiteral("0"),
                                   QStringLiteral("Function %1").arg(k)};
        // The cells are indexed from FC_Function, so their order must follow the grid's columns
        // from that column on.
        for (int c = FC_Function; c < Function_Cols; ++c)
            functions.Set_Text(c, k, cells[c - FC_Function]);
    }
    // Rule r goes in row r + 1 with device r % 64 and r % 32. Its function reference r % 250 + 1
    // cycles from 1 to 250, so rule 251 refers to function 2.
    for (int r = 0; r < Rule_Count; ++r) {
        const QStringList cells = {QLatin1String(Dev_Sen_Choices[Dev_Sen_Sensor].name),
                                   QLatin1String(Text_Of(Sensor_Type_Codes, 1)), // Push Button
                                   QString::number(r % 64),
                                   QString::number(r % 32),
                                   QStringLiteral("16"),
                                   QStringLiteral("1000"),
                                   QStringLiteral("5000"),
                                   QString::number(r % 250 + 1) +
                                       QLatin1String(Function_Reference_Separator) +
                                       QStringLiteral("Function"),
                                   QString::number(r * 5),
                                   QString::number(Two_Bytes),
                                   QStringLiteral("Rule %1").arg(r)};
        rules.Set_Checked(RC_Enable, r + 1, true);
        for (int c = RC_DevSen; c < Rule_Cols; ++c)
            rules.Set_Text(c, r + 1, cells[c - RC_DevSen]);
    }
    // The functions and the rules are written together into the one DALI2 file.
    Save_DALI2_Rules(dir + QLatin1Char('/') + QLatin1String(DALI2_File_Name), functions, rules);
}

} // namespace bench
