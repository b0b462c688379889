/*
 * Turns a project folder into a commissioning report: a list of blocks, which Report_Html then
 * writes as one HTML page. Build_Report adds its sections in a fixed order: the header pairs, the
 * communication settings, the DALI devices, the functions and rules, the check verdict, the bank
 * files and the last update. Each section helper appends to the same Report through a Builder. The
 * communication part hands its verdict back to Build_Report, so the DALI checks run only when the
 * communication settings passed and the report states at most one verdict.
 */
#include "app/Report.h"

#include "comm_settings/ParGen.h"
#include "comm_settings/ParGen_Check.h"
#include "common/Comon_State.h"
#include "common/UMessages.h" // the lines of Yes and No
#include "dali/DALI_Check.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "image/Build_Image.h"
#include "update/Boot_Protocol.h"
#include "update/Last_Update.h"

#include <QDir>
#include <QFileInfo>

using namespace UComon;
using namespace Comm_Settings;

namespace Forms {

namespace {

// Lines of the configurator's windows that the report shows as they are.
constexpr int Line_Modbus_TCP_Slave = 404;
constexpr int Line_IP_Address = 405;
constexpr int Line_Subnet_Mask = 406;
constexpr int Line_Gateway = 407;
constexpr int Line_Port = 408;
constexpr int Line_DALI = 463;
constexpr int Line_Console_Port = 464;
constexpr int Line_Switch_Off = 553;
constexpr int Line_Timeout = 554;
constexpr int Line_Map_Devices = 1262;
constexpr int Line_Disable_Scan = 1290;
constexpr int Line_Enable_DALI_2 = 1292;
constexpr int Line_Last_Update_Current = 42;
constexpr int Line_Last_Update_Changed = 43;
constexpr int Line_Last_Update_Failed = 45;

// Text-table lines are trimmed so that labels and cells carry no stray blanks; the check verdicts
// taken with T stay untrimmed.
QString Tx(int line) { return T(line).trimmed(); }
QString Yes_No(bool b) { return Tx(b ? Button_Yes_Line : Button_No_Line); }

// Holds a reference to the report, which must outlive it. Blocks land in the report in the order
// of the calls, and that order is the report's order.
struct Builder {
    Report& r;
    // The empty braces fill pairs, headings and rows, in the field order of Report_Block.
    void Heading(int line) { r.blocks.append({Report_Block::Heading, Tx(line), {}, {}, {}}); }
    void Text(const QString& text, bool strong = false) {
        r.blocks.append({strong ? Report_Block::Strong_Text : Report_Block::Text, text, {}, {}, {}});
    }
    void Pairs(const QList<QPair<QString, QString>>& pairs) {
        r.blocks.append({Report_Block::Pairs, {}, pairs, {}, {}});
    }
    // A table, or `none` in its place when it has no row.
    void Table(const QStringList& headings, const QList<QStringList>& rows, int none = -1) {
        // With no rows and a `none` line, a plain paragraph replaces the table. With the default
        // -1, an empty table keeps its heading row.
        if (rows.isEmpty() && none >= 0)
            Text(Tx(none));
        else
            r.blocks.append({Report_Block::Table, {}, {}, headings, rows});
    }
};

// Loads the ParGen file. A file that exists but cannot be read ends the section with its one-line
// message, which also becomes the verdict. A missing file does not stop here: the pairs below
// still show what `v` holds after the load.
void Communication(Builder& b, const QString& project_dir, QString& verdict) {
    const QString path = Join_Path(project_dir, QLatin1String(ParGen_File_Name));
    TParGen v;
    const File_Problem problem = Load_ParGen(path, v);
    b.Heading(Line_Report_Communication);
    if (!problem.Ok() && !problem.missing) {
        // As the communication window and dravian-cli check refuse it.
        verdict = As_Not_Loaded(problem).One_Line(T);
        b.Text(verdict);
        return;
    }
    // A missing file is said in bold and is not checked. An existing file is checked, and its
    // first refusal becomes the verdict while the pairs are still listed.
    if (!QFileInfo(path).isFile())
        b.Text(Tx(Line_Report_No_Communication), true);
    else if (const Check_Result c = Check_ParGen(v); !c.ok())
        verdict = T(c.line);
    auto ip = [](const QString& a, const QString& b, const QString& c, const QString& d) {
        return a + QLatin1Char('.') + b + QLatin1Char('.') + c + QLatin1Char('.') + d;
    };
    const QString modbus = Tx(Line_Modbus_TCP_Slave) + QStringLiteral(": ");
    const QString dali = Tx(Line_DALI) + QStringLiteral(": ");
    b.Pairs({
        {modbus + Tx(Line_IP_Address), ip(v.MTCPs_IP1, v.MTCPs_IP2, v.MTCPs_IP3, v.MTCPs_IP4)},
        {modbus + Tx(Line_Subnet_Mask), ip(v.MTCPs_SUB1, v.MTCPs_SUB2, v.MTCPs_SUB3, v.MTCPs_SUB4)},
        {modbus + Tx(Line_Gateway), v.MTCPs_EN_GAT
                                        ? ip(v.MTCPs_GAT1, v.MTCPs_GAT2, v.MTCPs_GAT3, v.MTCPs_GAT4)
                                        : Tx(Line_Report_Gateway_Off)},
        {modbus + Tx(Line_Port), v.MTCPs_PORT},
        {modbus + Tx(Line_Map_Devices), Yes_No(v.Modbus_TCP_Slave_DALI_Map)},
        {dali + Tx(Line_Console_Port), v.DALI_CONSOLE_PORT},
        {dali + Tx(Line_Switch_Off), Yes_No(v.DALI_SWITCH_OFF)},
        {dali + Tx(Line_Timeout), v.DALI_SWITCH_OFF ? v.DALI_TIMEOUT : QStringLiteral("-")},
        {dali + Tx(Line_Disable_Scan), Yes_No(v.DALI_DISABLE_SCAN)},
        {dali + Tx(Line_Enable_DALI_2), Yes_No(v.DALI_ENABLE_DALI_2)},
    });
}

// Lists each enabled device of rows 1 to Device_Count: its caption line (Device_Caption_Line +
// row), the min/max flag as Yes or No, and the recall text. With none enabled, the no-device line
// is shown instead.
void Devices(Builder& b, const Cell_Grid& devices) {
    using namespace DALI;
    b.Heading(Line_Report_Devices);
    QList<QStringList> rows;
    for (int r = 1; r <= Device_Count; ++r)
        if (devices.Checked(DC_Enable, r))
            rows.append({Tx(Device_Caption_Line + r), Yes_No(devices.Checked(DC_Min_Max, r)),
                         devices.Text(DC_Recall, r)});
    b.Table({Tx(Device_Heading_Lines[DC_Caption]), Tx(Device_Heading_Lines[DC_Min_Max]),
             Tx(Device_Heading_Lines[DC_Recall])},
            rows, Line_Report_No_Device);
}

// Every used row of a DALI-2 table, each cell as the editor shows it.
void Rows(Builder& b, int heading, int none, const Cell_Grid& g, int key_col, const int* heading_lines,
          int cols, int check_col) {
    // Column 0 of every row is its 1-based row number, so the grid is read from column 1. A
    // `check_col` of -1 means no column is shown as Yes or No.
    b.Heading(heading);
    QStringList headings;
    for (int c = 0; c < cols; ++c)
        headings << Tx(heading_lines[c]);
    QList<QStringList> rows;
    // Rows 1 to the count Used_Rows gives for the key column are listed, empty ones among them
    // included.
    const int used = g.Used_Rows(key_col);
    for (int r = 1; r <= used; ++r) {
        QStringList cells{QString::number(r)};
        for (int c = 1; c < cols; ++c)
            cells << (c == check_col ? Yes_No(g.Checked(c, r)) : g.Text(c, r));
        rows.append(cells);
    }
    b.Table(headings, rows, none);
}

// Builds the three bank files in memory from the project files, so nothing is written. When the
// build fails, its one-line error in bold replaces the table.
void Banks(Builder& b, const QString& project_dir) {
    using namespace USaveBincc;
    b.Heading(Line_Report_Banks);
    Config_Image image;
    Bank_Buffers buffers;
    File_Problem error;
    if (!Build_Image_From(Project_Files::In(project_dir), image, buffers, &error)) {
        b.Text(error.One_Line(T), true);
        return;
    }
    QList<QStringList> rows;
    const QPair<const char*, const QByteArray*> files[] = {
        {Bank_File, &buffers.bank}, {ESP32_1_File, &buffers.esp32_1}, {ESP32_2_File, &buffers.esp32_2}};
    for (const auto& [name, bytes] : files)
        rows.append({QLatin1String(name), QString::number(bytes->size()),
                     QStringLiteral("%1").arg(UBoot::Crc32(*bytes), 8, 16, QLatin1Char('0')).toUpper()});
    b.Table({Tx(Line_Report_File), Tx(Line_Report_Size), Tx(Line_Report_Crc)}, rows);
}

void Last_Update_Part(Builder& b, const QString& project_dir) {
    UBoot::Last_Update last;
    // A project that was never sent gets no section at all. Current and Failed have their own
    // lines, and any other state takes the changed line.
    const UBoot::Pending_State state = UBoot::Check_Pending(project_dir, &last);
    if (state == UBoot::Pending_State::Never_Sent)
        return;
    const int line = state == UBoot::Pending_State::Current  ? Line_Last_Update_Current
                     : state == UBoot::Pending_State::Failed ? Line_Last_Update_Failed
                                                             : Line_Last_Update_Changed;
    b.Heading(Line_Report_Last_Update);
    // The line, then the time of the last update to the minute, then the address it went to.
    b.Text(Tx(line) + QLatin1Char(' ') + last.time.toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
           QStringLiteral(", ") + last.address);
}

// Escapes markup characters, so that texts from project files cannot change the HTML.
QString E(const QString& s) { return s.toHtmlEscaped(); }

// A short word (a number, a flag, a one-word heading) is never broken across lines.
QString Keep_Whole(const QString& cell) {
    // Only cells of at most 12 characters without a blank get the no-wrap class: "255" or "Recall"
    // stay whole, while "Minimum level" may wrap at its blank.
    return cell.size() <= 12 && !cell.contains(QLatin1Char(' ')) ? QStringLiteral(" class=\"nw\"")
                                                                 : QString();
}

} // namespace

Report Build_Report(const QString& project_dir, const QDateTime& now) {
    using namespace DALI;
    // The project's name is the last part of its folder path: "PROJECTS/Hall A" gives "Hall A".
    const QString name = QFileInfo(project_dir).fileName();
    Report report;
    report.title = Tx(Line_Report_Title) + QStringLiteral(" - ") + name;
    Builder b{report};
    // Appended directly, because Builder::Heading makes Heading blocks. The block shows the bare
    // report title, while the document title also carries the project name.
    report.blocks.append({Report_Block::Title, Tx(Line_Report_Title), {}, {}, {}});
    b.Pairs({{Tx(Line_Report_Configuration), name},
             {Tx(Line_Report_Converter),
              QLatin1String(Software_Code) + QStringLiteral(" - ") + QLatin1String(Software_Desc)},
             {Tx(Line_Report_Date), now.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
             {Tx(Line_Report_Version), QLatin1String(Software_Version)}});

    // Stays empty unless the communication part refuses the ParGen file; the DALI checks below
    // fill it only when it is still empty.
    QString verdict;
    Communication(b, project_dir, verdict);

    // The grids are initialised before loading, so that a file which fails to load leaves them
    // empty and still gives a well-formed table.
    Cell_Grid devices, functions, rules;
    Init_Device_Grid(devices);
    Init_Function_Grid(functions);
    Init_Rule_Grid(rules);
    // What cannot be loaded is the checks' verdict; the tables show what was loaded.
    Load_DALI_Devices(Join_Path(project_dir, QStringLiteral("DALI_Access.xml")), devices);
    Load_DALI2_Rules(Join_Path(project_dir, QStringLiteral("DALI2_Access.xml")), functions, rules);
    Devices(b, devices);
    Rows(b, Line_Report_Functions, Line_Report_No_Function, functions, FC_Function, Function_Heading_Lines,
         Function_Cols, -1);
    Rows(b, Line_Report_Rules, Line_Report_No_Rule, rules, RC_DevSen, Rule_Heading_Lines, Rule_Cols,
         RC_Enable);

    // The checks in the order of dravian-cli check: communication settings, then DALI.
    QStringList warnings;
    // With a communication verdict already set, the DALI checks and their warnings are skipped, so
    // the report never shows two verdicts.
    if (verdict.isEmpty()) {
        const Check_Result dali = Check_DALI_Project(project_dir, [](int line) { return T(line); });
        if (!dali.ok())
            verdict = dali.message;
        // Rows that do not fit in a table are neither checked nor shown above: said here.
        for (const Check_Warning& w : dali.warnings)
            warnings << w.message;
    }
    b.Heading(Line_Report_Checks);
    // A passed check is plain text; a verdict is shown in bold.
    b.Text(verdict.isEmpty() ? Tx(Line_Report_Checks_Passed) : verdict, !verdict.isEmpty());
    for (const QString& w : std::as_const(warnings))
        b.Text(w, true);

    // Banks and the last update come after the checks, so a build failure is shown beside the
    // verdict and does not replace it.
    Banks(b, project_dir);
    Last_Update_Part(b, project_dir);
    return report;
}

// Writes each block as one HTML element, every text escaped. Tables get a header row and a body;
// pairs become a two-column table without rules.
QString Report_Html(const Report& report) {
    QString body;
    for (const Report_Block& k : report.blocks) {
        switch (k.kind) {
        case Report_Block::Title:
            body += QStringLiteral("<h1>%1</h1>\n").arg(E(k.text));
            break;
        case Report_Block::Heading:
            body += QStringLiteral("<h2>%1</h2>\n").arg(E(k.text));
            break;
        case Report_Block::Text:
            body += QStringLiteral("<p>%1</p>\n").arg(E(k.text));
            break;
        case Report_Block::Strong_Text:
            body += QStringLiteral("<p><b>%1</b></p>\n").arg(E(k.text));
            break;
        case Report_Block::Pairs:
            body += QStringLiteral("<table class=\"pairs\">\n");
            for (const auto& [label, value] : k.pairs)
                body += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(E(label), E(value));
            body += QStringLiteral("</table>\n");
            break;
        case Report_Block::Table:
            body += QStringLiteral("<table class=\"grid\">\n<thead><tr>");
            // The no-wrap class is chosen cell by cell, for headings and values alike.
            for (const QString& h : k.headings)
                body += QStringLiteral("<th%1>%2</th>").arg(Keep_Whole(h), E(h));
            body += QStringLiteral("</tr></thead>\n<tbody>\n");
            for (const QStringList& row : k.rows) {
                body += QStringLiteral("<tr>");
                for (const QString& c : row)
                    body += QStringLiteral("<td%1>%2</td>").arg(Keep_Whole(c), E(c));
                body += QStringLiteral("</tr>\n");
            }
            body += QStringLiteral("</tbody></table>\n");
            break;
        }
    }
    // Black on white, thin black rules: it prints the same in black and white.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
               "@page { size: A4; margin: 15mm; }\n"
               "body { font-family: sans-serif; font-size: 9pt; color: black; background: white; }\n"
               "h1 { font-size: 16pt; }\nh2 { font-size: 12pt; margin-top: 14px; }\n"
               "table.grid { border-collapse: collapse; font-size: 7pt; }\n"
               "table.grid th, table.grid td { border: 1px solid black; padding: 2px; text-align: left; "
               "vertical-align: top; }\n"
               "table.grid th { background-color: #e0e0e0; }\n"
               "thead { display: table-header-group; }\ntr { page-break-inside: avoid; }\n"
               ".nw { white-space: nowrap; }\ntable.pairs td { padding: 1px 12px 1px 0; }\n"
               "</style></head>\n<body>\n%2</body></html>\n")
        .arg(E(report.title), body);
}

// The same as building the report first and then writing it.
QString Report_Html(const QString& project_dir, const QDateTime& now) {
    return Report_Html(Build_Report(project_dir, now));
}

} // namespace Forms
