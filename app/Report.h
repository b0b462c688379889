// The commissioning report of a project: what the converter is given, for the
// building owner's records. Built as one HTML document in the chosen language (the
// texts come from the text table); Report_Pdf renders it on A4 pages.
#pragma once

#include <QDateTime>
#include <QString>

namespace UComon {

// Text-table lines of the report.
inline constexpr int Line_Report_Title = 970;         // "Commissioning Report"
inline constexpr int Line_Report_Configuration = 971; // "Configuration"
inline constexpr int Line_Report_Date = 972;
inline constexpr int Line_Report_Version = 973;
inline constexpr int Line_Report_Converter = 974;
inline constexpr int Line_Report_Communication = 975;
inline constexpr int Line_Report_Devices = 976;
inline constexpr int Line_Report_No_Device = 977;
inline constexpr int Line_Report_Functions = 978;
inline constexpr int Line_Report_Rules = 979;
inline constexpr int Line_Report_No_Function = 980;
inline constexpr int Line_Report_No_Rule = 981;
inline constexpr int Line_Report_Checks = 982;
inline constexpr int Line_Report_Checks_Passed = 983;
inline constexpr int Line_Report_Banks = 984;
inline constexpr int Line_Report_File = 985;
inline constexpr int Line_Report_Size = 986;
inline constexpr int Line_Report_Crc = 987;
inline constexpr int Line_Report_Last_Update = 988;
inline constexpr int Line_Report_Page = 989; // "Page %d of %d"
inline constexpr int Line_Report_No_Communication = 990;
inline constexpr int Line_Report_Gateway_Off = 991;

// The report of the project in the folder `project_dir`, dated `now`. Nothing is
// written: the checks run and the bank files are built in memory. A project file that
// cannot be read shows as the checks' verdict, a project that cannot be built in
// place of the bank files.
QString Report_Html(const QString& project_dir, const QDateTime& now);

} // namespace UComon
