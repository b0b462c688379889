// The DALI window's CSV exchange: each page's table to a CSV file and back, the
// import as one step that Undo takes back, nothing saved before OK.
#include "common/Comon_State.h"
#include "common/UMessages.h"
#include "dali/DALI_Csv.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "dali/UDALI_Access.h"
#include "test_support/Recorder.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace UComon;
using namespace DALI;
using namespace Texts;

namespace {

// A project rule file with one function row and one rule row whose Mnemonic holds a comma and
// escaped quotes. Tests compare the file byte for byte to show that Cancel or a refused export
// leaves it untouched, and that a function import does not lose this rule.
const QByteArray Rule_File =
    "<DALI2_Access><DALI2_Functions_Rules><row Function=\"Set Out\" Condition=\"No Condition\" Value=\"1\"/>"
    "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>"
    "<row Enable=\"N\" DeviceSensor=\"Device\" Type=\"Dimmer\" ChannelNumber=\"1\" Instance=\"0\" "
    "Command=\"5\" "
    "TimeSend=\"0\" TimeOut=\"0\" Function=\"1 - \" Position=\"0\" NumBytes=\"1\" Mnemonic=\"a, "
    "&quot;b&quot;\"/>"
    "</DALI2_SetAccess_Rules></DALI2_Access>";

struct DALI_Csv_Window : ::testing::Test {
    Temp_Program program;
    Recorder rec;
    std::unique_ptr<TFDALI_Access> w;

    // Sets the shared program state to a project inside the temporary folder and writes the rule
    // file before the window is created, so the window is built only after every global it may
    // read is set. TearDown resets that state so no test leaks into the next.
    void SetUp() override {
        Init_Text_Table();
        SW_Code = QString::fromLatin1(Software_Code);
        Project_Name = "Demo";
        Project_Dir = program.path("PROJECTS/Demo");
        QDir().mkpath(Project_Dir);
        DALI_Access_File = Project_Dir + "/DALI_Access.xml";
        DALI2_Access_File = Project_Dir + "/DALI2_Access.xml";
        program.write("PROJECTS/Demo/DALI2_Access.xml", Rule_File);
        w = std::make_unique<TFDALI_Access>();
    }
    void TearDown() override { Reset_State(); }

    // Queues a handler for the next modal dialog, which is the window opened by Show_Modal. The
    // handler lets pending events run, performs the user's steps and returns the result the dialog
    // has by then. Open returns what Show_Modal returns.
    int Open(std::function<void(TFDALI_Access*)> user) {
        rec.next_modal([this, user](QDialog* d) {
            QApplication::processEvents();
            user(w.get());
            return d->result();
        });
        return Show_Modal(w.get());
    }
    // The user picks `path` in the next file dialog (or cancels it).
    void Pick(const QString& path, bool cancel = false) {
        rec.next_modal([path, cancel](QDialog* d) {
            auto* f = qobject_cast<QFileDialog*>(d);
            EXPECT_NE(f, nullptr);
            if (!f || cancel)
                return int(QDialog::Rejected);
            f->selectFile(path);
            return int(QDialog::Accepted);
        });
    }
};

} // namespace

// Export writes the grid of the page shown, exactly as Export_Csv renders it, and reports with
// message 682. Exporting to an existing file asks first (755): No keeps the old content and Yes
// replaces it. A project file is refused even after Yes, and the device page writes a header and
// 64 rows.
TEST_F(DALI_Csv_Window, ExportWritesThePageShownAndAsksBeforeOverwriting) {
    const QString csv = program.path("rules.csv");
    Open([&](TFDALI_Access* w) {
        w->PC_DALI->setCurrentWidget(w->TS_Set_Access);
        EXPECT_TRUE(w->Btn_Export->isVisible());
        Pick(csv);
        w->Btn_Export->click();
        EXPECT_EQ(program.read("rules.csv"), Export_Csv(Csv_Table::Rules, w->ASG->Cells()));
        ASSERT_EQ(rec.lines(), QList<int>{682});
        EXPECT_EQ(rec.messages[0].kind, Msg_Kind::Information);
        EXPECT_TRUE(rec.messages[0].text.endsWith(QDir::toNativeSeparators(csv)));

        // The same file again: No keeps it, Yes replaces it.
        w->ASG->Cells().Set_Text(RC_Mnemonic, 1, "changed");
        // Preset answer to the overwrite question that the next click raises.
        rec.answers = {false};
        Pick(csv);
        w->Btn_Export->click();
        EXPECT_EQ(rec.lines(), (QList<int>{682, 755}));
        EXPECT_FALSE(program.read("rules.csv").contains("changed"));
        rec.answers = {true};
        Pick(csv);
        w->Btn_Export->click();
        EXPECT_TRUE(program.read("rules.csv").contains("changed"));

        // A file of the project is never replaced, even when the user agrees.
        rec.answers = {true};
        Pick(DALI2_Access_File);
        w->Btn_Export->click();
        EXPECT_EQ(rec.lines().last(), Csv_Project_File_Line);
        EXPECT_EQ(program.read("PROJECTS/Demo/DALI2_Access.xml"), Rule_File);

        // The device page: 64 rows.
        w->PC_DALI->setCurrentWidget(w->TS_Select_Device);
        Pick(program.path("devices.csv"));
        w->Btn_Export->click();
        // One header line plus 64 device lines, each ending in CRLF, gives 65.
        EXPECT_EQ(program.read("devices.csv").count("\r\n"), 65);
        w->Btn_Cancel->click();
    });
    // One file dialog for each of the five Pick calls above.
    EXPECT_EQ(rec.opened.count("Csv_File_Dialog"), 5);
}

// The CSV file is semicolon-separated, and its quoted Mnemonic holds a semicolon that must stay
// inside the field. After import, the function list used by the rules shows the new Mnemonic, and
// the project file is unchanged until OK. A single Undo restores the old table, with row 1 "Set
// Out" and row 2 empty, and Redo brings the import back.
TEST_F(DALI_Csv_Window, ImportFillsThePageAsOneUndoableStepAndOKSavesIt) {
    program.write("functions.csv", "Function;Condition;Value;Mnemonic\r\n"
                                   "Toggle;When Greater to Value;7;\"B\xFCro; Nord\"\r\n"
                                   "Dim Up;No Condition;2;\r\n");
    const QByteArray before = program.read("PROJECTS/Demo/DALI2_Access.xml");
    const int result = Open([&](TFDALI_Access* w) {
        w->PC_DALI->setCurrentWidget(w->TS_Functions);
        Pick(program.path("functions.csv"));
        w->Btn_Import->click();
        EXPECT_TRUE(rec.messages.isEmpty());
        Cell_Grid& f = w->ACG->Cells();
        EXPECT_EQ(f.Used_Rows(FC_Function), 2);
        EXPECT_EQ(f.Text(FC_Mnemonic, 1), QString::fromUtf8("Büro; Nord"));
        EXPECT_EQ(w->SelFunct[1], QString::fromUtf8("1 - Büro; Nord"));    // the rules' list follows
        EXPECT_EQ(program.read("PROJECTS/Demo/DALI2_Access.xml"), before); // nothing saved yet

        w->Undo();
        EXPECT_EQ(f.Text(FC_Function, 1), "Set Out");
        EXPECT_TRUE(f.Text(FC_Function, 2).isEmpty());
        w->Redo();
        EXPECT_EQ(f.Text(FC_Function, 2), "Dim Up");
        w->Btn_OK->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const QByteArray saved = program.read("PROJECTS/Demo/DALI2_Access.xml");
    EXPECT_TRUE(saved.contains("Function=\"Dim Up\""));
    // The saved file keeps the rule from Rule_File, so importing functions does not touch the rule
    // table.
    EXPECT_TRUE(saved.contains("Mnemonic=\"a, &quot;b&quot;\"")); // the rules stay
}

// A column the table lacks refuses the whole file with a message naming the column and the path,
// and leaves neither an undo step nor a change. A cancelled dialog adds no message. A file whose
// values the table checks refuse (Command 256) is still imported; OK then refuses it with message
// 2536, and after Cancel neither project file is written.
TEST_F(DALI_Csv_Window, ARefusedFileSaysWhyAndChangesNothing) {
    program.write("devices.csv", "Address;Enable;Colour\r\n1;1;red\r\n");
    program.write("rules.csv",
                  "DeviceSensor,Type,ChannelNumber,Instance,Command,TimeSend,TimeOut,Position\r\n"
                  "Device,Dimmer,1,0,256,0,0,0\r\n");
    const int result = Open([&](TFDALI_Access* w) {
        w->PC_DALI->setCurrentWidget(w->TS_Select_Device);
        Pick(program.path("devices.csv"));
        w->Btn_Import->click();
        ASSERT_EQ(rec.lines(), QList<int>{Csv_Unknown_Column_Line});
        EXPECT_EQ(rec.messages[0].text,
                  "Error! The CSV file has a column that this table does not have:\n\"Colour\"\n" +
                      QDir::toNativeSeparators(program.path("devices.csv")));
        EXPECT_FALSE(w->Can_Undo());
        EXPECT_FALSE(w->Is_Changed());

        // A cancelled dialog does nothing.
        Pick(program.path("devices.csv"), true);
        w->Btn_Import->click();
        EXPECT_EQ(rec.lines().size(), 1);

        // A table that the checks refuse is taken in; OK refuses it as usual.
        w->PC_DALI->setCurrentWidget(w->TS_Set_Access);
        Pick(program.path("rules.csv"));
        w->Btn_Import->click();
        EXPECT_EQ(w->ASG->Cells().Text(RC_Command, 1), "256");
        w->Btn_OK->click();
        EXPECT_EQ(rec.lines().last(), 2536);
        rec.answers = {true}; // discard the changes
        w->Btn_Cancel->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(program.read("PROJECTS/Demo/DALI2_Access.xml"), Rule_File);
    EXPECT_FALSE(QFile::exists(DALI_Access_File));
}

// Button texts come from the text table, so changing entry 674 and calling Set_Lang changes the
// Export label.
TEST_F(DALI_Csv_Window, ButtonsHaveTextsInTheLanguageAndKeys) {
    EXPECT_EQ(w->Btn_Export->text(), "Export CSV");
    EXPECT_TRUE(w->Btn_Import->toolTip().endsWith("(Alt+M)"));
    Text_Table[674] = "CSV exportieren";
    w->Set_Lang();
    EXPECT_EQ(w->Btn_Export->text(), "CSV exportieren");
    // Alt+E reaches Export on every page.
    Open([&](TFDALI_Access* w) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        // Queued before the key press so the file dialog that Alt+E opens is answered with cancel
        // instead of waiting.
        Pick(QString(), true);
        // The key goes to the focused widget, or to the window itself when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_E,
                        Qt::AltModifier);
        w->Btn_Cancel->click();
    });
    // Exactly one file dialog shows that Alt+E opened the export once.
    EXPECT_EQ(rec.opened.count("Csv_File_Dialog"), 1);
}
