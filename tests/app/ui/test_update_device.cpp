// Step 4 of the main window: the bank files are built and written before the update
// window opens, and a project that cannot be built never reaches it.
#include "app/Projects.h"
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"
#include "common/Comon_State.h"
#include "common/UStyle.h"
#include "image/Build_Image.h"
#include "test_support/Recorder.h"
#include "test_support/Temp_Program.h"
#include "update/UBoot.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// An unreadable or missing file gives an empty array instead of failing here, so a file that was
// never written shows up as a mismatch in the comparison that follows.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program with the project "Plant" active, its files copied from a fixture folder.
struct Program_With_Project {
    // The tests read `rec` through `opened` (names of the windows shown), `messages` (every
    // message shown) and `next_modal` (a handler for the next modal window).
    Temp_Program p;
    Recorder rec;
    Program_With_Project() {
        // The forms exist before the project is created. The three fixture files are written after
        // `Create_Project`, so the build reads the fixture contents and nothing that creation left
        // in the folder.
        Forms::Create_All(p.dir());
        Forms::Create_Project(QStringLiteral("Plant"));
        for (const char* f : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml"})
            p.write(QStringLiteral("PROJECTS/Plant/") + QLatin1String(f),
                    Read(QStringLiteral(DRAVIAN_TEST_DATA "/image/full/") + QLatin1String(f)));
    }
    // `Destroy_All` pairs with `Create_All`, so each test, and each loop case below, starts with
    // fresh forms.
    ~Program_With_Project() { Forms::Destroy_All(); }
    // This is the project's bin folder, where the update step writes the bank files.
    QString bin(const char* name) const {
        return p.path(QStringLiteral("PROJECTS/Plant/bin/")) + QLatin1String(name);
    }
    // The same button the user presses; the tests check every result once this call returns.
    void click_update() { Forms::FDravianFirmWare->Btn_CreateBin->click(); }
};

} // namespace

TEST(Image_Update_Device, WritesTheBankFilesThenOpensTheEthernetUpdate) {
    Program_With_Project w;
    // Starting from 0 means the 1 seen later can only have come from the click.
    Forms::FBoot->Form_Type = 0;
    QByteArray bank_when_open;
    int form_type_when_open = -1;
    // The handler runs while the window is opening. Reading bank.bin there proves the file was
    // written before the window appeared, not after it closed. Returning Rejected closes the
    // window without any update.
    w.rec.next_modal([&](QDialog*) {
        bank_when_open = Read(w.bin("bank.bin")); // the updater finds the new files
        form_type_when_open = Forms::FBoot->Form_Type;
        return int(QDialog::Rejected);
    });
    w.click_update();

    EXPECT_EQ(w.rec.opened, QList<QString>{QStringLiteral("FBoot")});
    EXPECT_TRUE(w.rec.messages.isEmpty());
    EXPECT_EQ(form_type_when_open, 1);
    // The expected buffers are built independently from the same project folder, so the written
    // files are compared with what the image builder makes for these inputs, not with stored
    // bytes.
    USaveBincc::Config_Image image;
    USaveBincc::Bank_Buffers want;
    ASSERT_TRUE(USaveBincc::Build_Image_From(
        USaveBincc::Project_Files::In(w.p.path(QStringLiteral("PROJECTS/Plant"))), image, want));
    EXPECT_EQ(bank_when_open, want.bank);
    // The ESP32 files are only read after the click returns; just bank.bin is checked at the
    // moment of opening.
    EXPECT_EQ(Read(w.bin("bank_ESP32_1.bin")), want.esp32_1);
    EXPECT_EQ(Read(w.bin("bank_ESP32_2.bin")), want.esp32_2);
}

TEST(Image_Update_Device, ProjectThatCannotBeBuiltKeepsTheUpdateWindowClosed) {
    struct Case {
        const char* what;
        const char* file;
        QByteArray content;
        int line;
        const char* shown; // part of the message text
    } cases[] = {
        {"not XML", "ParGen.xml", "<Par_Gen><MTCPs_IP1>", 904,
         "Error! The file is not a valid XML document:"},
        {"too many functions", "DALI2_Access.xml",
         "<DALI2_Access><DALI2_Functions_Rules>" + QByteArray("<row/>").repeated(256) +
             "</DALI2_Functions_Rules></DALI2_Access>",
         892, "256 DALI-2 functions"},
    };
    // Each case gets a fresh program, so one case's broken file cannot leak into the next. The
    // first case is cut-off XML; the second is well-formed but has 256 function rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program_With_Project w;
        w.p.write(QStringLiteral("PROJECTS/Plant/") + QLatin1String(c.file), c.content);
        // Seeding bank.bin with "old" lets the test see that a failed build leaves the previous
        // file in place.
        w.p.write(QStringLiteral("PROJECTS/Plant/bin/bank.bin"), "old");
        w.click_update();

        EXPECT_TRUE(w.rec.opened.isEmpty());
        ASSERT_EQ(w.rec.messages.size(), 1);
        const UComon::Shown_Message& m = w.rec.messages.first();
        EXPECT_EQ(m.kind, UComon::Msg_Kind::Error);
        EXPECT_EQ(m.line, c.line);
        EXPECT_TRUE(m.text.contains(QLatin1String(c.shown))) << m.text.toStdString();
        // The message names the bad file by its full path with native separators.
        EXPECT_TRUE(m.text.contains(
            QDir::toNativeSeparators(w.p.path(QStringLiteral("PROJECTS/Plant/")) + QLatin1String(c.file))));
        EXPECT_EQ(Read(w.bin("bank.bin")), QByteArray("old"));
        // No ESP32 bank file is written either.
        EXPECT_FALSE(QFile::exists(w.bin("bank_ESP32_1.bin")));
    }
}

TEST(Image_Update_Device, BankFileThatCannotBeWrittenKeepsTheUpdateWindowClosed) {
    Program_With_Project w;
    // The build itself succeeds here; only writing this one file fails.
    QDir().mkpath(w.bin("bank_ESP32_1.bin")); // a folder stands where the file goes
    w.p.write(QStringLiteral("PROJECTS/Plant/bin/bank.bin"), "old");
    w.click_update();

    EXPECT_TRUE(w.rec.opened.isEmpty());
    ASSERT_EQ(w.rec.messages.size(), 1);
    EXPECT_EQ(w.rec.messages.first().line, 903);
    // Only the fixed prefix, the native path and the newline are pinned; the text after the
    // newline may vary.
    EXPECT_TRUE(w.rec.messages.first().text.startsWith(QLatin1String("Error! The file cannot be saved:\n") +
                                                       QDir::toNativeSeparators(w.bin("bank_ESP32_1.bin")) +
                                                       QLatin1Char('\n')))
        << w.rec.messages.first().text.toStdString();
    // A failure on one bank file leaves bank.bin as it was, so the bin folder does not end up
    // mixing new and old files.
    EXPECT_EQ(Read(w.bin("bank.bin")), QByteArray("old"));
}

TEST(Image_Update_Device, AProjectWithoutCommunicationSettingsIsRefusedNamingStepTwo) {
    Program_With_Project w;
    // A missing ParGen.xml reads as the defaults elsewhere, but the update step refuses it with
    // its own message pointing to step 2.
    QFile::remove(w.p.path(QStringLiteral("PROJECTS/Plant/ParGen.xml")));
    w.click_update();

    EXPECT_TRUE(w.rec.opened.isEmpty()); // no update window
    ASSERT_EQ(w.rec.messages.size(), 1);
    EXPECT_EQ(w.rec.messages.first().kind, UComon::Msg_Kind::Error);
    EXPECT_EQ(w.rec.messages.first().line, 41);
    EXPECT_TRUE(w.rec.messages.first().text.contains(QLatin1String("step 2 (Set Communication)")));
    EXPECT_FALSE(QFile::exists(w.bin("bank.bin"))); // nothing built with addresses never shown
}
