// The commissioning report of a project: what the converter is given, for the
// building owner's records, in the chosen language (the texts come from the text
// table). The report is a list of plain blocks (headings, label-value pairs, tables,
// paragraphs) that Report_Html writes as one HTML document and Report_Pdf lays out on
// A4 pages.
#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Forms {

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
inline constexpr int Line_Report_Page = 989;            // "Page %d of %d"
inline constexpr int Line_Report_Not_Pdf_Or_Html = 993; // "the file name must end in .pdf or .html"
inline constexpr int Line_Report_No_Communication = 990;
inline constexpr int Line_Report_Gateway_Off = 991;

// One block of the report; texts are plain (not markup).
struct Report_Block {
    enum Kind { Title, Heading, Pairs, Table, Text, Strong_Text };
    Kind kind = Text;
    QString text;                         // Title, Heading, Text, Strong_Text
    QList<QPair<QString, QString>> pairs; // Pairs: label, value
    QStringList headings;                 // Table
    QList<QStringList> rows;              // Table
};

struct Report {
    QString title; // the document's title: the report's and the project's name
    QList<Report_Block> blocks;
};

// The report of the project in the folder `project_dir`, dated `now`. Nothing is
// written: the checks run and the bank files are built in memory. A project file that
// cannot be read shows as the checks' verdict, a project that cannot be built in
// place of the bank files.
Report Build_Report(const QString& project_dir, const QDateTime& now);

// The report as one HTML document (UTF-8, A4, black on white).
QString Report_Html(const Report& report);
QString Report_Html(const QString& project_dir, const QDateTime& now);

} // namespace Forms
