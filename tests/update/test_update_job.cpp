// The converter's address as the update window splits it, the serial port list,
// the update job the configurator writes and the updater's checks of it.
#include "common/Comon_State.h"
#include "common/Ip_Address.h"
#include "common/Serial_Ports.h"
#include "test_support/Run_Cli.h"
#include "test_support/Temp_Program.h"
#include "update/Job_File.h"
#include "update/Job_Reader.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace UComon;
using namespace UBoot;

// Split_IP_Address trims spaces and tabs around each part and returns the parts exactly as typed.
// It refuses a wrong number of parts, an empty part, a value over 255, a negative value, letters,
// an empty text and a host name.
TEST(Update_Address, SplitTable) {
    struct Case {
        const char* text;
        bool ok;
        QStringList parts; // when ok
    } cases[] = {
        {"192.168.0.10", true, {"192", "168", "0", "10"}},
        {"  192 . 168 .\t0 .  10  ", true, {"192", "168", "0", "10"}},
        {"010.001.000.009", true, {"010", "001", "000", "009"}},
        {"0x7F.0.0.$1", true, {"0x7F", "0", "0", "$1"}}, // the program's integer conversion
        {"255.255.255.255", true, {"255", "255", "255", "255"}},
        {"192.168.0", false, {}},
        {"192.168.0.10.5", false, {}}, // its fourth part "10.5" is no number
        {"192.168..10", false, {}},
        {"192.168.0.256", false, {}},
        {"-1.0.0.0", false, {}},
        {"a.b.c.d", false, {}},
        {"", false, {}},
        {"localhost", false, {}},
    };
    for (const Case& c : cases) {
        // The four parts are compared only when the split succeeds.
        QString p[4];
        EXPECT_EQ(Split_IP_Address(c.text, p[0], p[1], p[2], p[3]), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(QStringList(std::begin(p), std::end(p)), c.parts) << c.text;
        }
    }
    // Each part is read as decimal, so "010" is 10. The bytes 10, 1, 0 and 9 pack most significant
    // first into 0x0A010009, and IP_Address_Text prints them without leading zeros.
    quint32 a = 0;
    ASSERT_TRUE(Parse_IP_Address("010.001.000.009", a));
    EXPECT_EQ(a, 0x0A010009u); // decimal, leading zeros and all
    EXPECT_EQ(IP_Address_Text(a), "10.1.0.9");
    EXPECT_FALSE(Parse_IP_Address("localhost", a)); // names are never looked up
}

// From nine device names only four port numbers come out: repeated names count once, some names
// give no port, and the result is in ascending order. An empty list gives an empty result.
TEST(Update_Serial, PortNumbersOfDeviceNames) {
    EXPECT_EQ(Com_Ports_Of(
                  {"ttyUSB0", "ttyS3", "ttyS0", "ttyS0", "ttyACM31", "tty0", "ttyS32", "ttyS01", "ttyUSB"}),
              (QStringList{"1", "4", "33", "96"}));
    EXPECT_TRUE(Com_Ports_Of({}).isEmpty());
    // What this computer has: ascending numbers, each once.
    const QStringList ports = List_COM_Ports();
    // Only the order is checked, because the ports differ from one machine to another; strict
    // less-than also rules out repeats.
    for (qsizetype i = 1; i < ports.size(); ++i)
        EXPECT_LT(ports[i - 1].toInt(), ports[i].toInt());
}

namespace {

// The address has leading zeros, so the tests can see that it reaches the job as typed. The
// folders are fixed, while the option and read-back change per test.
Job_Request Request(int option, bool read_back) {
    Job_Request r;
    r.ip_address = QStringLiteral("010.168.2.205");
    r.option = option;
    r.read_back = read_back;
    r.master_dir = QStringLiteral("/opt/dravian/MASTER");
    r.project_dir = QStringLiteral("/opt/dravian/PROJECTS/Hall");
    return r;
}

// Returns the tag names of the direct child elements, in document order.
QStringList Child_Names(const QDomElement& e) {
    QStringList names;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    return names;
}

} // namespace

// The job for option 0 with read-back must match the stored job_option0.xml in its elements, order
// and texts.
TEST(Update_Job, OptionZeroIsTheExactLayout) {
    QFile golden(QStringLiteral(DRAVIAN_TEST_DATA "/update/job_option0.xml"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    Job_Request r = Request(0, true);
    r.ip_address = QStringLiteral("192.168.2.205");
    QDomDocument doc;
    Build_Job(r, doc);
    QString expected = QString::fromUtf8(golden.readAll());
    // The file names in the system's own form, separators included.
    static const QRegularExpression file_name(QStringLiteral("@(MASTER|PROJECT)@([^<]*)"));
    // In the stored file, @MASTER@ or @PROJECT@ before a path stands for that request folder plus
    // the path, in native separators. Each pass replaces one marker and searches again from the
    // start until none is left.
    for (QRegularExpressionMatch m = file_name.match(expected); m.hasMatch(); m = file_name.match(expected))
        expected.replace(m.capturedStart(), m.capturedLength(),
                         QDir::toNativeSeparators((m.captured(1) == "MASTER" ? r.master_dir : r.project_dir) +
                                                  m.captured(2)));
    QDomDocument want;
    ASSERT_TRUE(want.setContent(expected));
    // Both documents are written again with the same indentation, so layout in the stored file
    // does not count.
    EXPECT_EQ(doc.toString(1), want.toString(1));             // same elements, order and texts; layout aside
    // There is no XML declaration: the root element is the document's only child.
    EXPECT_FALSE(doc.firstChild().isProcessingInstruction()); // no declaration, nothing but the root
    EXPECT_EQ(doc.childNodes().size(), 1);
}

// For every option, with and without read-back, the root's children come in a fixed order and the
// address stays as typed. The standard and ESP32 operation lists then hold the files of the table,
// in order, with their folders and flags.
TEST(Update_Job, ListsForEachOptionAndReadBack) {
    struct Case {
        int option;
        QStringList standard, esp32; // file names, in order
        // These lists give, for each file, whether Ope_GoToApp_After is 1. The last operation of
        // every list has it, and option 1 sets it on all operations.
        QList<bool> standard_app, esp32_app;
    } cases[] = {
        {0,
         {"Sim51730.sim", "web_files_dali.bin", "bank.bin"},
         {"Sim51730_ESP32.sim", "web_files_dali.bin", "bank_ESP32_1.bin", "bank_ESP32_2.bin"},
         {false, false, true},
         {false, false, false, true}},
        {1,
         {"Sim51730.sim", "web_files_dali.bin"},
         {"Sim51730_ESP32.sim", "web_files_dali.bin"},
         {true, true},
         {true, true}},
        {2, {"bank.bin"}, {"bank_ESP32_1.bin", "bank_ESP32_2.bin"}, {true}, {false, true}},
    };
    // Every operation starts with these elements in this order.
    const QStringList common_head = {"Ope_Protection_Enabled",
                                     "Ope_GoToBoot_Before",
                                     "Ope_GoToApp_Before",
                                     "Ope_IP_Address",
                                     "Ope_Port",
                                     "Ope_Port_Sec",
                                     "Ope_Erase_Memory",
                                     "Ope_FileName",
                                     "Ope_Start_Address",
                                     "Ope_Memory_Type",
                                     "Ope_Bank_Type",
                                     "Ope_Read_Back",
                                     "Ope_Write_CSS",
                                     "Ope_Address_CSS",
                                     "Ope_Command_CSS"};
    // ESP32 operations other than the web files insert these four elements just before
    // Ope_GoToApp_After.
    const QStringList wid = {"Ope_Write_Internal_Data", "Ope_WID_Address", "Ope_WID_Command", "Ope_WID_Data"};
    for (const Case& c : cases)
        for (bool read_back : {true, false}) {
            const std::string where = "option " + std::to_string(c.option) + (read_back ? " read-back" : "");
            QDomDocument doc;
            Build_Job(Request(c.option, read_back), doc);
            const QDomElement root = doc.documentElement();
            EXPECT_EQ(
                Child_Names(root),
                (QStringList{"Version", "Title", "IP_Address_Dev", "Application_Port", "Boot_Port",
                             "Boot_Port_Sec", "Address_Protection", "Protections", "Operations", "ESP32"}))
                << where;
            EXPECT_EQ(root.firstChildElement("IP_Address_Dev").text(), "010.168.2.205");
            EXPECT_EQ(root.firstChildElement("Title").text(), "Dravian - CF51730 Ethernet Update");
            const QDomElement esp32 = root.firstChildElement("ESP32");
            EXPECT_EQ(Child_Names(esp32), (QStringList{"Address_Protection", "Operations"}));
            EXPECT_EQ(esp32.firstChildElement("Address_Protection").text(), "0x7800");

            const QDomElement lists[] = {root.firstChildElement("Operations"),
                                         esp32.firstChildElement("Operations")};
            const QStringList* files[] = {&c.standard, &c.esp32};
            const QList<bool>* apps[] = {&c.standard_app, &c.esp32_app};
            for (int l = 0; l < 2; ++l) {
                int i = 0;
                // i counts the operations. ASSERT_LT stops before indexing past the table when a
                // list is too long, and the check after the loop catches a list that is too short.
                for (QDomElement op = lists[l].firstChildElement(); !op.isNull();
                     op = op.nextSiblingElement(), ++i) {
                    ASSERT_LT(i, files[l]->size()) << where;
                    const QString file = op.firstChildElement("Ope_FileName").text();
                    EXPECT_TRUE(file.endsWith(QDir::separator() + (*files[l])[i]))
                        << where << file.toStdString();
                    // Bank files come from the project's bin folder and all others from MASTER;
                    // the paths are compared in native separators.
                    EXPECT_EQ(QDir::toNativeSeparators(QFileInfo(file).path()),
                              QDir::toNativeSeparators(file.contains("bank")
                                                           ? "/opt/dravian/PROJECTS/Hall/bin"
                                                           : "/opt/dravian/MASTER"));
                    EXPECT_EQ(op.firstChildElement("Ope_Read_Back").text(), read_back ? "1" : "0");
                    EXPECT_EQ(op.firstChildElement("Ope_GoToApp_After").text(), (*apps[l])[i] ? "1" : "0")
                        << where;
                    // Only the standard firmware writes the check record.
                    EXPECT_EQ(op.firstChildElement("Ope_Write_CSS").text(),
                              l == 0 && file.endsWith("Sim51730.sim") ? "1" : "0");
                    const bool has_wid = l == 1 && !file.endsWith("web_files_dali.bin");
                    EXPECT_EQ(Child_Names(op), common_head + (has_wid ? wid : QStringList()) +
                                                   QStringList{"Ope_GoToApp_After"})
                        << where << " " << file.toStdString();
                }
                EXPECT_EQ(i, files[l]->size()) << where;
            }
        }
}

// Writing option 0 and then option 2 to one path leaves only option 2's single standard and two
// ESP32 operations, with read-back off. A path under a plain file cannot be created, and Write_Job
// fills in a reason.
TEST(Update_Job, WrittenAtomicallyAndReplacedWhole) {
    Temp_Program p;
    const QString path = p.path("Ethernet_Update.xml");
    UComon::File_Problem problem;
    ASSERT_TRUE(Write_Job(path, Request(0, true), &problem)) << problem.One_Line().toStdString();
    ASSERT_TRUE(Write_Job(path, Request(2, false), &problem));
    Update_Job job;
    QString error;
    ASSERT_TRUE(Read_Job(path, job, &error)) << error.toStdString();
    EXPECT_EQ(job.standard.operations.size(), 1); // nothing of the first job remains
    EXPECT_EQ(job.esp32.operations.size(), 2);
    EXPECT_FALSE(job.standard.operations[0].read_back);

    // A place where no file can be made, whatever the rights: a reason.
    p.write("plain_file", "x");
    // The parent of this path is a file, so no file can be made there.
    EXPECT_FALSE(Write_Job(p.path("plain_file/Ethernet_Update.xml"), Request(1, true), &problem));
    EXPECT_FALSE(problem.reason.Empty());
}

// When the folder is read-only, Write_Job fails with a reason and the earlier file keeps its bytes
// unchanged.
TEST(Update_Job, AReadOnlyFolderKeepsTheEarlierJob) {
    Temp_Program p;
    const QString path = p.path("Ethernet_Update.xml");
    UComon::File_Problem problem;
    ASSERT_TRUE(Write_Job(path, Request(2, false), &problem));
    const QByteArray before = p.read("Ethernet_Update.xml");
    // The owner may read and enter the folder but not create files in it.
    QFile::setPermissions(p.dir(), QFile::ReadOwner | QFile::ExeOwner);
    // The probe shows whether the permission took effect; if a file can still be created, the test
    // is skipped.
    if (QFile f(p.path("probe")); f.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(Write_Job(path, Request(1, true), &problem));
    EXPECT_FALSE(problem.reason.Empty());
    EXPECT_EQ(p.read("Ethernet_Update.xml"), before);
}

TEST(Update_Job, ReaderTakesTheJobAsWritten) {
    QDomDocument doc;
    Build_Job(Request(0, true), doc);
    Update_Job job;
    QString error;
    ASSERT_TRUE(Parse_Job(doc.toByteArray(), job, &error)) << error.toStdString();
    EXPECT_EQ(job.ip_address, 0x0AA802CDu);
    EXPECT_EQ(job.application_port, 10000);
    EXPECT_EQ(job.boot_port, 2008);
    EXPECT_EQ(job.boot_port_sec, 2007);
    EXPECT_EQ(job.protections, QList<quint32>{0x16E});
    EXPECT_EQ(job.standard.address_protection, 0x78000u);
    EXPECT_EQ(job.esp32.address_protection, 0x7800u);
    ASSERT_EQ(job.standard.operations.size(), 3);
    ASSERT_EQ(job.esp32.operations.size(), 4);
    const Job_Operation& fw = job.standard.operations[0];
    EXPECT_EQ(fw.start_address, 0x8000u);
    EXPECT_TRUE(fw.write_css);
    EXPECT_EQ(fw.address_css, 0x78100u);
    EXPECT_EQ(fw.command_css, 0x0B);
    // The built job leaves Ope_IP_Address empty, as the last case of the next test shows, so the
    // operation takes the job's address.
    EXPECT_EQ(fw.ip_address, job.ip_address); // an operation without its own address
    EXPECT_EQ(job.esp32.operations[2].start_address, 0x9000u);
    EXPECT_EQ(job.esp32.operations[3].bank_type, 2);
    EXPECT_TRUE(job.esp32.operations[3].go_to_app_after);
}

// Each case changes one piece of a valid job and checks that Parse_Job fails with an error naming
// the element and its value. Operations are named "Operation n" or "ESP32 Operation n", counted
// from 1, so in option 0 the web files are operation 2.
TEST(Update_Job, ReaderNamesWhatIsWrong) {
    QDomDocument doc;
    Build_Job(Request(0, true), doc);
    const QString good = doc.toString();
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"<IP_Address_Dev>010.168.2.205</IP_Address_Dev>", "<IP_Address_Dev>10.168.2</IP_Address_Dev>",
         "IP_Address_Dev is \"10.168.2\", not an IP address"},
        {"<Boot_Port>2008</Boot_Port>", "<Boot_Port>70000</Boot_Port>", "Boot_Port is \"70000\""},
        {"<Application_Port>10000</Application_Port>", "", "Application_Port is missing"},
        {"<Ope_Start_Address>0xC0000</Ope_Start_Address>", "<Ope_Start_Address>C0000</Ope_Start_Address>",
         "Operation 2: Ope_Start_Address is \"C0000\""},
        {"<Ope_Start_Address>0x310000</Ope_Start_Address>", "<Ope_Start_Address>-5</Ope_Start_Address>",
         "ESP32 Operation 4: Ope_Start_Address is \"-5\""},
        {"<Ope_Read_Back>1</Ope_Read_Back>", "<Ope_Read_Back>yes</Ope_Read_Back>",
         "Operation 1: Ope_Read_Back is \"yes\", not 0 or 1"},
        {"<Ope_FileName>/opt/dravian/MASTER/Sim51730.sim</Ope_FileName>", "",
         "Operation 1: Ope_FileName is missing"},
        {"<Ope_FileName>", "<Ope_FileName_Gone>", "not a valid XML"},
        {"<Ope_IP_Address/>", "<Ope_IP_Address>127.0.0</Ope_IP_Address>", "Ope_IP_Address is \"127.0.0\""},
    };
    // An empty replacement deletes the element ("is missing"), and renaming only the opening tag
    // makes the text malformed.
    for (const Case& c : cases) {
        QString text = good;
        QString from = QLatin1String(c.from);
        // Build_Job writes this path in native separators, so the searched text must be converted
        // as well. The conversion also turns the closing "</" into "<\", which replace turns back.
        if (from.startsWith(QLatin1String("<Ope_FileName>/")))
            from = QDir::toNativeSeparators(from).replace(QLatin1String("<\\"), QLatin1String("</"));
        // indexOf finds the first match, which for Ope_Read_Back is in operation 1, the one the
        // expected message names.
        const qsizetype at = text.indexOf(from);
        ASSERT_GE(at, 0) << c.from;
        text.replace(at, from.size(), QLatin1String(c.to));
        Update_Job job;
        QString error;
        EXPECT_FALSE(Parse_Job(text.toUtf8(), job, &error)) << c.to;
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    }
}

// Option 1 needs only MASTER files. Check_Files names an empty web file in the standard list and a
// missing ESP32 firmware in the other list. Once the web file has content, the standard list
// passes.
TEST(Update_Job, FilesOfTheListAreChecked) {
    Temp_Program p;
    p.write("MASTER/Sim51730.sim", "firmware");
    p.write("MASTER/web_files_dali.bin", "");
    Job_Request r = Request(1, true);
    r.master_dir = p.path("MASTER");
    QDomDocument doc;
    Build_Job(r, doc);
    Update_Job job;
    QString error;
    ASSERT_TRUE(Parse_Job(doc.toByteArray(), job, &error));
    EXPECT_FALSE(Check_Files(job.standard, &error));
    EXPECT_TRUE(error.contains("web_files_dali.bin is empty")) << error.toStdString();
    EXPECT_FALSE(Check_Files(job.esp32, &error));
    EXPECT_TRUE(error.contains("Sim51730_ESP32.sim does not exist")) << error.toStdString();
    p.write("MASTER/web_files_dali.bin", "web");
    EXPECT_TRUE(Check_Files(job.standard, &error));
}

// The CLI's job command writes the same job the window builds for the same request. Usage errors
// exit with 2 and print the usage line: option 3, a three-part address, no --out, a missing
// project folder, or an unknown flag. An output path that cannot be written exits with 1 and gives
// the reason.
TEST(Update_Job, CliWritesWhatTheWindowWrites) {
    Temp_Program p;
    QDir().mkpath(p.path("PROJECTS/Hall"));
    const Cli_Run r = Run_Dravian_Cli({"job", p.path("PROJECTS/Hall"), "--ip", "010.168.2.205", "--option",
                                       "2", "--no-read-back", "--out", p.path("job.xml")});
    ASSERT_EQ(r.exit_code, 0) << r.err.constData();
    Job_Request want = Request(2, false);
    // The expected job takes MASTER from DRAVIAN_BIN_DIR and the project from the command's
    // argument.
    want.master_dir = QStringLiteral(DRAVIAN_BIN_DIR "/MASTER");
    want.project_dir = p.path("PROJECTS/Hall");
    QDomDocument doc;
    Build_Job(want, doc);
    QDomDocument got;
    ASSERT_TRUE(got.setContent(p.read("job.xml")));
    EXPECT_EQ(got.toString(1), doc.toString(1));

    // Usage errors: exit 2 and the usage line; no file written.
    const QStringList bad[] = {
        {"job", p.path("PROJECTS/Hall"), "--ip", "010.168.2.205", "--option", "3", "--out",
         p.path("bad.xml")},
        {"job", p.path("PROJECTS/Hall"), "--ip", "192.168.2", "--option", "0", "--out", p.path("bad.xml")},
        {"job", p.path("PROJECTS/Hall"), "--ip", "192.168.2.205", "--option", "0"},
        {"job", p.path("PROJECTS/None"), "--ip", "192.168.2.205", "--option", "0", "--out",
         p.path("bad.xml")},
        {"job", p.path("PROJECTS/Hall"), "--ip", "192.168.2.205", "--option", "0", "--out", p.path("bad.xml"),
         "-x"},
    };
    for (const QStringList& args : bad) {
        const Cli_Run b = Run_Dravian_Cli(args);
        EXPECT_EQ(b.exit_code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(b.err.contains("usage: dravian-cli")) << b.err.constData();
    }
    // Checked once after all five runs: four of them name bad.xml, and none may have created it.
    EXPECT_FALSE(QFile::exists(p.path("bad.xml")));
    // A job that cannot be written: exit 1 with the reason.
    const Cli_Run w = Run_Dravian_Cli({"job", p.path("PROJECTS/Hall"), "--ip", "192.168.2.205", "--option",
                                       "0", "--out", p.path("no/such/folder/job.xml")});
    EXPECT_EQ(w.exit_code, 1);
    EXPECT_TRUE(w.err.contains("cannot be written")) << w.err.constData();
}
