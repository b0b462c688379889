// The commissioning report: its text read back from the PDF, its language, and the
// refusals of dravian-cli report.
#include "app/Report.h"
#include "common/Comon_State.h"
#include "common/Grid_Cells.h"
#include "test_support/Image_Helpers.h"
#include "test_support/Run_Cli.h"
#include "test_support/Test_Platform.h"
#include "texts/Text_Table.h"
#include "update/Boot_Protocol.h"
#include "update/Last_Update.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using image_test::Project;
using image_test::Read_File;
using namespace UComon;
using namespace Forms;
using namespace Texts;

namespace {

QString Language_File(const char* name) {
    return QStringLiteral(DRAVIAN_LANGUAGE_DIR "/") + QString::fromUtf8(name);
}

// The PDF's text as a reader copies it: ligatures as letters, every run of blanks and
// line breaks as one blank (table cells wrap).
QString Pdf_Text(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext is missing: bash scripts/setup.sh installs poppler-utils";
        return QString();
    }
    QProcess p;
    p.start(tool, {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

Cli_Run Run_Report(const QString& project, const QString& out, const char* language = "English.lng") {
    return Run_Dravian_Cli({QStringLiteral("report"), project, QStringLiteral("--out"), out,
                            QStringLiteral("--lng"), Language_File(language)});
}

} // namespace

TEST(Report, PdfListsEveryEnabledDeviceEveryRuleAndWhatTheConverterGot) {
    Project p;
    p.copy_fixture(QStringLiteral("full"));
    const USaveBincc::Bank_Buffers banks = p.build();
    ASSERT_TRUE(USaveBincc::Write_Bank_Files(p.dir(), banks));
    ASSERT_TRUE(UBoot::Record_Last_Update(p.dir(), QStringLiteral("127.0.0.5"),
                                          QDateTime(QDate(2026, 3, 4), QTime(10, 20))));

    const QString pdf = p.program.path(QStringLiteral("report.pdf"));
    const Cli_Run r = Run_Report(p.dir(), pdf);
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(Read_File(pdf).startsWith("%PDF-"));
    // Under Wine the PDF above is written, but poppler's pdftotext, which reads it back,
    // is a Linux tool that Wine cannot start: the Linux run checks the text.
    DRAVIAN_SKIP_UNDER_WINE("pdftotext, which reads the PDF back, is a Linux tool");
    const QString text = Pdf_Text(pdf);

    const QStringList expected = {
        // The project, the program, the communication settings as typed.
        "Commissioning Report", "Configuration Plant", "Program version 1.501", "IP ADDRESS 10.1.2.300",
        "GATEWAY 10.1.0.254", "Port 1502", "DALI Console Port 10003", "TimeOut (ms) 70000",
        // The enabled devices with their options.
        "DALI ID Device 0 Yes Recall Min-Max Level for Switch",
        "DALI ID Device 5 No Recall Old Value Level for Switch", "DALI ID Device 12 No None",
        // Functions and rules with their mnemonics, the disabled rule too.
        "1 Set Out When Equal to Value Short Press DALI Group 16 254 2 Scene", "no Value attribute",
        "disabled", "channel carries into the type", "no Enable", "lower-case y",
        // The checks' first failure, as dravian-cli check says it.
        "Error Modbus TCP Slave!! IP Address 4 must be between 0 and 255",
        // The bank files, and the update that sent them.
        QStringLiteral("bank.bin 10496 %1").arg(UBoot::Crc32(banks.bank), 8, 16, QLatin1Char('0')).toUpper(),
        QStringLiteral("bank_ESP32_1.bin 2048 %1")
            .arg(UBoot::Crc32(banks.esp32_1), 8, 16, QLatin1Char('0'))
            .toUpper(),
        "The converter holds this configuration. Last update: 2026-03-04 10:20, 127.0.0.5", "Page 1 of 2",
        "Page 2 of 2"};
    for (const QString& e : expected)
        EXPECT_TRUE(text.contains(e, Qt::CaseInsensitive))
            << e.toStdString() << "\n in: " << text.toStdString();
    for (const char* absent : {"DALI ID Device 63", "DALI ID Device 10 "})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
}

TEST(Report, AnEmptyProjectInGerman) {
    Project p;
    const QString pdf = p.program.path(QStringLiteral("bericht.pdf"));
    const Cli_Run r = Run_Report(p.dir(), pdf, "Deutsch.lng");
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    // Under Wine the PDF above is written, but poppler's pdftotext, which reads it back,
    // is a Linux tool that Wine cannot start: the Linux run checks the text.
    DRAVIAN_SKIP_UNDER_WINE("pdftotext, which reads the PDF back, is a Linux tool");
    const QString text = Pdf_Text(pdf);
    for (const char* e : {"Inbetriebnahmeprotokoll", "Kommunikationseinstellungen sind noch nicht festgelegt",
                          "Kein DALI-Gerät ist aktiviert.", "Keine Funktion ist festgelegt.",
                          "Keine Regel ist festgelegt.", "Alle Prüfungen bestanden.", "Seite 1 von 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(e))) << e << "\n in: " << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8(Default_Text(Line_Report_Last_Update).toUtf8())));

    // The same report as HTML, by the file's extension.
    const QString html_file = p.program.path(QStringLiteral("bericht.HTML"));
    ASSERT_EQ(Run_Report(p.dir(), html_file, "Deutsch.lng").exit_code, 0);
    const QString html = QString::fromUtf8(Read_File(html_file));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains(QString::fromUtf8("<h2>Aktivierte DALI-Geräte</h2>")));
}

TEST(Report, RowsThatDoNotFitAreSaid) {
    Project p;
    p.write(QStringLiteral("DALI2_Access.xml"),
            image_test::Dali2(
                QByteArray("<row Function=\"Toggle\" Condition=\"No Condition\"/>\n").repeated(252), ""));
    Init_Text_Table();
    const QString html = Report_Html(p.dir(), QDateTime::currentDateTime());
    EXPECT_TRUE(html.contains(Fill_Numbers(T(2577), {2}).toHtmlEscaped())) << html.toStdString();
}

TEST(Report, MarkupInTheProjectIsShownAsText) {
    Project p;
    p.write(
        QStringLiteral("DALI2_Access.xml"),
        image_test::Dali2(
            "<row Function=\"Toggle\" Condition=\"No Condition\" Mnemonic=\"&lt;b&gt;A &amp; B\"/>\n", ""));
    Init_Text_Table();
    const QString html = Report_Html(p.dir(), QDateTime::currentDateTime());
    EXPECT_TRUE(html.contains("<td>&lt;b&gt;A &amp; B</td>")) << html.toStdString();
    EXPECT_FALSE(html.contains("<b>A"));
}

TEST(Report, RefusalsOfTheCommandLine) {
    Project p;
    struct Case {
        QStringList args;
        int exit_code;
        const char* says;
    } cases[] = {
        {{p.dir()}, 2, "--out"},
        {{p.dir(), "--out", p.program.path("report.txt")}, 2, ".pdf or .html"},
        {{p.program.path("PROJECTS/None"), "--out", p.program.path("r.pdf")}, 1, "does not exist"},
        {{p.dir(), "--out", p.program.path("no/such/folder/r.pdf"), "--lng", Language_File("English.lng")},
         1,
         "cannot be saved"},
    };
    for (const Case& c : cases) {
        const Cli_Run r = Run_Dravian_Cli(QStringList{QStringLiteral("report")} + c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.says;
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}
