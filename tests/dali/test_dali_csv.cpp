// The DALI tables to and from CSV files: the CSV reader and writer, the exchange of
// each table, its refusals, and export then import through dravian-cli.
#include "common/Comon_State.h"
#include "common/Csv.h"
#include "dali/DALI_Check.h"
#include "dali/DALI_Csv.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "image/Build_Image.h"
#include "test_support/Run_Cli.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace DALI;
using UComon::Cell_Grid;
using UComon::Csv_Error;
using UComon::Csv_Records;

namespace {

struct Tables {
    Cell_Grid devices, functions, rules;
    Tables() {
        Init_Device_Grid(devices);
        Init_Function_Grid(functions);
        Init_Rule_Grid(rules);
        // Both loaders run on a path that does not exist, so each grid starts as the loaders leave
        // it for a missing file, not merely as initialised.
        Load_DALI_Devices(QStringLiteral("/nonexistent"), devices);
        Load_DALI2_Rules(QStringLiteral("/nonexistent"), functions, rules);
    }
    Cell_Grid& Of(Csv_Table t) {
        // Any table other than Devices or Functions maps to the rules grid.
        return t == Csv_Table::Devices ? devices : t == Csv_Table::Functions ? functions : rules;
    }
};

// Cell texts that a spreadsheet round trip must keep as they are.
const QStringList Awkward = {
    QStringLiteral("say \"hi\""),
    QStringLiteral("a,b;c"),
    QStringLiteral("two\r\nlines"),
    QStringLiteral("lf\nonly"),
    QStringLiteral("  leading"),
    QStringLiteral("trailing "),
    QString::fromUtf8("Büro è ç ñ €"),
    QStringLiteral("\""),
    QStringLiteral(""),
    QStringLiteral("=1+2"),
    QStringLiteral("007"),
    QStringLiteral("\t tab"),
};

// Every row of the DALI-2 tables filled, with awkward texts in the free cells.
void Fill_Full(Tables& t) {
    for (int r = 1; r <= Device_Count; ++r) {
        // Plain patterns vary every column: Enable is off on rows divisible by 3, Min_Max is on
        // for even rows, and Recall cycles through the first three levels.
        t.devices.Set_Checked(DC_Enable, r, r % 3 != 0);
        t.devices.Set_Checked(DC_Min_Max, r, r % 2 == 0);
        t.devices.Set_Text(DC_Recall, r, Recall_Levels()[r % 3]);
    }
    for (int k = 1; k <= Function_Count; ++k) {
        // The indexes cycle with modulo, so Operations() needs at least 11 entries and Targets()
        // at least 81.
        t.functions.Set_Text(FC_Function, k, Operations()[k % 11]);
        t.functions.Set_Text(FC_Condition, k, k % 2 ? "When Equal to Value" : "When Greater to Value");
        t.functions.Set_Text(FC_Value, k, k % 2 ? "Short Press" : "12");
        t.functions.Set_Text(FC_Channel, k, Targets()[k % 81]);
        // The free-text columns take the Awkward texts: quotes, separators, CRLF and lone LF, edge
        // blanks, non-ASCII, an empty cell, formula-like and leading-zero text, and a tab.
        t.functions.Set_Text(FC_Brightness, k, Awkward[k % Awkward.size()]);
        // Next function k - 1 gives row 1 the value 0 and keeps every row below its own number.
        t.functions.Set_Text(FC_Next, k, QString::number(k - 1));
        t.functions.Set_Text(FC_Mnemonic, k, Awkward[(k + 5) % Awkward.size()]);
    }
    for (int r = 1; r <= Rule_Count; ++r) {
        // Eleven cells fill RC_DevSen up to Rule_Cols, NumBytes and Mnemonic included, so
        // RC_DevSen + 11 must equal Rule_Cols. The function number r % 250 stays between 0 and
        // 249.
        const QStringList cells = {"Sensor",
                                   "Push Button",
                                   "12",
                                   "3",
                                   "200",
                                   "1000",
                                   "5000",
                                   QStringLiteral("%1 - %2").arg(r % 250).arg(Awkward[r % Awkward.size()]),
                                   QString::number(r),
                                   "2",
                                   Awkward[(r + 3) % Awkward.size()]};
        t.rules.Set_Checked(RC_Enable, r, r % 5 != 0);
        for (int c = RC_DevSen; c < Rule_Cols; ++c)
            t.rules.Set_Text(c, r, cells[c - RC_DevSen]);
    }
}

QByteArray Read(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so two missing files compare equal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Copy_File(const QString& from, const QString& to) {
    // QFile::copy does not overwrite an existing file, so the target is removed first.
    QFile::remove(to);
    // An ASSERT in a void helper ends only the helper; the calling test keeps running.
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
}

QList<QByteArray> Bank_Files(const QString& dir) {
    // Builds the image from the project files in dir and writes the bank files under dir/bin, then
    // reads the three files back; a missing bank file reads as empty.
    USaveBincc::Config_Image image;
    USaveBincc::Bank_Buffers buffers;
    EXPECT_TRUE(USaveBincc::Build_Image_From(USaveBincc::Project_Files::In(dir), image, buffers));
    EXPECT_TRUE(USaveBincc::Write_Bank_Files(dir, buffers));
    QList<QByteArray> banks;
    for (const char* f : {"bank.bin", "bank_ESP32_1.bin", "bank_ESP32_2.bin"})
        banks << Read(dir + "/bin/" + f);
    return banks;
}

} // namespace

// The reader drops the BOM and accepts CRLF, LF or a lone CR. When semicolons outnumber commas in
// the header, ';' is the separator, and bytes that are not UTF-8 are read as Windows-1252. An
// empty line becomes a record of one empty cell, and doubled quotes inside quotes stand for one
// quote.
TEST(Csv_File, ReadsWhatSpreadsheetsWrite) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QChar separator;
        Csv_Records records;
    } cases[] = {
        {"comma, BOM, CRLF",
         "\xEF\xBB\xBF"
         "a,b\r\n1,2\r\n",
         ',',
         {{"a", "b"}, {"1", "2"}}},
        {"semicolon, LF, no BOM, no final break", "a;b\n1,5;2", ';', {{"a", "b"}, {"1,5", "2"}}},
        {"CR only", "a,b\r1,2\r", ',', {{"a", "b"}, {"1", "2"}}},
        {"quoted separators, quotes and breaks",
         "a;b\r\n\"x;y,z\";\"say \"\"hi\"\"\r\nnext\"\r\n",
         ';',
         {{"a", "b"}, {"x;y,z", "say \"hi\"\r\nnext"}}},
        {"empty cells and an empty line",
         "a,b,c\r\n,,\r\n\r\n1,,\r\n",
         ',',
         {{"a", "b", "c"}, {"", "", ""}, {""}, {"1", "", ""}}},
        {"a quoted empty cell at the end", "a\r\n\"\"", ',', {{"a"}, {""}}},
        {"one column", "Function\r\nSet Out\r\n", ',', {{"Function"}, {"Set Out"}}},
        {"Windows-1252",
         "a;b\r\nB\xFCro;\x80 \xE8\r\n",
         ';',
         {{"a", "b"}, {QString::fromUtf8("Büro"), QString::fromUtf8("€ è")}}},
        {"UTF-8 without BOM", "a\r\n\xC3\xA8\r\n", ',', {{"a"}, {QString::fromUtf8("è")}}},
        {"more semicolons than commas decide", "a,1;b;c\r\n", ';', {{"a,1", "b", "c"}}},
    };
    for (const Case& c : cases) {
        const UComon::Csv_Read r = UComon::Read_Csv(c.bytes);
        EXPECT_EQ(r.error, Csv_Error::None) << c.what;
        EXPECT_EQ(r.separator, c.separator) << c.what;
        EXPECT_EQ(r.records, c.records) << c.what;
    }
}

// An empty file or one with only blank lines has no header, and any NUL byte makes the file
// non-text. A tab-separated file is refused, and an unclosed quote names record 3, where the quote
// opened, counting the header as record 1. The NUL case passes a length of 9, because a bare
// literal would stop at the NUL.
TEST(Csv_File, RefusesWhatIsNotATable) {
    struct Case {
        QByteArray bytes;
        Csv_Error error;
        int record;
    } cases[] = {
        {"", Csv_Error::No_Header, 0},
        {"\r\n\r\n", Csv_Error::No_Header, 0},
        {"\xFF\xFE"
         "a\0,\0b\0",
         Csv_Error::Not_Text, 0},
        {QByteArray("a,b\r\n1\0,2", 9), Csv_Error::Not_Text, 0},
        {"a\tb\r\n1\t2\r\n", Csv_Error::Bad_Separator, 0},
        {"a,b\r\n1,2\r\n\"open,3\r\n", Csv_Error::Unclosed_Quote, 3},
    };
    for (const Case& c : cases) {
        const UComon::Csv_Read r = UComon::Read_Csv(c.bytes);
        EXPECT_EQ(r.error, c.error) << c.bytes.toStdString();
        EXPECT_EQ(r.error_record, c.record) << c.bytes.toStdString();
    }
}

TEST(Csv_File, WritesBomCrlfAndQuotesOnlyWhereNeededAndReadsItBack) {
    // The writer starts with the BOM and ends every record with CRLF. It quotes only cells that
    // hold the separator or a quote, doubles inner quotes, and leaves an empty cell bare.
    const QByteArray bytes = UComon::Write_Csv({{"a", "b"}, {"plain", "x,y"}, {"", "say \"hi\""}});
    EXPECT_EQ(bytes, "\xEF\xBB\xBF"
                     "a,b\r\nplain,\"x,y\"\r\n,\"say \"\"hi\"\"\"\r\n");
    // Awkward becomes a single record of twelve cells under a one-cell header; it must read back
    // cell for cell, line breaks, "=1+2" and "007" included.
    const Csv_Records awkward{Awkward};
    EXPECT_EQ(UComon::Read_Csv(UComon::Write_Csv(Csv_Records{{"h"}} + awkward)).records,
              Csv_Records{{"h"}} + awkward);
}

TEST(DALI_Csv, HeadersAreTheProjectFilesNames) {
    // The headers use the names of the project files and give the column order of an export.
    EXPECT_EQ(Csv_Header(Csv_Table::Devices),
              (QStringList{"Address", "Enable", "MIN_MAN_VALUE", "RECALL_LEVEL"}));
    EXPECT_EQ(Csv_Header(Csv_Table::Functions),
              (QStringList{"Function", "Condition", "Value", "Channel", "Val", "Next_Function", "Mnemonic"}));
    EXPECT_EQ(Csv_Header(Csv_Table::Rules),
              (QStringList{"Enable", "DeviceSensor", "Type", "ChannelNumber", "Instance", "Command",
                           "TimeSend", "TimeOut", "Function", "Position", "NumBytes", "Mnemonic"}));
}

TEST(DALI_Csv, FullTablesWithAwkwardCellsComeBackAsTheSameFiles) {
    Tables full;
    Fill_Full(full);
    const QByteArray devices_file = DALI_Devices_Bytes(full.devices);
    const QByteArray rules_file = DALI2_Rules_Bytes(full.functions, full.rules);
    const QByteArray rules_csv = Export_Csv(Csv_Table::Rules, full.rules);
    // Counts the line breaks that end records: one for the header plus one per rule row. The CRLF
    // inside each "two\r\nlines" cell is subtracted, while "lf\nonly" has no CRLF.
    EXPECT_EQ(rules_csv.count("\r\n") - rules_csv.count("two\r\nlines"), 1 + Rule_Count);

    Tables back;
    // Each table goes into a fresh Tables, so whatever the import leaves unset keeps the
    // missing-file state.
    for (Csv_Table t : {Csv_Table::Devices, Csv_Table::Functions, Csv_Table::Rules})
        EXPECT_TRUE(Import_Csv(t, Export_Csv(t, full.Of(t)), back.Of(t)).Ok());
    // Functions and rules are compared cell by cell; devices are compared only through their saved
    // file bytes.
    EXPECT_TRUE(UComon::Same_Texts(back.functions, full.functions));
    EXPECT_TRUE(UComon::Same_Texts(back.rules, full.rules));
    EXPECT_EQ(DALI_Devices_Bytes(back.devices), devices_file);
    EXPECT_EQ(DALI2_Rules_Bytes(back.functions, back.rules), rules_file);

    // The test project whose tables the checks refuse: the tables still come back whole.
    Tables odd, odd_back;
    Load_DALI_Devices(QStringLiteral(DRAVIAN_TEST_DATA "/image/full/DALI_Access.xml"), odd.devices);
    Load_DALI2_Rules(QStringLiteral(DRAVIAN_TEST_DATA "/image/full/DALI2_Access.xml"), odd.functions,
                     odd.rules);
    // Import_Csv brings back even tables that the checks refuse, so it does not run the checks
    // itself; the CLI import does.
    for (Csv_Table t : {Csv_Table::Devices, Csv_Table::Functions, Csv_Table::Rules})
        EXPECT_TRUE(Import_Csv(t, Export_Csv(t, odd.Of(t)), odd_back.Of(t)).Ok());
    EXPECT_EQ(DALI_Devices_Bytes(odd_back.devices), DALI_Devices_Bytes(odd.devices));
    EXPECT_EQ(DALI2_Rules_Bytes(odd_back.functions, odd_back.rules),
              DALI2_Rules_Bytes(odd.functions, odd.rules));
}

TEST(DALI_Csv, SpreadsheetFilesInSemicolonsAndWindows1252Import) {
    Tables t;
    // Columns in another order, some left out, blank rows at the end, a name with a blank.
    const QByteArray devices = "RECALL_LEVEL; Address ;Enable\r\n"
                               "Recall Old Value Level for Switch;7;1\r\n"
                               ";63;0\r\n"
                               "None;0;1\r\n"
                               ";;\r\n\r\n";
    // Address n fills row n + 1: address 7 goes to row 8, 0 to row 1 and 63 to row 64. Enable "1"
    // becomes "Y" and "0" becomes "N", an empty RECALL_LEVEL becomes "None", and the empty
    // trailing rows are ignored.
    ASSERT_TRUE(Import_Csv(Csv_Table::Devices, devices, t.devices).Ok());
    EXPECT_EQ(t.devices.Text(DC_Enable, 8), "Y");
    EXPECT_EQ(t.devices.Text(DC_Recall, 8), "Recall Old Value Level for Switch");
    EXPECT_EQ(t.devices.Text(DC_Enable, 1), "Y");
    EXPECT_EQ(t.devices.Text(DC_Enable, 64), "N");
    EXPECT_EQ(t.devices.Text(DC_Recall, 64), "None");
    EXPECT_EQ(t.devices.Text(DC_Min_Max, 8), "N"); // no column: as a file without the element

    const QByteArray functions = "Function;Condition;Value;Mnemonic\r\n"
                                 "Set Out;When Greater to Value;12,5;\"B\xFCro; \"\"Nord\"\"\"\r\n"
                                 "Toggle;No Condition;1;\r\n";
    t.functions.Set_Text(FC_Function, 5, "left from before");
    ASSERT_TRUE(Import_Csv(Csv_Table::Functions, functions, t.functions).Ok());
    EXPECT_EQ(t.functions.Used_Rows(FC_Function), 2);
    // The comma value is kept as written, not converted to the user's separator.
    EXPECT_EQ(t.functions.Text(FC_Value, 1), "12,5");
    // The Windows-1252 byte and the doubled quotes inside the quoted cell both decode into the
    // mnemonic.
    EXPECT_EQ(t.functions.Text(FC_Mnemonic, 1), QString::fromUtf8("Büro; \"Nord\""));
    EXPECT_TRUE(t.functions.Text(FC_Function, 5).isEmpty()); // the table is replaced

    const QByteArray rules = "DeviceSensor,Type,Enable\nSensor,Push Button,N\nDevice,Dimmer,\n";
    ASSERT_TRUE(Import_Csv(Csv_Table::Rules, rules, t.rules).Ok());
    // An Enable of "N" clears the check, while an empty Enable sets it.
    EXPECT_FALSE(t.rules.Checked(RC_Enable, 1));
    EXPECT_TRUE(t.rules.Checked(RC_Enable, 2)); // empty, as a missing attribute
    EXPECT_EQ(t.rules.Used_Rows(RC_DevSen), 2);
}

TEST(DALI_Csv, RefusalsNameTheRowOrColumnAndLeaveTheTable) {
    struct Case {
        Csv_Table table;
        QByteArray bytes;
        int line;
        QList<qint64> numbers;
        QString detail;
    } cases[] = {
        {Csv_Table::Rules,
         "Enable,DeviceSensor,Colour\r\nY,Device,red\r\n",
         Csv_Unknown_Column_Line,
         {},
         "\"Colour\""},
        {Csv_Table::Rules, "Enable,Type\r\nY,Dimmer\r\n", Csv_Missing_Column_Line, {}, "\"DeviceSensor\""},
        {Csv_Table::Devices, "Enable,RECALL_LEVEL\r\n1,None\r\n", Csv_Missing_Column_Line, {}, "\"Address\""},
        {Csv_Table::Functions, "Function;Mnemonic;Function\r\n", Csv_Twice_Column_Line, {}, "\"Function\""},
        {Csv_Table::Devices,
         "Address;Enable\r\n" + QByteArray("0;1\r\n").repeated(65),
         Csv_Too_Many_Rows_Line,
         {65, 64},
         {}},
        {Csv_Table::Functions,
         "Function\r\n" + QByteArray("Toggle\r\n").repeated(251),
         Csv_Too_Many_Rows_Line,
         {251, 250},
         {}},
        {Csv_Table::Functions, "Function,Mnemonic\r\nToggle,a,b\r\n", Csv_Too_Many_Cells_Line, {2}, {}},
        {Csv_Table::Functions,
         "Function,Mnemonic\r\nToggle,a\r\n ,lost\r\nToggle,b\r\n",
         Csv_Empty_Key_Line,
         {3},
         "\"Function\""},
        {Csv_Table::Rules,
         "DeviceSensor,Type\r\nDevice,Dimmer\r\n,\r\nSensor,Push Button\r\n",
         Csv_Empty_Key_Line,
         {3},
         "\"DeviceSensor\""},
        {Csv_Table::Rules,
         "DeviceSensor,Enable\r\nDevice,yes\r\n",
         Csv_Bad_Value_Line,
         {2},
         "Enable: \"yes\""},
        {Csv_Table::Devices, "Address,Enable\r\n64,1\r\n", Csv_Bad_Value_Line, {2}, "Address: \"64\""},
        {Csv_Table::Devices, "Address,Enable\r\nfirst,1\r\n", Csv_Bad_Value_Line, {2}, "Address: \"first\""},
        {Csv_Table::Devices, "Address,Enable\r\n3,Y\r\n", Csv_Bad_Value_Line, {2}, "Enable: \"Y\""},
        {Csv_Table::Devices,
         "Address,RECALL_LEVEL\r\n3,recall old value level for switch\r\n",
         Csv_Bad_Value_Line,
         {2},
         "RECALL_LEVEL: \"recall old value level for switch\""},
        {Csv_Table::Devices, "Address,Enable\r\n3,1\r\n4,1\r\n3,0\r\n", Csv_Same_Address_Line, {4, 2}, {}},
        {Csv_Table::Functions,
         "Function,Mnemonic\r\nToggle,bell\x01\r\n",
         Csv_Bad_Value_Line,
         {2},
         "Mnemonic: \"bell\x01\""},
        {Csv_Table::Functions, "Function\tMnemonic\r\n", Csv_Bad_Separator_Line, {}, {}},
        {Csv_Table::Functions, "Function,Mnemonic\r\nToggle,\"open\r\n", Csv_Unclosed_Quote_Line, {2}, {}},
        {Csv_Table::Functions, "\xFF\xFE", Csv_Not_Text_Line, {}, {}},
        {Csv_Table::Functions, "", Csv_No_Header_Line, {}, {}},
    };
    // The text table must be loaded before Message can build its texts.
    Texts::Init_Text_Table();
    for (const Case& c : cases) {
        Tables t;
        Fill_Full(t);
        // The copy taken before the import shows that a refused import changes nothing.
        Tables before = t;
        // Row numbers count the header as 1: "Toggle,a,b" is row 2. Too many rows reports the
        // count found and the maximum, {65, 64} for devices and {251, 250} for functions. A
        // repeated address reports the later row, then the first. A key of blanks counts as empty,
        // addresses run from 0 to 63, device Enable takes only 1 or 0, recall levels match by
        // case, and control characters are refused.
        const Csv_Refusal r = Import_Csv(c.table, c.bytes, t.Of(c.table));
        EXPECT_EQ(r.line, c.line) << c.bytes.left(60).toStdString();
        EXPECT_EQ(r.numbers, c.numbers) << c.bytes.left(60).toStdString();
        EXPECT_EQ(r.details.value(0), c.detail) << c.bytes.left(60).toStdString();
        EXPECT_TRUE(UComon::Same_Texts(t.Of(c.table), before.Of(c.table))) << c.bytes.left(60).toStdString();
        // Every placeholder in the refusal text must have been filled.
        EXPECT_FALSE(r.Message(UComon::T).contains("%d"));
    }
}

// Export then import of every table through dravian-cli, into a copy of the project:
// the same project files and the same bank files.
TEST(DALI_Csv, CliExportThenImportIntoACopyGivesTheSameFiles) {
    Temp_Program p;
    const QString full = QStringLiteral(DRAVIAN_TEST_DATA "/image/full");
    const QString dali = QStringLiteral(DRAVIAN_TEST_DATA "/dali");
    struct Project {
        const char* name;
        QString par_gen, devices, rules; // empty: none
    } projects[] = {
        {"small", full + "/ParGen.xml", dali + "/DALI_Access_edge.xml", dali + "/DALI2_Access_small.xml"},
        {"full", full + "/ParGen.xml", full + "/DALI_Access.xml", {}},
        {"awkward", {}, {}, {}},
    };
    for (const Project& pr : projects) {
        SCOPED_TRACE(pr.name);
        const QString a = p.path(QStringLiteral("PROJECTS/%1").arg(pr.name));
        const QString b = a + "_copy";
        QDir().mkpath(a);
        QDir().mkpath(b);
        const USaveBincc::Project_Files fa = USaveBincc::Project_Files::In(a);
        if (!pr.par_gen.isEmpty())
            Copy_File(pr.par_gen, fa.par_gen);
        // The project as the DALI window saves it (a hand-made file is written the
        // program's way), then its bank files.
        Tables t;
        if (!pr.devices.isEmpty())
            Load_DALI_Devices(pr.devices, t.devices);
        if (!pr.rules.isEmpty())
            Load_DALI2_Rules(pr.rules, t.functions, t.rules);
        if (QString(pr.name) == "awkward")
            Fill_Full(t);
        // Saving through the program rewrites a hand-made file in the program's form, so the byte
        // comparisons below are against that output.
        ASSERT_TRUE(Save_DALI_Devices(fa.dali_access, t.devices));
        ASSERT_TRUE(Save_DALI2_Rules(fa.dali2_access, t.functions, t.rules));
        // The project must pass the check before the bank files are built, the same check the CLI
        // import runs first.
        ASSERT_TRUE(Check_DALI_Project(a).ok()) << Check_DALI_Project(a).message.toStdString();
        const QList<QByteArray> banks = Bank_Files(a);

        // The copy starts with an empty DALI-2 file and the same communication settings.
        if (!pr.par_gen.isEmpty())
            Copy_File(fa.par_gen, USaveBincc::Project_Files::In(b).par_gen);
        // Functions are imported before rules, so the function rows that bound the rules' Function
        // numbers are already there when the import checks the rules.
        for (const char* table : {"devices", "functions", "rules"}) {
            const QString csv = p.path(QStringLiteral("%1_%2.csv").arg(pr.name, table));
            const Cli_Run out = Run_Dravian_Cli({"export", a, "--table", table, "--out", csv});
            EXPECT_EQ(out.exit_code, 0) << out.out.toStdString() << out.err.toStdString();
            // Every export begins with the UTF-8 BOM.
            EXPECT_TRUE(Read(csv).startsWith("\xEF\xBB\xBF"));
            const Cli_Run in = Run_Dravian_Cli({"import", b, "--in", csv, "--table", table});
            EXPECT_EQ(in.exit_code, 0) << in.out.toStdString() << in.err.toStdString();
        }
        const USaveBincc::Project_Files fb = USaveBincc::Project_Files::In(b);
        EXPECT_EQ(Read(fb.dali_access), Read(fa.dali_access));
        EXPECT_EQ(Read(fb.dali2_access), Read(fa.dali2_access));
        EXPECT_EQ(Bank_Files(b), banks);
    }
}

TEST(DALI_Csv, CliImportChecksFirstAndChangesNothingOnAFailure) {
    Temp_Program p;
    const QString dir = p.path("PROJECTS/Demo");
    const QByteArray rules_file =
        "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules>"
        "<row Enable=\"Y\" DeviceSensor=\"Device\" Type=\"Dimmer\" ChannelNumber=\"1\" "
        "Instance=\"0\" Command=\"1\" TimeSend=\"0\" TimeOut=\"0\" Function=\"\" "
        "Position=\"0\"/></DALI2_SetAccess_Rules></DALI2_Access>";
    // Only the rules file exists, so any file change by a failed import would show against these
    // bytes.
    p.write("PROJECTS/Demo/DALI2_Access.xml", rules_file);

    // A rule that the checks refuse: the first failure as `check` prints it, exit 1.
    p.write("bad.csv", "DeviceSensor;Type;ChannelNumber;Instance;Command;TimeSend;TimeOut;Position\r\n"
                       "Device;Dimmer;1;0;256;0;0;0\r\n");
    Cli_Run r = Run_Dravian_Cli({"import", dir, "--table", "rules", "--in", p.path("bad.csv")});
    EXPECT_EQ(r.exit_code, 1);
    // The CLI prints the first check failure as "line: message" and exits with 1.
    EXPECT_EQ(r.out, "2536: Set Access - Error Row 1!! Command Must be Between 0 and 255\n");
    EXPECT_EQ(p.read("PROJECTS/Demo/DALI2_Access.xml"), rules_file);

    // A refusal of the file names its column.
    p.write("unknown.csv", "DeviceSensor,Colour\r\nDevice,red\r\n");
    r = Run_Dravian_Cli({"import", dir, "--table", "rules", "--in", p.path("unknown.csv")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "955: Error! The CSV file has a column that this table does not have: \"Colour\"\n");
    r = Run_Dravian_Cli({"import", dir, "--table", "rules", "--in", p.path("missing.csv")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.out.startsWith("950: Error! The CSV file cannot be read: ")) << r.out.toStdString();
    // The header bytes push the file past Max_Csv_File_Size, so it is refused before it is read,
    // with the same 950 line as a missing file.
    p.write("huge.csv", "DeviceSensor\r\n" + QByteArray(Max_Csv_File_Size, 'x'));
    r = Run_Dravian_Cli({"import", dir, "--table", "rules", "--in", p.path("huge.csv")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.out.startsWith("950: ")) << r.out.toStdString();
    EXPECT_EQ(p.read("PROJECTS/Demo/DALI2_Access.xml"), rules_file);
    // No failed import may create the device file.
    EXPECT_FALSE(QFile::exists(p.path("PROJECTS/Demo/DALI_Access.xml")));

    // An export never replaces a file of the project.
    for (const char* name : {"DALI2_Access.xml", "DALI_Access.xml", "dali2_access.XML"}) {
        // The project's names are matched regardless of case, so "dali2_access.XML" is refused as
        // well.
        r = Run_Dravian_Cli({"export", dir, "--table", "rules", "--out", p.path("PROJECTS/Demo/") + name});
        EXPECT_EQ(r.exit_code, 1) << name;
        EXPECT_TRUE(r.out.startsWith("964: Error! The CSV file would replace a file of the project: "))
            << name;
    }
    EXPECT_EQ(p.read("PROJECTS/Demo/DALI2_Access.xml"), rules_file);
    EXPECT_FALSE(QFile::exists(p.path("PROJECTS/Demo/DALI_Access.xml")));

    // Usage errors.
    for (const QStringList& args :
         {QStringList{"import", dir, "--table", "groups", "--in", p.path("bad.csv")},
          QStringList{"import", dir, "--table", "rules"},
          QStringList{"export", dir, "--table", "rules", "--in", "x"},
          QStringList{"export", p.path("PROJECTS/None"), "--table", "rules", "--out", p.path("x.csv")}}) {
        // An unknown table, a missing --in, --in given to export and a project that does not exist
        // are usage errors: exit code 2 with the usage text on stderr.
        r = Run_Dravian_Cli(args);
        EXPECT_EQ(r.exit_code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: dravian-cli")) << args.join(' ').toStdString();
    }
}
