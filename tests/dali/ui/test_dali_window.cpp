// The DALI access window: opening, editing, checking and saving its two files.
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"
#include "common/Comon_State.h"
#include "common/UMessages.h"
#include "dali/DALI_Check.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "dali/UDALI_Access.h"
#include "test_support/Recorder.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace UComon;
using namespace DALI;
using namespace Texts;

namespace {

// Each test gets a fresh temporary program folder holding a Demo project, a recorder for the
// messages and answers, and a new window. SetUp points the global project and file paths into that
// folder before it builds the window. One window object serves every Open call in a test, so a
// later showing starts from whatever the earlier one left behind.
struct DALI_Window : ::testing::Test {
    // Owns the temporary folder; the Write and Read helpers below take their paths relative to it.
    Temp_Program program;
    // Collects the messages the window raises and hands back the queued answers to its questions;
    // rec.lines() gives the recorded message lines in order.
    Recorder rec;
    // Made last in SetUp, once the global paths already point into this test's project.
    std::unique_ptr<TFDALI_Access> w;

    void SetUp() override {
        // Resets the global text table, so entries that an earlier test overwrote do not carry
        // over.
        Init_Text_Table();
        SW_Code = QString::fromLatin1(Software_Code);
        // Project_Dir and both file paths are globals, and the command-line check
        // Check_DALI_Project is also given Project_Dir.
        Project_Dir = program.path("PROJECTS/Demo");
        QDir().mkpath(Project_Dir);
        DALI_Access_File = Project_Dir + "/DALI_Access.xml";
        DALI2_Access_File = Project_Dir + "/DALI2_Access.xml";
        // Built only after the paths above are set.
        w = std::make_unique<TFDALI_Access>();
    }

    // Opens the window and plays the user; returns the window's result.
    int Open(std::function<void(TFDALI_Access*)> user) {
        // The callback plays the user while the window is shown modally. Processing events first
        // lets any message raised while the files load reach the recorder before the user steps
        // run. The dialog's result after those steps is what Show_Modal hands back.
        rec.next_modal([this, user](QDialog* d) {
            QApplication::processEvents(); // the window is on screen: load messages show
            user(w.get());
            return d->result();
        });
        return Show_Modal(w.get());
    }
    // The relative path "PROJECTS/Demo/..." names the same folder as Project_Dir, so these files
    // are the ones the window reads and writes.
    void Write(const char* file, const QByteArray& bytes) {
        program.write("PROJECTS/Demo/" + QString(file), bytes);
    }
    QByteArray Read(const char* file) { return program.read("PROJECTS/Demo/" + QString(file)); }

    // Grid rows are 1-based in Set_Text and Text. Rules is ASG on the Set Access page, Functions
    // is ACG, and Devices is ACG_DALI_Device.
    Cell_Grid& Rules() { return w->ASG->Cells(); }
    Cell_Grid& Functions() { return w->ACG->Cells(); }
    Cell_Grid& Devices() { return w->ACG_DALI_Device->Cells(); }
};

// Builds the editor the grid's delegate would open for a cell and fills it from the model. It
// returns that editor as a combo box, or null when the editor is another kind or there is none.
// holder owns the editor, so each call deletes the previous one.
QComboBox* Open_Combo(TGrid* g, int col, int row, std::unique_ptr<QWidget>& holder) {
    QStyleOptionViewItem option;
    // The model is 0-based, so grid row 1 is model row 0.
    const QModelIndex i = g->Model()->index(row - 1, col);
    holder.reset(g->itemDelegate()->createEditor(g->viewport(), option, i));
    // createEditor can return null (the check-box column does, as a test below shows), and then
    // there is nothing to fill.
    if (holder)
        g->itemDelegate()->setEditorData(holder.get(), i);
    return qobject_cast<QComboBox*>(holder.get());
}

// A null combo gives an empty list, because the loop condition tests c before it reads the count.
QStringList Items(QComboBox* c) {
    QStringList l;
    for (int i = 0; c && i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// A rule file whose only Set Access row has Command 256, one above the 0 to 255 range that the
// expected message names. Its single function row is well formed.
const QByteArray Bad_Rule_File =
    "<DALI2_Access><DALI2_Functions_Rules><row Function=\"Set Out\" Condition=\"No Condition\" Value=\"1\"/>"
    "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>"
    "<row Enable=\"Y\" DeviceSensor=\"Device\" Type=\"Dimmer\" ChannelNumber=\"1\" Instance=\"0\" "
    "Command=\"256\" "
    "TimeSend=\"0\" TimeOut=\"0\" Function=\"\" Position=\"0\"/></DALI2_SetAccess_Rules></DALI2_Access>";

} // namespace

// With nothing edited, OK raises no message, closes as Accepted and still writes both files. The
// device file gets its full set of device tags, and the rule file gets both sections but no row.
TEST_F(DALI_Window, ConfirmingEmptyTablesWritesBothFilesAndCloses) {
    const int result = Open([](TFDALI_Access* w) { w->Btn_OK->click(); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(rec.lines().isEmpty());
    EXPECT_EQ(Read("DALI_Access.xml").count("<DALI_ID_DEVICE_"), 192);
    const QByteArray rules = Read("DALI2_Access.xml");
    // Either spelling of an empty element is accepted, so the test does not depend on how the
    // writer closes an empty section.
    EXPECT_TRUE(rules.contains("<DALI2_Functions_Rules/>") || rules.contains("<DALI2_Functions_Rules></"));
    EXPECT_TRUE(rules.contains("DALI2_SetAccess_Rules"));
    EXPECT_FALSE(rules.contains("<row"));
}

// Three showings. The first saves edits, the second checks that they come back and then cancels
// further edits, and the third checks that the cancelled edits were not kept.
TEST_F(DALI_Window, EditsAreSavedOnOKAndShownAgainCancelDiscardsThem) {
    Open([&](TFDALI_Access* w) {
        // Select All enables every device, so all 64 device entries must be written as 1.
        w->Btn_SelectAllClick();
        // The third action of the Recall heading menu sets every device row; row 1 is read back as
        // "Recall Old Value Level for Switch".
        w->PM_Recall_Level->actions()[2]->trigger();
        Functions().Set_Text(FC_Function, 1, "Set Out");
        Functions().Set_Text(FC_Condition, 1, "When Equal to Value");
        Functions().Set_Text(FC_Value, 1, "Short Press");
        // The leading and trailing spaces, the XML special characters and the non-ASCII letter
        // must all survive the save and the reload unchanged.
        Functions().Set_Text(FC_Mnemonic, 1, QString::fromUtf8(" <Hall> & \"stairs\" è "));
        const QStringList rule = {"Sensor", "Push Button", "4", "1", "0",  "100",
                                  "1000",   "1 - x",       "3", "2", " m "};
        // Each column from RC_DevSen to the last takes the entry at its offset in rule, so the
        // list needs at least as many entries as there are such columns.
        for (int c = RC_DevSen; c < Rule_Cols; ++c)
            Rules().Set_Text(c, 1, rule[c - RC_DevSen]);
        w->Btn_OK->click();
    });
    EXPECT_EQ(Read("DALI_Access.xml").count(">1</DALI_ID_DEVICE_"), 64);

    Open([&](TFDALI_Access* w) {
        EXPECT_EQ(Devices().Text(DC_Enable, 64), "Y");
        EXPECT_EQ(Devices().Text(DC_Recall, 1), "Recall Old Value Level for Switch");
        EXPECT_EQ(Functions().Text(FC_Mnemonic, 1), QString::fromUtf8(" <Hall> & \"stairs\" è "));
        EXPECT_EQ(Rules().Text(RC_Mnemonic, 1), " m ");
        // The rules' function list joins the function number and its mnemonic: "1 - " followed by
        // " <Hall> & \"stairs\" è " gives the entry shown, with both spaces kept.
        EXPECT_EQ(w->SelFunct[1], QString::fromUtf8("1 -  <Hall> & \"stairs\" è "));
        w->Btn_ClearAllClick();
        Rules().Set_Text(RC_DevSen, 1, QString());
        // The window asks before it drops changes; the queued yes lets Cancel close it.
        rec.answers = {true}; // yes, lose the changes
        w->Btn_Cancel->click();
        EXPECT_EQ(rec.lines(), QList<int>{2574});
        // Cleared so that the check after the third showing sees only that showing's messages.
        rec.messages.clear();
    });
    Open([&](TFDALI_Access* w) {
        EXPECT_EQ(Devices().Text(DC_Enable, 1), "Y");
        EXPECT_EQ(Rules().Text(RC_DevSen, 1), "Sensor");
        w->Btn_Cancel->click();
    });
    EXPECT_TRUE(rec.lines().isEmpty());
}

// When the check refuses a row, OK leaves the window open and writes neither file. The window's
// message is compared word for word with the command-line check of the same project.
TEST_F(DALI_Window, ARefusedRowShowsTheSameMessageAsTheCommandLineAndSavesNothing) {
    Write("DALI2_Access.xml", Bad_Rule_File);
    const int result = Open([](TFDALI_Access* w) { w->Btn_OK->click(); });
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(rec.lines(), QList<int>{2536});
    const Check_Result cli = Check_DALI_Project(Project_Dir);
    EXPECT_EQ(cli.line, 2536);
    EXPECT_EQ(rec.messages[0].text, cli.message);
    EXPECT_EQ(cli.message, "Set Access - Error Row 1!! Command Must be Between 0 and 255");
    // The device file is not written even though its own data had no fault, so a refused rule
    // stops the whole save.
    EXPECT_FALSE(QFile::exists(DALI_Access_File));
    EXPECT_EQ(Read("DALI2_Access.xml"), Bad_Rule_File);
}

// One file lacks its closing root tag and the other has the wrong root. Each is reported once as
// it loads, the window starts with empty defaults, and OK then writes files that pass the
// command-line check.
TEST_F(DALI_Window, ADamagedFileIsReportedOnceAndOKWritesGoodFiles) {
    Write("DALI_Access.xml", "<DALI_Access><DALI_ID_DEVICE_0>1</DALI_ID_DEVICE_0>");
    Write("DALI2_Access.xml", "<Something_Else/>");
    const int result = Open([&](TFDALI_Access* w) {
        // Device 0 reads N even though the damaged file had set it, so nothing from the broken
        // file is taken.
        EXPECT_EQ(Devices().Text(DC_Enable, 1), "N");
        EXPECT_EQ(Rules().Used_Rows(RC_DevSen), 0);
        w->Btn_OK->click();
    });
    ASSERT_EQ(rec.lines(), (QList<int>{904, Not_DALI2_File_Line}));
    EXPECT_EQ(rec.messages[0].kind, Msg_Kind::Error);
    // The path is compared in native separator form, as the message shows it.
    EXPECT_TRUE(rec.messages[0].text.contains(QDir::toNativeSeparators(DALI_Access_File)));
    EXPECT_TRUE(rec.messages[0].text.endsWith(T(Device_File_Replaced_Line)));
    EXPECT_TRUE(rec.messages[1].text.contains(QDir::toNativeSeparators(DALI2_Access_File)));
    EXPECT_TRUE(rec.messages[1].text.endsWith(T(DALI2_File_Replaced_Line)));
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(Check_DALI_Project(Project_Dir).ok());
}

// The file holds 258 rule rows and the grid takes 256, so the window warns that 258 - 256 = 2 rows
// were dropped.
TEST_F(DALI_Window, RowsThatDoNotFitAreAnnounced) {
    QByteArray xml = "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules>";
    for (int r = 0; r < 258; ++r)
        xml += "<row Enable=\"N\" DeviceSensor=\"Device\"/>";
    Write("DALI2_Access.xml", xml + "</DALI2_SetAccess_Rules></DALI2_Access>");
    Open([&](TFDALI_Access*) { EXPECT_EQ(Rules().Used_Rows(RC_DevSen), 256); });
    ASSERT_EQ(rec.lines(), QList<int>{Too_Many_Rows_Line});
    EXPECT_EQ(rec.messages[0].kind, Msg_Kind::Warning);
    EXPECT_TRUE(rec.messages[0].text.startsWith("Warning! 2 rows"));
    // The command line warns too and goes on with the checks, as the window does.
    const Check_Result cli = Check_DALI_Project(Project_Dir);
    EXPECT_TRUE(cli.ok());
    ASSERT_EQ(cli.warnings.size(), 1);
    EXPECT_EQ(cli.warnings[0].line, Too_Many_Rows_Cli_Line);
}

// A folder with the file's name blocks each file in turn. The test checks that the save fails,
// that the window stays open with its edits, and which file was written before the failure.
TEST_F(DALI_Window, AFileThatCannotBeWrittenKeepsTheWindowOpenWithTheEdits) {
    struct Case {
        const char* blocked;
        bool devices_written;
    };
    // When the rule file is blocked, the device file is already on disk, so the device file is
    // written first. When the device file is blocked, neither is written.
    for (const Case c : {Case{"DALI_Access.xml", false}, Case{"DALI2_Access.xml", true}}) {
        SCOPED_TRACE(c.blocked);
        // Clears what the previous case left behind: the device file it may have written and
        // either blocking folder. rmdir on a missing folder does nothing.
        QFile::remove(DALI_Access_File);
        QDir(Project_Dir).rmdir("DALI_Access.xml");
        QDir(Project_Dir).rmdir("DALI2_Access.xml");
        QDir(Project_Dir).mkdir(c.blocked); // a folder where the file should go
        rec.messages.clear();
        const int result = Open([&](TFDALI_Access* w) {
            w->Btn_SelectAllClick();
            w->Btn_OK->click();
            // Runs after the failed OK; the Select All edit is still in the grid.
            EXPECT_EQ(Devices().Text(DC_Enable, 5), "Y");
        });
        EXPECT_EQ(result, QDialog::Rejected);
        // The folder in the file's place is reported when the window opens, then the save fails.
        ASSERT_EQ(rec.lines(), (QList<int>{904, 903}));
        EXPECT_TRUE(rec.messages[0].text.contains(QDir::toNativeSeparators(Project_Dir + "/" + c.blocked)));
        EXPECT_TRUE(rec.messages[1].text.contains(QDir::toNativeSeparators(Project_Dir + "/" + c.blocked)));
        EXPECT_EQ(QFileInfo(DALI_Access_File).isFile(), c.devices_written);
    }
}

// Each column opens its own kind of editor. The Type list depends on the row's Device/Sensor cell,
// and a combo whose list lacks the cell's text leaves the text alone.
TEST_F(DALI_Window, EachColumnGetsItsEditor) {
    Open([&](TFDALI_Access* w) {
        std::unique_ptr<QWidget> e;
        EXPECT_EQ(Items(Open_Combo(w->ASG, RC_DevSen, 1, e)), Dev_Sen_List());
        // With the Device/Sensor cell still empty, the Type list has no entries.
        EXPECT_EQ(Items(Open_Combo(w->ASG, RC_Type, 1, e)), QStringList());
        Rules().Set_Text(RC_DevSen, 1, "Sensor");
        EXPECT_EQ(Items(Open_Combo(w->ASG, RC_Type, 1, e)), Sen_Type_List());
        Rules().Set_Text(RC_DevSen, 1, "Device");
        EXPECT_EQ(Items(Open_Combo(w->ASG, RC_Type, 1, e)), Dev_Type_List());
        EXPECT_EQ(Items(Open_Combo(w->ASG, RC_Function, 1, e)).size(), 251);
        EXPECT_EQ(Items(Open_Combo(w->ASG, RC_Num_Bytes, 1, e)), Num_Bytes_List());
        // These free-text columns get a line edit instead of a combo box.
        for (int c : {int(RC_Channel), int(RC_Command), int(RC_Position), int(RC_Mnemonic)}) {
            Open_Combo(w->ASG, c, 1, e);
            EXPECT_NE(qobject_cast<QLineEdit*>(e.get()), nullptr) << c;
        }
        // The check-box column makes no editor, so both the result and the holder stay null.
        EXPECT_EQ(Open_Combo(w->ASG, RC_Enable, 1, e), nullptr);
        EXPECT_EQ(e, nullptr); // the check box needs no editor

        QComboBox* c = Open_Combo(w->ACG, FC_Value, 1, e);
        ASSERT_NE(c, nullptr);
        // The Value list is editable, so a number can be typed as well as an event chosen.
        EXPECT_TRUE(c->isEditable());
        EXPECT_EQ(Items(c), Events());
        EXPECT_FALSE(Open_Combo(w->ACG, FC_Function, 1, e)->isEditable());
        EXPECT_EQ(Items(Open_Combo(w->ACG, FC_Condition, 1, e)), Conditions());
        EXPECT_EQ(Items(Open_Combo(w->ACG, FC_Channel, 1, e)), Targets());
        EXPECT_EQ(Items(Open_Combo(w->ACG_DALI_Device, DC_Recall, 1, e)), Recall_Levels());

        // A list without the cell's text keeps the text when nothing is chosen.
        Rules().Set_Text(RC_Type, 2, "Old Type");
        QComboBox* empty = Open_Combo(w->ASG, RC_Type, 2, e);
        // Grid row 2 is model row 1. Writing back from a combo that has nothing chosen must not
        // blank the cell.
        w->ASG->itemDelegate()->setModelData(empty, w->ASG->model(), w->ASG->model()->index(1, RC_Type));
        EXPECT_EQ(Rules().Text(RC_Type, 2), "Old Type");
    });
}

// Writing a Value through the editor also rewrites the row's Condition from the kind of value.
// Every case first sets the Condition to OR, so a change is always visible.
TEST_F(DALI_Window, ChoosingAnEventSetsTheCondition) {
    Open([&](TFDALI_Access* w) {
        struct Case {
            const char* value;
            const char* condition;
        };
        const Case cases[] = {{"Short Press", "When Equal to Value"},
                              {"Vacant", "NAND Logic with Value"},
                              {"Still Occupied", "AND Logic with Value"},
                              {"12.5", "OR Logic with Value"}};
        for (const Case& c : cases) {
            Functions().Set_Text(FC_Condition, 3, "OR Logic with Value");
            std::unique_ptr<QWidget> e;
            QComboBox* combo = Open_Combo(w->ACG, FC_Value, 3, e);
            ASSERT_NE(combo, nullptr);
            combo->setEditText(QLatin1String(c.value));
            // Grid row 3 is model row 2; this is the step that commits the typed text into the
            // cell.
            w->ACG->itemDelegate()->setModelData(combo, w->ACG->model(), w->ACG->model()->index(2, FC_Value));
            EXPECT_EQ(Functions().Text(FC_Value, 3), c.value);
            EXPECT_EQ(Functions().Text(FC_Condition, 3), c.condition) << c.value;
        }
    });
}

// Checks the heading menus of the device table, the buttons each page shows and a header tooltip.
// The device file names only device 0, without any Min-Max element.
TEST_F(DALI_Window, HeadingMenusAndPageButtons) {
    Write("DALI_Access.xml", "<DALI_Access><DALI_ID_DEVICE_0>1</DALI_ID_DEVICE_0></DALI_Access>");
    Open([&](TFDALI_Access* w) {
        EXPECT_EQ(Devices().Text(DC_Min_Max, 1), "N"); // no Min-Max element
        EXPECT_EQ(w->ACG_DALI_Device->Heading_Menu(DC_Min_Max), w->PM_MinMax_Value);
        EXPECT_EQ(w->ACG_DALI_Device->Heading_Menu(DC_Recall), w->PM_Recall_Level);
        EXPECT_TRUE(w->ACG_DALI_Device->isColumnHidden(DC_Address));
        EXPECT_TRUE(w->ACG_DALI_Device->isColumnHidden(DC_Dimming_Mode));
        // The first Min-Max menu action sets every row to Y and the second sets every row to N.
        // Rows 64 and 30 are picked to show that the action reaches rows other than the current
        // one.
        w->PM_MinMax_Value->actions()[0]->trigger();
        EXPECT_EQ(Devices().Text(DC_Min_Max, 64), "Y");
        w->PM_MinMax_Value->actions()[1]->trigger();
        EXPECT_EQ(Devices().Text(DC_Min_Max, 30), "N");
        w->PM_Recall_Level->actions()[1]->trigger();
        EXPECT_EQ(Devices().Text(DC_Recall, 10), "Recall Min-Max Level for Switch");

        struct Page {
            QWidget* page;
            bool devices;
        };
        for (const Page p :
             {Page{w->TS_Set_Access, false}, Page{w->TS_Functions, false}, Page{w->TS_Select_Device, true}}) {
            w->PC_DALI->setCurrentWidget(p.page);
            EXPECT_EQ(w->Btn_SelectAll->isVisible(), p.devices);
            EXPECT_EQ(w->Btn_ClearAll->isVisible(), p.devices);
            for (QWidget* b : {w->Btn_DelRow, w->Btn_InsRow, w->Btn_CopyRow, w->Btn_PasteRow})
                EXPECT_EQ(b->isVisible(), !p.devices);
        }
        // The Paste Row button sits at a fixed x position of 606.
        EXPECT_EQ(w->Btn_PasteRow->x(), 606);
        EXPECT_EQ(w->ASG->model()->headerData(RC_Command, Qt::Horizontal, Qt::ToolTipRole), T(2524));
        // Column 0 has no tooltip at all: the data is invalid, not an empty string.
        EXPECT_FALSE(w->ASG->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    });
}

// Delete asks first and shifts the rows below up. Insert asks nothing while the last row is empty.
// Pasting needs a row copied from the same table.
TEST_F(DALI_Window, RowButtonsAskBeforeDeletingAndKeepTablesApart) {
    Open([&](TFDALI_Access* w) {
        w->PC_DALI->setCurrentWidget(w->TS_Set_Access);
        for (int r = 1; r <= 3; ++r)
            Rules().Set_Text(RC_DevSen, r, QString::number(r));
        w->ASG->Set_Current_Cell(RC_DevSen, 2);
        // The first delete is refused, so row 2 keeps "2"; the second is agreed, so "3" moves up
        // into row 2.
        rec.answers = {false, true};
        w->Btn_DelRow->click();
        EXPECT_EQ(Rules().Text(RC_DevSen, 2), "2");
        w->Btn_DelRow->click();
        EXPECT_EQ(Rules().Text(RC_DevSen, 2), "3");
        // The row that enters at the bottom, 256, is read-only and has Enable checked.
        EXPECT_TRUE(Rules().Read_Only(RC_DevSen, 256));
        EXPECT_TRUE(Rules().Checked(RC_Enable, 256));
        ASSERT_EQ(rec.messages.size(), 2);
        EXPECT_EQ(rec.messages[0].text, "Are you sure to delete the Row number 2");

        // The last row is empty after the delete, so nothing would be lost and no question comes.
        w->Btn_InsRow->click(); // no question
        // Inserting at row 2 moves its "3" down to row 3; the new row 2 has Enable checked, as any
        // new rule row does.
        EXPECT_EQ(Rules().Text(RC_DevSen, 3), "3");
        EXPECT_TRUE(Rules().Checked(RC_Enable, 2));
        w->Btn_CopyRow->click();
        EXPECT_TRUE(w->Do_Copy);

        rec.messages.clear();
        w->PC_DALI->setCurrentWidget(w->TS_Functions);
        w->Btn_PasteRow->click(); // no function row copied yet
        w->Btn_CopyRow->click();
        w->PC_DALI->setCurrentWidget(w->TS_Set_Access);
        w->Btn_PasteRow->click(); // a function row does not fit a rule row
        // First the paste with no function row copied, then the paste of a function row into the
        // rule table, each with its own message.
        EXPECT_EQ(rec.lines(), (QList<int>{902, 901}));
    });
}

// Set_Lang re-reads the text table for the tab titles, the grid headers and the device captions.
// The window is never shown here.
TEST_F(DALI_Window, ALanguageChangeReachesEveryPage) {
    Text_Table[2556] = "Zugriff einstellen";
    Text_Table[2504] = "Kanalnummer";
    Text_Table[612] = "DALI-Geraet 2";
    w->Set_Lang();
    EXPECT_EQ(w->PC_DALI->tabText(1), "Zugriff einstellen");
    EXPECT_EQ(w->ASG->model()->headerData(RC_Channel, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Kanalnummer");
    // Device captions start at device 0 in row 1, so row 3 shows the entry set for "DALI-Geraet
    // 2".
    EXPECT_EQ(Devices().Text(DC_Caption, 3), "DALI-Geraet 2");
    // No entry was replaced for the delete button, so it keeps its English text.
    EXPECT_EQ(w->Btn_DelRow->text(), "Delete Row");
}

// The main window opens this form on the project named as the last project in Dravian.xml, and
// that project's device file has already been loaded when the form shows.
TEST(DALI_Main_Window, TheDALIAccessStepOpensTheWindowOnTheActiveProject) {
    Temp_Program program;
    program.write("PROJECTS/Demo/DALI_Access.xml",
                  "<DALI_Access><DALI_ID_DEVICE_9>1</DALI_ID_DEVICE_9></DALI_Access>");
    program.write("Dravian.xml",
                  "<Conf_Settings><lastproj><projectname>Demo</projectname></lastproj></Conf_Settings>");
    Recorder rec;
    Forms::Create_All(program.dir());
    bool enabled = false;
    rec.next_modal([&](QDialog*) {
        // Device 9 is the tenth row, because rows start at device 0.
        enabled = Forms::FDALI_Access->ACG_DALI_Device->Cells().Checked(DC_Enable, 10);
        return int(QDialog::Rejected);
    });
    Forms::FDravianFirmWare->Btn_Click(Forms::FDravianFirmWare->Btn_DALI_Access);
    EXPECT_EQ(rec.opened, QList<QString>{"FDALI_Access"});
    EXPECT_TRUE(enabled);
    // Forms are created and destroyed by hand in this test, since it does not use the fixture's
    // window.
    Forms::Destroy_All();
}

TEST_F(DALI_Window, AClickOnACheckBoxTogglesItUnlessTheCellIsReadOnly) {
    // Sends a left press and release to the centre of a cell through the grid's viewport, as a
    // mouse click would. The row is 1-based.
    auto click = [](TGrid* g, int col, int row) {
        const QPoint at = g->visualRect(g->Model()->index(row - 1, col)).center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, at, g->viewport()->mapToGlobal(at), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(g->viewport(), &e);
        }
    };
    Open([&](TFDALI_Access* w) {
        // Lets the layout settle before cell positions are read through visualRect.
        w->resize(w->size());
        QApplication::processEvents();
        click(w->ACG_DALI_Device, DC_Enable, 2);
        EXPECT_EQ(Devices().Text(DC_Enable, 2), "Y");
        click(w->ACG_DALI_Device, DC_Min_Max, 2);
        EXPECT_EQ(Devices().Text(DC_Min_Max, 2), "Y");
        click(w->ACG_DALI_Device, DC_Enable, 2);
        EXPECT_EQ(Devices().Text(DC_Enable, 2), "N");

        w->PC_DALI->setCurrentWidget(w->TS_Set_Access);
        QApplication::processEvents();
        click(w->ASG, RC_Enable, 1);
        // New rule rows start with Enable checked, so one click clears it.
        EXPECT_FALSE(Rules().Checked(RC_Enable, 1));
        Rules().Set_Read_Only(RC_Enable, 1, true);
        click(w->ASG, RC_Enable, 1);
        // The cell is read-only now, so the second click leaves it unchecked.
        EXPECT_FALSE(Rules().Checked(RC_Enable, 1));
        w->PC_DALI->setCurrentWidget(w->TS_Select_Device);
    });
}

// ---------------------------------------------------------------------------
// The window as a technician drives it: keys and mouse on the real controls.

namespace {

// A full rule file: 256 rules, each naming itself in its Mnemonic.
QByteArray Full_Rule_File() {
    // 250 function rows, each with its mnemonic f1 to f250 and Next_Function k % 3, so the values
    // run 1, 2, 0, 1, 2, and so on. The 256 rule rows name function r % 4 as "1 - f", "2 - f", "3
    // - f", "0 - f", repeating, with mnemonics r1 to r256.
    QByteArray xml = "<DALI2_Access><DALI2_Functions_Rules>";
    for (int k = 1; k <= 250; ++k)
        xml += "<row Function=\"Set Out\" Condition=\"When Equal to Value\" Value=\"Short Press\" "
               "Next_Function=\"" +
               QByteArray::number(k % 3) + "\" Mnemonic=\"f" + QByteArray::number(k) + "\"/>";
    xml += "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>";
    for (int r = 1; r <= 256; ++r)
        xml += "<row Enable=\"N\" DeviceSensor=\"Device\" Function=\"" + QByteArray::number(r % 4) +
               " - f\" Mnemonic=\"r" + QByteArray::number(r) + "\"/>";
    return xml + "</DALI2_SetAccess_Rules></DALI2_Access>";
}

QWidget* Focus() { return QApplication::focusWidget(); }

// Sends keys to whatever has the keyboard focus, as the keyboard does.
void Keys(QKeySequence keys) {
    // A sequence such as "Ctrl+Tab" holds one key combination per entry, each sent as one click
    // with its modifiers.
    for (int i = 0; i < keys.count(); ++i) {
        QWidget* to = Focus();
        // With no focused widget, the keys go to the active window.
        if (!to)
            to = QApplication::activeWindow();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, keys[i].key(), keys[i].keyboardModifiers());
        QApplication::processEvents(); // an editor commits after its key
    }
}

void Type(const QString& text) {
    // Clicks one character at a time into whatever has the focus at that moment, so an editor
    // opened by the first key takes the rest.
    for (QChar ch : text)
        QTest::keyClicks(Focus(), QString(ch));
}

// Keyboard tests need the window active, or the focus and key events would not reach its widgets.
void Make_Active(QWidget* w) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
}

} // namespace

// The rule table is full, so Insert Row at row 243 pushes row 256 out and is asked about first. OK
// then asks about the rows with data below the new empty row.
TEST_F(DALI_Window, OKAndInsertRowAskBeforeRowsAreLost) {
    // The rule table is full; row 243 gets an empty row by Insert Row.
    struct Case {
        const char* what;
        QList<bool> answers; // to the questions, in order
        QList<int> lines;    // the questions asked
        int result;
        // Only rule rows start with "<row Enable" in Full_Rule_File, so counting that string
        // counts saved rules and ignores function rows.
        int rules_saved; // -1: nothing saved
    };
    const Case cases[] = {
        {"insert refused", {false}, {2572}, QDialog::Accepted, 256},
        {"insert, then OK refused", {true, false}, {2572, 2570}, QDialog::Rejected, -1},
        {"insert, then OK agreed", {true, true}, {2572, 2570}, QDialog::Accepted, 242},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("DALI2_Access.xml", Full_Rule_File());
        rec.messages.clear();
        rec.answers.assign(c.answers.begin(), c.answers.end());
        const int result = Open([&](TFDALI_Access* w) {
            w->PC_DALI->setCurrentWidget(w->TS_Set_Access);
            w->ASG->Set_Current_Cell(RC_DevSen, 243);
            w->Btn_InsRow->click();
            w->Btn_OK->click();
            if (c.result == QDialog::Rejected) {
                // The window stays open with every edit.
                EXPECT_TRUE(Rules().Text(RC_DevSen, 243).isEmpty());
                // Rows from 243 down moved one place, so row 256 now holds r255 and r256 is gone.
                EXPECT_EQ(Rules().Text(RC_Mnemonic, 256), "r255");
            }
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(rec.lines(), c.lines);
        if (c.lines.size() > 1) {
            // Rows 244 to 256 are below the empty row 243, so 256 - 243 = 13 rows with data would
            // be lost.
            EXPECT_EQ(rec.messages[1].text,
                      "Set Access - Row 243 is empty, so the 13 rows with data below it will not be saved. "
                      "Save without them?");
        }
        const QByteArray saved = Read("DALI2_Access.xml");
        if (c.rules_saved >= 0)
            EXPECT_EQ(saved.count("<row Enable"), c.rules_saved);
        else
            EXPECT_EQ(saved, Full_Rule_File());
    }
}

// Function rows 1 and 2 are full and row 5 has only a Next Function, so the empty row 3 would cut
// row 5 off. OK must ask, and the answer decides whether the file is written.
TEST_F(DALI_Window, OKAsksBeforeFunctionsBelowAnEmptyRowAreLeftOut) {
    // The refusal runs first, while the rule file does not exist yet, so its absence can only come
    // from that refusal.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        rec.messages.clear();
        rec.answers = {yes};
        const int result = Open([&](TFDALI_Access* w) {
            for (int k : {1, 2})
                for (const auto& [col, text] :
                     {std::pair{FC_Function, "Set Out"}, std::pair{FC_Condition, "No Condition"},
                      std::pair{FC_Value, "1"}})
                    Functions().Set_Text(col, k, text);
            Functions().Set_Text(FC_Next, 5, "1"); // a row with only a Next Function
            w->Btn_OK->click();
        });
        EXPECT_EQ(result, yes ? QDialog::Accepted : QDialog::Rejected);
        ASSERT_EQ(rec.lines(), QList<int>{2571});
        EXPECT_TRUE(rec.messages[0].text.startsWith("Functions - Row 3 is empty, so the 1 rows"));
        EXPECT_EQ(QFile::exists(DALI2_Access_File), yes);
    }
}

// Deleting a function must keep every reference to the functions in step. References to the
// deleted one are emptied and references to later ones drop by one, in the functions' Next column
// and in the rules' Function column.
TEST_F(DALI_Window, FunctionRowsKeepTheReferencesToThem) {
    Write("DALI2_Access.xml", Full_Rule_File());
    // Every question is answered yes: first the delete question, then the count message.
    rec.default_answer = true;
    Open([&](TFDALI_Access* w) {
        w->PC_DALI->setCurrentWidget(w->TS_Functions);
        // Function 2 goes: every Next Function 2 and every rule "2 - f" is emptied,
        // references to 3 and later move up by one.
        Functions().Set_Text(FC_Next, 10, "7");
        w->ACG->Set_Current_Cell(FC_Function, 2);
        w->Btn_DelRow->click();
        ASSERT_EQ(rec.lines(), (QList<int>{2554, 2573}));
        EXPECT_EQ(rec.messages[1].kind, Msg_Kind::Information);
        // Function rows 2, 5, ... 248 name function 2, which is 83 rows. Function 2 itself is
        // deleted, leaving 82. Rules r with r % 4 == 2 are 64 of the 256. That gives 82 + 64 =
        // 146.
        EXPECT_EQ(rec.messages[1].text.left(4), "146 "); // 82 functions and 64 rules named 2
        EXPECT_EQ(Functions().Text(FC_Next, 1), "1");
        // Row 2 now holds the old function 3, whose Next was 0; references to 0 and 1 do not move.
        EXPECT_EQ(Functions().Text(FC_Next, 2), "0");
        EXPECT_EQ(Functions().Text(FC_Next, 3), "1");
        EXPECT_EQ(Functions().Text(FC_Next, 4), "");  // function 5 named function 2
        EXPECT_EQ(Functions().Text(FC_Next, 9), "6"); // function 10 named function 7
        EXPECT_EQ(Rules().Text(RC_Function, 2), "");
        // Rule 3 named function 3, which is now function 2.
        EXPECT_EQ(Rules().Text(RC_Function, 3), "2 - f");
        // The old function 3, with mnemonic f3, is now second in the list the rules choose from.
        EXPECT_EQ(w->SelFunct[2], "2 - f3"); // the rules' list follows at once
    });
}

// Typing into a selected cell replaces its text instead of adding to it, in each kind of editor.
// In lists, the typed letters pick the first matching entry, and Tab commits the cell and moves
// one column on.
TEST_F(DALI_Window, TypingReplacesTheCellInEveryEditor) {
    Write("DALI2_Access.xml",
          "<DALI2_Access><DALI2_Functions_Rules><row Function=\"Toggle\" Condition=\"No Condition\" "
          "Value=\"12,5\" Channel=\"DALI Broadcast\" Val=\"200\"/></DALI2_Functions_Rules>"
          "<DALI2_SetAccess_Rules><row DeviceSensor=\"Sensor\" Type=\"Push Button\" ChannelNumber=\"12\"/>"
          "</DALI2_SetAccess_Rules></DALI2_Access>");
    Open([&](TFDALI_Access* w) {
        Make_Active(w);
        struct Case {
            QWidget* page;
            TGrid* grid;
            int col;
            const char* typed;
            const char* text;      // the cell afterwards
            const char* condition; // function row 1's Condition afterwards (function table)
        };
        const Case cases[] = {
            {w->TS_Set_Access, w->ASG, RC_Channel, "7", "7", nullptr},           // text
            {w->TS_Set_Access, w->ASG, RC_Type, "Lig", "Light Sensor", nullptr}, // list
            {w->TS_Functions, w->ACG, FC_Brightness, "3", "3", nullptr},
            {w->TS_Functions, w->ACG, FC_Function, "Dim", "Dim Up", nullptr},
            {w->TS_Functions, w->ACG, FC_Function, "Div", "Division", nullptr},
            {w->TS_Functions, w->ACG, FC_Value, "7", "7", "No Condition"}, // editable list: no "12,57"
            {w->TS_Functions, w->ACG, FC_Value, "vac", "Vacant", "NAND Logic with Value"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            w->PC_DALI->setCurrentWidget(c.page);
            c.grid->setFocus();
            c.grid->Set_Current_Cell(c.col, 1);
            Type(QLatin1String(c.typed));
            Keys(Qt::Key_Tab); // takes the text and goes on to the next cell
            EXPECT_EQ(c.grid->Cells().Text(c.col, 1), c.text);
            EXPECT_EQ(c.grid->Current_Col(), c.col + 1);
            // No editor stays open after Tab, so the arrow keys move between cells again.
            EXPECT_EQ(c.grid->indexWidget(c.grid->currentIndex()), nullptr); // arrows move on from there
            if (c.condition) {
                EXPECT_EQ(Functions().Text(FC_Condition, 1), c.condition);
            }
        }
        // In an open list the arrows move and Enter takes the item.
        w->ACG->Set_Current_Cell(FC_Channel, 1);
        Keys(Qt::Key_F2);
        auto* combo = qobject_cast<QComboBox*>(Focus());
        ASSERT_NE(combo, nullptr);
        combo->showPopup();
        QApplication::processEvents();
        // The open list shows at most 22 rows at a time.
        EXPECT_LE(combo->view()->height(), 22 * combo->view()->sizeHintForRow(0));
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Return}) // the open list has the keys
            QTest::keyClick(combo->view(), key);
        QApplication::processEvents();
        // Two steps up from the cell's "DALI Broadcast" entry reaches "DALI Group 15".
        EXPECT_EQ(Functions().Text(FC_Channel, 1), "DALI Group 15");
    });
}

// Walks the window by keyboard alone: page shortcuts, typed edits, the row shortcuts with undo and
// redo, Tab into and out of the table, then OK by Space.
TEST_F(DALI_Window, TheKeyboardReachesEveryControlAndUndoes) {
    Write("DALI2_Access.xml", Full_Rule_File());
    const int result = Open([&](TFDALI_Access* w) {
        Make_Active(w);
        EXPECT_EQ(Focus(), w->ACG_DALI_Device); // the table has the focus, not a button
        EXPECT_EQ(w->ACG_DALI_Device->Current_Row(), 1);

        // Pages by Ctrl+Tab, Ctrl+PgDown and back.
        Keys(QKeySequence("Ctrl+Tab"));
        EXPECT_EQ(w->PC_DALI->currentWidget(), w->TS_Set_Access);
        EXPECT_EQ(Focus(), w->ASG);
        Keys(QKeySequence("Ctrl+PgDown"));
        EXPECT_EQ(w->PC_DALI->currentWidget(), w->TS_Functions);
        Keys(QKeySequence("Ctrl+PgUp"));
        EXPECT_EQ(w->PC_DALI->currentWidget(), w->TS_Set_Access);

        // A typed edit, a row operation by its shortcut, then undo and redo.
        w->ASG->Set_Current_Cell(RC_Mnemonic, 2);
        Type("new");
        Keys(Qt::Key_Return);
        EXPECT_EQ(Rules().Text(RC_Mnemonic, 2), "new");
        w->ASG->Set_Current_Cell(RC_Mnemonic, 1);
        // Row 256 holds r256, so inserting would push data out and the window asks.
        rec.answers = {true}; // the last row has data: insert anyway
        Keys(QKeySequence("Alt+I"));
        // Inserting at row 1 moves the typed "new" from row 2 to row 3.
        EXPECT_EQ(Rules().Text(RC_Mnemonic, 3), "new");
        Keys(QKeySequence("Ctrl+Z"));
        // The first undo reverses the insert, so r256 returns to row 256.
        EXPECT_EQ(Rules().Text(RC_Mnemonic, 2), "new");
        EXPECT_EQ(Rules().Text(RC_Mnemonic, 256), "r256");
        Keys(QKeySequence("Ctrl+Z"));
        EXPECT_EQ(Rules().Text(RC_Mnemonic, 2), "r2");
        Keys(QKeySequence("Ctrl+Y"));
        // Both redo shortcuts work: Ctrl+Y redoes the typing and Ctrl+Shift+Z redoes the insert.
        Keys(QKeySequence("Ctrl+Shift+Z"));
        EXPECT_EQ(Rules().Text(RC_Mnemonic, 3), "new");
        EXPECT_TRUE(Rules().Text(RC_DevSen, 1).isEmpty());
        Keys(QKeySequence("Ctrl+Z"));
        Keys(QKeySequence("Ctrl+Z"));
        // Undoing every edit leaves the window unchanged, so Escape or Cancel would not ask.
        EXPECT_FALSE(w->Is_Changed());

        // Tab from the last cell leaves the table for OK; Shift+Tab comes back.
        Keys(QKeySequence("Alt+1"));
        // Device 63 is row 64 and Recall is its last column, so this is the table's last cell.
        w->ACG_DALI_Device->Set_Current_Cell(DC_Recall, 64);
        Keys(Qt::Key_Tab);
        EXPECT_EQ(Focus(), w->Btn_OK);
        Keys(Qt::Key_Backtab);
        EXPECT_EQ(Focus(), w->ACG_DALI_Device);
        Keys(QKeySequence("Alt+S")); // Select All
        EXPECT_EQ(Devices().Text(DC_Enable, 40), "Y");
        Keys(Qt::Key_Tab);
        Keys(Qt::Key_Space); // OK
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Read("DALI_Access.xml").count(">1</DALI_ID_DEVICE_"), 64);
}

// Escape closes at once when nothing changed. After a change it asks, and only a yes closes the
// window.
TEST_F(DALI_Window, EscapeAsksOnlyWhenSomethingChanged) {
    struct Case {
        const char* what;
        bool change;
        bool answer;
        QList<int> lines;
        bool closed;
    };
    const Case cases[] = {
        {"no change", false, false, {}, true},
        {"a change, kept", true, false, {2574}, false},
        {"a change, dropped", true, true, {2574}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.messages.clear();
        rec.answers = {c.answer};
        bool closed = false;
        Open([&](TFDALI_Access* w) {
            Make_Active(w);
            if (c.change) {
                // The device table has the focus on row 1, and Space toggles that row's Enable
                // box.
                Keys(Qt::Key_Space); // the Enable box of device 0
                EXPECT_EQ(Devices().Text(DC_Enable, 1), "Y");
            }
            Keys(Qt::Key_Escape);
            closed = !w->isVisible();
        });
        EXPECT_EQ(rec.lines(), c.lines);
        EXPECT_EQ(closed, c.closed);
    }
}

// A later showing keeps the page chosen last time, but puts the focus back in its table and
// scrolls it to row 1 and the left edge.
TEST_F(DALI_Window, EachShowingStartsAtTheTopWithTheFocusInTheTable) {
    Write("DALI2_Access.xml", Full_Rule_File());
    Open([&](TFDALI_Access* w) {
        w->PC_DALI->setCurrentWidget(w->TS_Set_Access);
        w->ASG->Set_Current_Cell(RC_Mnemonic, 200);
        w->ASG->scrollTo(w->ASG->currentIndex());
        w->Btn_Cancel->setFocus();
        // Closing by reject leaves the page, the row, the scroll and the button focus as they
        // were, so the second showing has to reset them itself.
        w->reject();
    });
    Open([&](TFDALI_Access* w) {
        Make_Active(w);
        EXPECT_EQ(w->PC_DALI->currentWidget(), w->TS_Set_Access);
        EXPECT_EQ(Focus(), w->ASG);
        EXPECT_EQ(w->ASG->Current_Row(), 1);
        EXPECT_EQ(w->ASG->rowAt(0), 0);
        EXPECT_EQ(w->ASG->horizontalScrollBar()->value(), 0);
    });
}

// A frozen view keeps the row-number column in place during horizontal scrolling. Drop-down
// columns are wide enough for their longest entry, and the read-only last row is drawn greyed.
TEST_F(DALI_Window, TheRowNumbersStayInSightAndListsFitTheirColumns) {
    Open([&](TFDALI_Access* w) {
        w->PC_DALI->setCurrentWidget(w->TS_Set_Access);
        QApplication::processEvents();
        TGrid* g = w->ASG;
        // A 2000-pixel column makes the table wider than its view, so it scrolls sideways.
        g->setColumnWidth(RC_Mnemonic, 2000); // as an auto size of a long mnemonic does
        g->Set_Current_Cell(RC_Mnemonic, 1);
        Keys(Qt::Key_End);
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        ASSERT_GT(g->horizontalScrollBar()->value(), 0);
        QTableView* fixed = g->Fixed_Column_View();
        EXPECT_TRUE(fixed->isVisible());
        // The frozen view sits just inside the grid's frame, with the same width as column 0, and
        // shows no other column.
        EXPECT_EQ(fixed->geometry().left(), g->frameWidth());
        EXPECT_EQ(fixed->columnWidth(0), g->columnWidth(0));
        for (int c = 1; c < Rule_Cols; ++c)
            EXPECT_TRUE(fixed->isColumnHidden(c));
        g->verticalScrollBar()->setValue(100);
        // Scrolling the grid down scrolls the frozen numbers with it.
        EXPECT_EQ(fixed->verticalScrollBar()->value(), 100);
        // A cell to the left is brought out from under the numbers.
        g->Set_Current_Cell(RC_Enable, 101);
        g->scrollTo(g->currentIndex());
        // A cell scrolled into view must start to the right of the frozen numbers, not under them.
        EXPECT_GE(g->visualRect(g->currentIndex()).left(), g->columnWidth(0));

        // Each drop-down column holds its longest English entry.
        const QFontMetrics fm(g->font());
        // Measures each entry in the grid's font. The 16 pixels added in the checks below leave
        // room for the drop-down arrow.
        auto widest = [&](const QStringList& l) {
            int m = 0;
            for (const QString& s : l)
                m = qMax(m, fm.horizontalAdvance(s));
            return m;
        };
        EXPECT_GT(w->ASG->columnWidth(RC_Type), widest(Dev_Type_List() + Sen_Type_List()) + 16);
        EXPECT_GT(w->ACG->columnWidth(FC_Function), widest(Operations()) + 16);
        EXPECT_GT(w->ACG->columnWidth(FC_Channel), widest(Targets()) + 16);
        EXPECT_GT(w->ACG_DALI_Device->columnWidth(DC_Recall), widest(Recall_Levels()) + 16);

        // The read-only last row after a delete is drawn greyed.
        rec.answers = {true};
        // Deletes the current row, 101. The row that enters at the bottom is read-only.
        w->Btn_DelRow->click();
        const QModelIndex last = g->Model()->index(Rule_Count - 1, RC_Mnemonic);
        const QModelIndex first = g->Model()->index(0, RC_Mnemonic);
        EXPECT_NE(last.data(Qt::BackgroundRole), first.data(Qt::BackgroundRole));
        EXPECT_EQ(last.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    });
}

// Set_Button_Texts takes the Yes, No and OK captions from the text table. Cancel is left with its
// English caption.
TEST(Message_Box, ButtonsSpeakTheChosenLanguage) {
    Init_Text_Table();
    Text_Table[Button_Yes_Line] = "Ja";
    Text_Table[Button_No_Line] = "Nein";
    Text_Table[Button_OK_Line] = "Einverstanden";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    Set_Button_Texts(box);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "Ja");
    EXPECT_EQ(box.button(QMessageBox::No)->text(), "Nein");
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "Einverstanden");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Cancel");
    // The text table is global, so the German entries are cleared here before later tests run.
    Init_Text_Table();
}
