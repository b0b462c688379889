// dravian-cli diff and the comparison behind it: projects built in memory and bank
// files, field by field with the names of the dump.
#include "image/Image_Diff.h"
#include "test_support/Image_Helpers.h"
#include "test_support/Run_Cli.h"
#include "update/Last_Update.h"

#include <QDirIterator>

using image_test::Project;
using image_test::Read_File;
using namespace USaveBincc;

namespace {

// Empty pieces are dropped, so the trailing newline of the output adds no item.
QStringList Lines(const QByteArray& out) {
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Every file below `dir` with its bytes, to see that nothing was written.
QMap<QString, QByteArray> Tree(const QString& dir) {
    // Folders and hidden entries are listed too, so a new folder or hidden file changes the map as
    // well as a changed file.
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, Read_File(path));
    }
    return files;
}

// Two projects from the full fixture in one program folder: "Plant" and "Other".
struct Two_Projects {
    Project a;
    // "Other" sits inside the program folder of the first project.
    QString b_dir() const { return a.program.path(QStringLiteral("PROJECTS/Other")); }
    // "Other" gets byte copies of the three files, so both projects build the same until change()
    // alters one.
    Two_Projects() {
        a.copy_fixture(QStringLiteral("full"));
        for (const char* f : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml"})
            a.program.write(QStringLiteral("PROJECTS/Other/") + QLatin1String(f),
                            Read_File(a.file(QLatin1String(f))));
    }
    // Replaces `from` by `to` in a file of "Other".
    void change(const char* file, const QByteArray& from, const QByteArray& to) const {
        const QString rel = QStringLiteral("PROJECTS/Other/") + QLatin1String(file);
        QByteArray bytes = a.program.read(rel);
        // When `from` is absent, the assertion returns early and the file is left unchanged.
        ASSERT_TRUE(bytes.contains(from)) << from.toStdString();
        a.program.write(rel, bytes.replace(from, to));
    }
};

} // namespace

TEST(Image_Diff, AProjectAgainstItselfPrintsNothingAndWritesNothing) {
    Two_Projects p;
    // The snapshot covers the whole program folder, both projects included.
    const auto before = Tree(p.a.program.dir());
    const Cli_Run r = Run_Dravian_Cli({QStringLiteral("diff"), p.a.dir(), p.b_dir()});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(Tree(p.a.program.dir()), before) << "a comparison wrote into the program folder";
}

// One changed value in a project file gives exactly its one field, whatever the fields
// that follow from it (checksum, key word, counts).
TEST(Image_Diff, OneChangedValueGivesOneLine) {
    // Each case starts from new projects, so only its own change differs.
    struct Case {
        const char* file;
        QByteArray from, to;
        const char* line;
    } cases[] = {
        {"ParGen.xml", "<MTCPs_PORT>1502<", "<MTCPs_PORT>1503<",
         "parameter block.modbus_tcp_port: 1502 -> 1503"},
        {"DALI2_Access.xml", "ChannelNumber=\"5\"", "ChannelNumber=\"6\"",
         "rule entry 0.channel_number: 5 -> 6"},
        {"DALI2_Access.xml", "Val=\"254\"", "Val=\"200\"", "function 1.brightness: 254 -> 200"},
        {"DALI_Access.xml", "<DALI_ID_DEVICE_12>1<", "<DALI_ID_DEVICE_12>0<",
         "devices.DALI Channel 12: 0x8000 enabled -> (none)"},
        {"DALI_Access.xml", "<DALI_ID_DEVICE_63>0<", "<DALI_ID_DEVICE_63>1<",
         "devices.DALI Channel 63: 0x0004 Min-Max Value -> 0x8004 enabled, Min-Max Value"},
    };
    for (const Case& c : cases) {
        Two_Projects p;
        p.change(c.file, c.from, c.to);
        const Cli_Run r = Run_Dravian_Cli({QStringLiteral("diff"), p.a.dir(), p.b_dir()});
        // Exit code 1 means the sides differ; a device word prints the names of its set bits, or
        // "(none)" when zero.
        EXPECT_EQ(r.exit_code, 1) << c.line << r.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(r.out), QLatin1String(c.line) + QLatin1Char('\n'));
    }
}

TEST(Image_Diff, ARuleOnlyOneSideHasIsListedAmongTheRules) {
    Two_Projects p;
    p.change(
        "DALI2_Access.xml", "  </DALI2_SetAccess_Rules>",
        "<row Enable=\"Y\" DeviceSensor=\"Sensor\" Type=\"Light Sensor\" ChannelNumber=\"2\" Instance=\"1\" "
        "Command=\"3\" TimeSend=\"10\" TimeOut=\"20\" Function=\"1 - Scene\" Position=\"30\" NumBytes=\"1\" "
        "Mnemonic=\"\"/>\n  </DALI2_SetAccess_Rules>");
    // The comparison is called directly here, not through the command line.
    Diff_Source a, b;
    ASSERT_TRUE(Load_Diff_Source(p.a.dir(), a));
    ASSERT_TRUE(Load_Diff_Source(p.b_dir(), b));
    QList<Diff_Line> lines;
    ASSERT_EQ(Diff_Sources(a, b, lines), Diff_Status::Differ);
    QStringList texts;
    for (const Diff_Line& l : lines)
        texts << l.Text();
    EXPECT_TRUE(texts.contains("parameter block.enabled_rule_count: 4 -> 5"))
        << texts.join('\n').toStdString();
    // The new rule's Position 30 gives 31, one more than the highest position.
    EXPECT_TRUE(texts.contains("parameter block.position_count: 8 -> 31"));
    EXPECT_TRUE(texts.contains("rule entry 4.type: (none) -> Light Sensor (4)"));
    EXPECT_TRUE(texts.contains("rule entry 4.position: (none) -> 30"));
    // The new entry's lines come right after the last common rule entry, before the functions.
    const qsizetype first_new = std::find_if(texts.begin(), texts.end(),
                                             [](const QString& t) { return t.startsWith("rule entry 4."); }) -
                                texts.begin();
    ASSERT_LT(first_new, texts.size());
    ASSERT_GE(first_new, 1);
    EXPECT_TRUE(texts[first_new - 1].startsWith("parameter block.")) << texts[first_new - 1].toStdString();
    for (qsizetype i = first_new; i < texts.size(); ++i)
        EXPECT_TRUE(texts[i].startsWith("rule entry 4.")) << texts[i].toStdString();
}

TEST(Image_Diff, AProjectAgainstBankFiles) {
    Two_Projects p;
    p.change("ParGen.xml", "<MTCPs_PORT>1502<", "<MTCPs_PORT>1503<");
    // build writes the three bank files into the first project's bin.
    const Cli_Run built = Run_Dravian_Cli({QStringLiteral("build"), p.a.dir()});
    ASSERT_EQ(built.exit_code, 0) << built.err.toStdString();
    const QString bin = p.a.dir() + QStringLiteral("/bin/");

    // A project gives each bank file's own kind to compare with.
    for (const char* f : {"bank.bin", "bank_ESP32_1.bin", "bank_ESP32_2.bin"}) {
        // Each bank file is compared with the same project it was built from, which must give no
        // difference for every kind.
        const Cli_Run same = Run_Dravian_Cli({QStringLiteral("diff"), bin + QLatin1String(f), p.a.dir()});
        EXPECT_EQ(same.exit_code, 0) << f << same.out.toStdString() << same.err.toStdString();
    }
    // The port is in bank_ESP32_1.bin, so comparing it with the changed project shows just that
    // field; bank_ESP32_2.bin does not hold it.
    const Cli_Run port = Run_Dravian_Cli({QStringLiteral("diff"), bin + "bank_ESP32_1.bin", p.b_dir()});
    EXPECT_EQ(port.exit_code, 1);
    EXPECT_EQ(Lines(port.out), QStringList{"parameter block.modbus_tcp_port: 1502 -> 1503"});
    const Cli_Run tables = Run_Dravian_Cli({QStringLiteral("diff"), bin + "bank_ESP32_2.bin", p.b_dir()});
    EXPECT_EQ(tables.exit_code, 0) << "the port is not in the tables";

    // A bank file whose checksum was spoilt: the checksum is what differs.
    QByteArray spoilt = Read_File(bin + "bank.bin");
    // Flips the lowest bit of the stored checksum, so the checksum is the only field that changes.
    spoilt[Bank_Parameters_At + Par::Checksum] = char(spoilt[Bank_Parameters_At + Par::Checksum] ^ 1);
    p.a.program.write(QStringLiteral("spoilt.bin"), spoilt);
    const Cli_Run bad_sum =
        Run_Dravian_Cli({QStringLiteral("diff"), p.a.dir(), p.a.program.path("spoilt.bin")});
    EXPECT_EQ(bad_sum.exit_code, 1);
    const QStringList lines = Lines(bad_sum.out);
    ASSERT_EQ(lines.size(), 1) << bad_sum.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("parameter block.checksum: ") && lines[0].contains(" expected "))
        << lines[0].toStdString();
}

TEST(Image_Diff, WhatCannotBeComparedIsAUsageErrorNamingIt) {
    Two_Projects p;
    ASSERT_EQ(Run_Dravian_Cli({QStringLiteral("build"), p.a.dir()}).exit_code, 0);
    const QString bin = p.a.dir() + QStringLiteral("/bin/");
    // 100 bytes is too short to be a bank file, and Broken has a ParGen.xml cut short.
    p.a.program.write(QStringLiteral("short.bin"), QByteArray(100, '\0'));
    p.a.program.write(QStringLiteral("PROJECTS/Broken/ParGen.xml"), "<Par_Gen><MTCPs_PORT>");
    struct Case {
        QStringList args;
        const char* says;
    } cases[] = {
        {{bin + "bank.bin", bin + "bank_ESP32_1.bin"}, "of one kind"},
        {{p.a.dir(), p.a.program.path("short.bin")}, "not a bank file"},
        {{p.a.dir(), p.a.program.path("missing")}, "missing"},
        {{p.a.dir(), p.a.program.path("PROJECTS/Broken")}, "ParGen.xml"},
        {{p.a.dir()}, "two arguments"},
    };
    for (const Case& c : cases) {
        const Cli_Run r = Run_Dravian_Cli(QStringList{QStringLiteral("diff")} + c.args);
        // Exit code 2 with nothing on standard output; the error text must name what could not be
        // compared.
        EXPECT_EQ(r.exit_code, 2) << c.says;
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}

// What the converter got stays comparable after the project's bank files are rebuilt.
TEST(Image_Diff, TheBankLastSentIsKeptWithTheRecord) {
    Two_Projects p;
    const Bank_Buffers sent = p.a.build();
    ASSERT_TRUE(Write_Bank_Files(p.a.dir(), sent));
    QByteArray bank;
    // Before any update is recorded there is no last-sent bank to read.
    EXPECT_FALSE(UBoot::Read_Last_Sent_Bank(p.a.dir(), bank)) << "nothing sent yet";
    ASSERT_TRUE(
        UBoot::Record_Last_Update(p.a.dir(), QStringLiteral("127.0.0.5"), QDateTime::currentDateTime()));

    // Rebuilding after the port change makes bin/bank.bin differ from what was sent, yet the kept
    // copy still gives the sent bytes.
    p.a.write(QStringLiteral("ParGen.xml"), Read_File(p.a.file("ParGen.xml")).replace("1502", "1503"));
    ASSERT_TRUE(Write_Bank_Files(p.a.dir(), p.a.build()));
    ASSERT_TRUE(UBoot::Read_Last_Sent_Bank(p.a.dir(), bank));
    EXPECT_EQ(bank, sent.bank);

    // Without the copy (a record from before it was kept), only a bank.bin that is still
    // the one sent counts.
    const QString copy = p.a.file(QStringLiteral("bin/") + QLatin1String(UBoot::Last_Sent_Bank_File_Name));
    // With the copy gone, the rebuilt bank.bin does not count; writing the sent bytes back makes
    // it readable again.
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_FALSE(UBoot::Read_Last_Sent_Bank(p.a.dir(), bank));
    ASSERT_TRUE(Write_Bank_Files(p.a.dir(), sent));
    ASSERT_TRUE(UBoot::Read_Last_Sent_Bank(p.a.dir(), bank));
    EXPECT_EQ(bank, sent.bank);
}
