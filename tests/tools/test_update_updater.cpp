// The stand-in updater against the converter simulator, on loopback.
#include "test_support/Temp_Program.h"
#include "test_support/Update_Sim.h"
#include "update/Job_File.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace UBoot;

namespace {

// Builds deterministic pseudo-random bytes. The seed is mixed into a 32-bit state, each byte
// advances a linear congruential step, and bits 16 to 23 of the state are kept. The same size and
// seed always give the same content, and different seeds give files that can be told apart in
// converter memory.
QByteArray Pattern(int size, int seed) {
    QByteArray b(size, 0);
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 16);
    }
    return b;
}

// Pairs a path relative to the program folder with the converter memory address where that file's
// bytes must appear after an update.
struct File_At {
    QString rel;
    quint32 address;
};
// Only this standard list places a file at 0x66000 and only the ESP32 list at 0x310000; the first
// test reads those two addresses to prove the other hardware's list was not written.
const File_At Standard_Files[] = {{"MASTER/Sim51730.sim", 0x8000},
                                  {"MASTER/web_files_dali.bin", 0xC0000},
                                  {"PROJECTS/Hall/bin/bank.bin", 0x66000}};
const File_At ESP32_Files[] = {{"MASTER/Sim51730_ESP32.sim", 0x110000},
                               {"MASTER/web_files_dali.bin", 0x350000},
                               {"PROJECTS/Hall/bin/bank_ESP32_1.bin", 0x09000},
                               {"PROJECTS/Hall/bin/bank_ESP32_2.bin", 0x310000}};

// A program folder with small firmware and web files and a project's bank files.
struct Update_Folder : Temp_Program {
    // bank.bin is 10496 bytes; ABootLoaderOnlyOnTheSecondaryPort compares exactly that many bytes
    // at 0x66000, so both sizes must change together.
    Update_Folder() {
        write("MASTER/Sim51730.sim", Pattern(3000, 1));
        write("MASTER/Sim51730_ESP32.sim", Pattern(2500, 2));
        write("MASTER/web_files_dali.bin", Pattern(1500, 3));
        write("PROJECTS/Hall/bin/bank.bin", Pattern(10496, 4));
        write("PROJECTS/Hall/bin/bank_ESP32_1.bin", Pattern(2048, 5));
        write("PROJECTS/Hall/bin/bank_ESP32_2.bin", Pattern(8448, 6));
    }
    // Every call rewrites the same Ethernet_Update.xml in the folder root, with the master and
    // project folders set from this folder, and returns its path. The updater's
    // Ethernet_Update.log is later read from that same root.
    QString Job(const QString& ip, int option = 0, bool read_back = true) const {
        Job_Request r;
        r.ip_address = ip;
        r.option = option;
        r.read_back = read_back;
        r.master_dir = path("MASTER");
        r.project_dir = path("PROJECTS/Hall");
        const QString job = path("Ethernet_Update.xml");
        Write_Job(job, r);
        return job;
    }
};

} // namespace

TEST(Update_Updater, WritesEveryFileOfTheListOfTheHardware) {
    // Each hardware kind gets a fresh folder and simulator, so no memory or log carries over from
    // the first pass to the second.
    for (const bool esp32 : {false, true}) {
        Update_Folder f;
        Sim_Process sim;
        // The --hardware argument decides which of the two file lists the updater must detect and
        // write.
        ASSERT_TRUE(sim.Start(f.path("memory"), {"--hardware", esp32 ? "esp32" : "standard"}));
        const Updater_Run r = Run_Updater(f.Job(sim.address));
        // Stops the simulator before any check, so its collected output is complete when searched
        // below.
        const QByteArray sim_out = sim.Stop();
        ASSERT_EQ(r.code, 0) << r.err.constData() << r.out.constData();
        EXPECT_TRUE(r.out.contains(esp32 ? "ESP32 hardware" : "standard hardware")) << r.out.constData();
        const QList<File_At> files =
            esp32 ? QList<File_At>(std::begin(ESP32_Files), std::end(ESP32_Files))
                  : QList<File_At>(std::begin(Standard_Files), std::end(Standard_Files));
        // Compares only as many bytes as the source file holds, so memory past the file's end is
        // never part of the check.
        for (const File_At& file : files) {
            const QByteArray want = f.read(file.rel);
            EXPECT_EQ(sim.Memory_At(file.address, int(want.size())), want) << file.rel.toStdString();
        }
        // Nothing of the other hardware's list.
        EXPECT_TRUE(sim.Memory_At(esp32 ? 0x66000 : 0x310000, 16).isEmpty());
        EXPECT_TRUE(sim_out.contains("application started")) << sim_out.constData();
        // The updater's log file beside the job must report full success, in addition to the exit
        // code.
        EXPECT_TRUE(f.read("Ethernet_Update.log").contains("Every operation succeeded"));
    }
}

TEST(Update_Updater, WindowedTransferUnderLossDuplicationAndReordering) {
    // The rates are passed verbatim as simulator arguments. Rows range from a clean link to heavy
    // loss, on both hardware kinds.
    struct Case {
        bool esp32;
        const char* drop;
        const char* duplicate;
        const char* reorder;
    } cases[] = {
        {false, "0", "0", "0"},   {true, "0", "20", "20"},   {false, "10", "10", "10"},
        {true, "10", "10", "10"}, {false, "30", "10", "10"}, {true, "30", "10", "10"},
    };
    for (const Case& c : cases) {
        // A readable label for the case, added to every failure message so a failing row can be
        // identified.
        const std::string what = std::string(c.esp32 ? "ESP32" : "standard") + " drop " + c.drop +
                                 " duplicate " + c.duplicate + " reorder " + c.reorder;
        Update_Folder f;
        // Firmware of several windows of chunks, so that many requests are in flight at once.
        f.write("MASTER/Sim51730.sim", Pattern(200 * 1024 + 77, 11));
        f.write("MASTER/Sim51730_ESP32.sim", Pattern(150 * 1024 + 5, 12));
        Sim_Process sim;
        ASSERT_TRUE(
            sim.Start(f.path("memory"), {"--hardware", c.esp32 ? "esp32" : "standard", "--drop", c.drop,
                                         "--duplicate", c.duplicate, "--reorder", c.reorder, "--seed", "5"}));
        const Updater_Run r = Run_Updater(f.Job(sim.address));
        const QByteArray sim_out = sim.Stop();
        ASSERT_EQ(r.code, 0) << what << r.err.constData();
        for (const File_At& file :
             c.esp32 ? QList<File_At>(std::begin(ESP32_Files), std::end(ESP32_Files))
                     : QList<File_At>(std::begin(Standard_Files), std::end(Standard_Files))) {
            const QByteArray want = f.read(file.rel);
            EXPECT_EQ(sim.Memory_At(file.address, int(want.size())), want)
                << what << " " << file.rel.toStdString();
        }
        // Under faults the log must still end in the done outcome, not just the exit code.
        EXPECT_TRUE(f.read("Ethernet_Update.log").contains("Outcome: done ")) << what;
        // Duplicated requests were answered from the kept replies, never carried out twice.
        if (QByteArray(c.duplicate) != "0") {
            // The simulator's summary line must not show zero retries answered again, since
            // requests were duplicated in this case.
            EXPECT_FALSE(sim_out.contains(" 0 retries answered again")) << what << sim_out.constData();
        }
    }
}

TEST(Update_Updater, AJobThatDoesNotParseSendsNothing) {
    Update_Folder f;
    Sim_Process sim;
    ASSERT_TRUE(sim.Start(f.path("memory")));
    // Job() writes the file; if it somehow does not exist, the bytes stay empty and the replace
    // below changes nothing.
    QByteArray job = QFile(f.Job(sim.address)).exists() ? f.read("Ethernet_Update.xml") : QByteArray();
    // Turns a numeric bank type into text. The updater must reject the job with exit code 1 before
    // contacting the simulator, which then reports zero requests carried out.
    job.replace("<Ope_Bank_Type>2</Ope_Bank_Type>", "<Ope_Bank_Type>two</Ope_Bank_Type>");
    f.write("Ethernet_Update.xml", job);
    const Updater_Run r = Run_Updater(f.path("Ethernet_Update.xml"));
    const QByteArray sim_out = sim.Stop();
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Operation 3: Ope_Bank_Type is \"two\"")) << r.err.constData();
    EXPECT_TRUE(sim_out.contains(" 0 requests carried out")) << sim_out.constData();

    // A job path that does not exist also ends with exit code 1, without any simulator.
    const Updater_Run none = Run_Updater(f.path("missing.xml"));
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains("does not exist")) << none.err.constData();
}

TEST(Update_Updater, AConverterThatDoesNotAnswer) {
    Update_Folder f;
    const Updater_Run r =
        Run_Updater(f.Job(QLatin1String(Silent_Address)), {"--timeout-ms", "20", "--attempts", "2"});
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(
        r.err.contains("the converter at 127.0.2.1 does not answer (application port 10000, boot ports "
                       "2008 and 2007)"))
        << r.err.constData();
}

TEST(Update_Updater, AReadBackThatDiffers) {
    Update_Folder f;
    Sim_Process sim;
    // 0x66010 lies inside bank.bin, which occupies 0x66000 to 0x66000 plus 10496, so only the
    // read-back can notice the damage.
    ASSERT_TRUE(sim.Start(f.path("memory"), {"--corrupt", "0x66010"}));
    const Updater_Run r = Run_Updater(f.Job(sim.address, 2));
    sim.Stop();
    // Exit code 4 with the differing address in both stderr and the log.
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(r.err.contains("the read-back differs at 0x66010")) << r.err.constData();
    EXPECT_TRUE(f.read("Ethernet_Update.log").contains("Outcome: read-back "))
        << f.read("Ethernet_Update.log").constData();
    // CRLF is folded to LF so the end-of-line check holds whatever line endings the log uses.
    EXPECT_TRUE(f.read("Ethernet_Update.log").replace("\r\n", "\n").contains(" s at 0x00066010\n"));

    // Without read-back the same converter takes the job.
    Sim_Process again;
    // A second simulator with its own memory folder and the same damage; with read_back false the
    // job succeeds, showing that the read-back alone caused the failure above.
    ASSERT_TRUE(again.Start(f.path("memory2"), {"--corrupt", "0x66010"}));
    EXPECT_EQ(Run_Updater(f.Job(again.address, 2, false)).code, 0);
}

TEST(Update_Updater, ABootLoaderOnlyOnTheSecondaryPort) {
    Update_Folder f;
    Sim_Process sim;
    // The simulator starts in its boot loader and never opens port 2008. The updater must notice
    // the boot loader, fall back to port 2007 and still write the bank.
    ASSERT_TRUE(sim.Start(f.path("memory"), {"--start-in-boot", "--no-port", "2008"}));
    // A 20 ms timeout keeps the wait on the silent port 2008 short.
    const Updater_Run r = Run_Updater(f.Job(sim.address, 2), {"--timeout-ms", "20"});
    sim.Stop();
    ASSERT_EQ(r.code, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("boot loader running")) << r.out.constData();
    EXPECT_TRUE(r.out.contains("trying port 2007")) << r.out.constData();
    EXPECT_EQ(sim.Memory_At(0x66000, 10496), f.read("PROJECTS/Hall/bin/bank.bin"));
}

TEST(Update_Updater, ARefusedWriteStopsTheRun) {
    Update_Folder f;
    Sim_Process sim;
    ASSERT_TRUE(
        sim.Start(f.path("memory"), {"--protect", "0x68000"})); // the chunk from 0x67B58 reaches into it
    const Updater_Run r = Run_Updater(f.Job(sim.address, 2));
    sim.Stop();
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(
        r.err.contains("at 0x67B58: the converter refused the write request: the memory there is protected"))
        << r.err.constData();
    EXPECT_TRUE(f.read("Ethernet_Update.log").contains("Outcome: refused "));
}

TEST(Update_Updater, HelpWithoutADisplay) {
    // With every display variable removed, both programs must still print usage on stdout and exit
    // normally with code 0, so --help must not need a GUI platform.
    for (const char* program : {"Ethernet_Update", "converter-sim"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(Bin_Program(program), {"--help"});
        ASSERT_TRUE(p.waitForFinished(20000)) << program;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << program;
        EXPECT_EQ(p.exitCode(), 0) << program;
        EXPECT_TRUE(p.readAllStandardOutput().startsWith("usage: ")) << program;
    }
}

TEST(Update_Updater, SpeaksTheLanguageOfTheSettingsBesideIt) {
    Update_Folder f;
    // The updater in a program folder whose settings choose German.
    ASSERT_TRUE(QFile::copy(Bin_Program("Ethernet_Update"), f.path(Program_File("Ethernet_Update"))));
    QDir().mkpath(f.path("LANGUAGE"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(DRAVIAN_LANGUAGE_DIR "/Deutsch.lng"), f.path("LANGUAGE/Deutsch.lng")));
    // The settings name Deutsch as the last language, so the finishing message must appear in
    // German on stdout; the log is printed if it does not.
    f.write("Dravian.xml", "<Dravian><lastlang><language>Deutsch</language></lastlang></Dravian>");
    Sim_Process sim;
    ASSERT_TRUE(sim.Start(f.path("memory")));
    QProcess p;
    p.start(f.path(Program_File("Ethernet_Update")), {"--batch", "--job", f.Job(sim.address, 2)});
    ASSERT_TRUE(p.waitForFinished(60000));
    sim.Stop();
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().contains("Aktualisierung abgeschlossen"))
        << f.read("Ethernet_Update.log").constData();
}
