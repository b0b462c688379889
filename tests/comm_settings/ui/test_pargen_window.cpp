// The communication settings window: loading, checks, saving, collapse and keys.
#include "app/Settings.h"
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"
#include "comm_settings/ParGen_Check.h"
#include "comm_settings/UParGen.h"
#include "common/Comon_State.h"
#include "common/UStyle.h"
#include "test_support/Recorder.h"
#include "test_support/Temp_Program.h"
#include "test_support/Test_Platform.h"
#include "texts/Text_Table.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace UComon;
using namespace Comm_Settings;
using namespace Forms;
using namespace Texts;

namespace {

const QString Data = QStringLiteral(DRAVIAN_TEST_DATA "/pargen/");

// Sends a press and then a matching release straight to the widget with sendEvent, so the widget's
// own key handling runs at once rather than from the event queue. `text` is what the key would
// insert, and it is empty for keys such as Backspace and Escape.
void Key(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Each test gets a fresh temporary program folder holding one project, Demo, and a new window.
// Tests that call Open twice reuse the same window object, so state kept in the window, such as a
// collapsed box, carries over to the second opening.
class ParGen_Window : public ::testing::Test {
protected:
    // The project globals are assigned before Set_Files. The tests then treat ParGen_File as
    // PROJECTS/Demo/ParGen.xml inside the temporary folder. The window is built only after those
    // paths are in place.
    void SetUp() override {
        Init_Text_Table();
        SW_Code = Software_Code;
        Projects_Dir = p.path("PROJECTS");
        Project_Name = "Demo";
        Project_Dir = Join_Path(Projects_Dir, Project_Name);
        // mkpath creates PROJECTS, Demo and bin in one call, so a save finds its folder already
        // there.
        QDir().mkpath(Project_Dir + "/bin");
        Set_Files();
        w = std::make_unique<TFParGen>();
    }

    // Opens the window modally; `script` plays the user and returns the result.
    int Open(std::function<int(TFParGen&)> script) {
        // The handler is registered before Show_Modal because the recorder hands it the next modal
        // dialog that opens. The script therefore runs while the window is up, and its return
        // value becomes Show_Modal's result.
        rec.next_modal([this, script](QDialog*) { return script(*w); });
        return Show_Modal(w.get());
    }

    // Temporary program folder that holds the files of one test.
    Temp_Program p;
    // Collects every message shown, with its kind, table line and text. It also holds queued
    // answers for confirmations and the modal dialogs opened.
    Recorder rec;
    std::unique_ptr<TFParGen> w;
};

} // namespace

// With no ParGen file, the window shows the defaults and starts unchanged. So Cancel asks nothing
// (no message is recorded), closes with Rejected, and writes no file.
TEST_F(ParGen_Window, WithoutAFileShowsTheDefaultsAndCancelClosesAtOnce) {
    const int result = Open([](TFParGen& f) {
        EXPECT_EQ(f.Values(), TParGen());
        EXPECT_EQ(f.E_IP4->text(), "10");
        EXPECT_EQ(f.E_DALI_Console_Port->text(), "10001");
        EXPECT_FALSE(f.Is_Change);
        f.Btn_Cancel->click();
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(ParGen_File));
}

TEST_F(ParGen_Window, EntriesAreSavedAsTypedAndComeBackNextTime) {
    TParGen typed;
    typed.MTCPs_IP1 = "  10";
    // Kept exactly as typed: the stored file must equal `typed`, leading spaces and "$0A"
    // included.
    typed.MTCPs_IP4 = "$0A";
    typed.MTCPs_GAT1 = "abc"; // gateway off: not checked, saved as typed
    typed.MTCPs_PORT = "1502";
    typed.DALI_CONSOLE_PORT = "1502";
    typed.DALI_TIMEOUT = "-1"; // switch-off off
    typed.Modbus_TCP_Slave_DALI_Map = true;
    typed.DALI_DISABLE_SCAN = true;
    typed.DALI_ENABLE_DALI_2 = true;
    // Set_Values fills every control. OK then checks, saves and accepts, all without a message.
    int result = Open([&](TFParGen& f) {
        f.Set_Values(typed);
        f.Btn_OK->click();
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(rec.messages.isEmpty());
    TParGen stored;
    // Load_ParGen reports a File_Problem, and Ok() means there was none.
    ASSERT_TRUE(Load_ParGen(ParGen_File, stored).Ok());
    EXPECT_EQ(stored, typed);

    // The second opening reads the file that the first one saved.
    result = Open([&](TFParGen& f) {
        EXPECT_EQ(f.Values(), typed);
        EXPECT_FALSE(f.Is_Change); // filling the controls is no change by the user
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(rec.messages.isEmpty());
}

// The first OK stops at the port 10000 and reports only that failure. The letters in the gateway
// are ignored while the gateway box is unchecked. The second OK passes the port and fails on the
// gateway, which is now checked. Neither attempt closes the window or writes the file.
TEST_F(ParGen_Window, ARefusedEntryShowsItsMessageAndKeepsTheWindowOpen) {
    Text_Table[423] = "Porta non valida"; // messages are read from the table when shown
    Open([](TFParGen& f) {
        f.E_PORT->setText("10000");
        f.E_GAT1->setText("x");
        f.Btn_OK->click();
        EXPECT_TRUE(f.isVisible());
        // A refused entry stays in its field exactly as typed.
        EXPECT_EQ(f.E_PORT->text(), "10000");

        f.E_PORT->setText("502");
        f.CB_ModTCPs_EN_GAT->setChecked(true); // now the letters in the gateway count
        f.Btn_OK->click();
        EXPECT_TRUE(f.isVisible());
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.messages[0].kind, Msg_Kind::Error);
    EXPECT_EQ(rec.messages[0].line, 423);
    EXPECT_EQ(rec.messages[0].text, "Porta non valida");
    EXPECT_EQ(rec.messages[1].line, 419);
    EXPECT_FALSE(QFile::exists(ParGen_File));
}

// The window's OK stops at the same first failure as Check_ParGen_File and shows exactly one
// message. Pinning that failure to 414 keeps both from drifting together unnoticed.
TEST_F(ParGen_Window, ReportsTheSameFirstFailureAsTheFileCheck) {
    ASSERT_TRUE(QFile::copy(Data + "several_errors.xml", ParGen_File));
    Open([](TFParGen& f) {
        f.Btn_OK->click();
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(rec.lines().size(), 1);
    EXPECT_EQ(rec.lines()[0], Check_ParGen_File(ParGen_File).line);
    EXPECT_EQ(rec.lines()[0], 414);
}

// Typing 5 and erasing it leaves the text as it began, "192", yet Is_Change is already set. Any
// edit counts, not just a net difference. Each confirmation takes the next queued answer: false
// keeps the window open and true lets it close without saving.
TEST_F(ParGen_Window, CancelAsksOnceSomethingWasTyped) {
    Open([this](TFParGen& f) {
        f.E_IP1->setFocus();
        Key(f.E_IP1, Qt::Key_5, "5");
        Key(f.E_IP1, Qt::Key_Backspace, "");
        EXPECT_EQ(f.E_IP1->text(), "192");
        EXPECT_TRUE(f.Is_Change);

        rec.answers.push_back(false); // No: stay
        f.Btn_Cancel->click();
        EXPECT_TRUE(f.isVisible());
        rec.answers.push_back(false); // Escape is Cancel, question included
        // Escape takes the same path as the Cancel button, so it asks the same question.
        Key(f.E_IP1, Qt::Key_Escape, "");
        EXPECT_TRUE(f.isVisible());
        rec.answers.push_back(true); // Yes: leave without saving
        f.Btn_Cancel->click();
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    // Three questions are asked, all from the same table line.
    EXPECT_EQ(rec.lines(), QList<int>({424, 424, 424}));
    EXPECT_EQ(rec.messages[0].kind, Msg_Kind::Confirmation);
    EXPECT_FALSE(QFile::exists(ParGen_File));
}

// The period key jumps from the last byte of one address to the first byte of the next: IP to
// subnet mask to gateway. On the last gateway byte, focus stays where it is. The key's text is
// swallowed every time. The gateway box is confirmed unchecked first, so the jumps hold even while
// the gateway is off.
TEST_F(ParGen_Window, TheDotKeyMovesToTheNextByteAndIsNeverTyped) {
    Open([](TFParGen& f) {
        struct Step {
            QLineEdit* from;
            QLineEdit* to;
        };
        const Step steps[] = {
            {f.E_IP1, f.E_IP2}, {f.E_IP4, f.E_SM1}, {f.E_SM4, f.E_GAT1}, {f.E_GAT4, f.E_GAT4}};
        EXPECT_FALSE(f.CB_ModTCPs_EN_GAT->isChecked());
        for (const Step& s : steps) {
            const QString before = s.from->text();
            s.from->setFocus();
            Key(s.from, Qt::Key_Period, ".");
            EXPECT_EQ(f.focusWidget(), s.to) << s.from->objectName().toStdString();
            // The period was not inserted.
            EXPECT_EQ(s.from->text(), before);
        }
        f.E_IP3->setFocus();
        // end(false) moves the cursor to the end without selecting. The "7" is therefore appended,
        // turning "0" into "07" rather than replacing it.
        f.E_IP3->end(false);
        Key(f.E_IP3, Qt::Key_7, "7"); // other keys pass
        EXPECT_EQ(f.E_IP3->text(), "07");
        EXPECT_EQ(f.focusWidget(), f.E_IP3);
        return int(QDialog::Rejected);
    });
}

// Collapsing shrinks a box to 26 pixels and moves everything below it up by the difference. The
// Modbus box goes from 257 to 26, a drop of 231: the DALI top goes 333 to 102 and the buttons 538
// to 307. DALI goes from 192 to 26, a drop of 166: the buttons go 538 to 372. With both collapsed
// the buttons sit at 538 - 231 - 166 = 141. In every row the window height is the buttons' top
// plus 41.
TEST_F(ParGen_Window, CollapsingMovesTheBoxesBelow) {
    struct Case {
        bool modbus, dali;
        int dali_top, buttons_top, client_height;
    };
    const Case cases[] = {
        {false, false, 333, 538, 579},
        {true, false, 102, 307, 348},
        {true, true, 102, 141, 182},
        {false, true, 333, 372, 413},
    };
    Open([&](TFParGen& f) {
        for (const Case& c : cases) {
            // The rows are played one after another on the same window, so each row expands its
            // boxes again before the next starts.
            if (c.modbus)
                f.Btn_Modbus_TCP_Slave_Collapse->click();
            if (c.dali)
                f.Btn_DALI_Collapse->click();
            const std::string name = std::to_string(c.modbus) + "/" + std::to_string(c.dali);
            EXPECT_EQ(f.GB_Modbus_TCP_Slave->height(), c.modbus ? 26 : 257) << name;
            EXPECT_EQ(f.GB_DALI->y(), c.dali_top) << name;
            EXPECT_EQ(f.GB_DALI->height(), c.dali ? 26 : 192) << name;
            EXPECT_EQ(f.Btn_OK->y(), c.buttons_top) << name;
            EXPECT_EQ(f.Btn_Cancel->y(), c.buttons_top) << name;
            EXPECT_EQ(f.height(), c.client_height) << name;
            EXPECT_EQ(f.width(), 312) << name;
            // The visibility flag, the swapped expand and collapse buttons, and the hidden inner
            // fields all follow the collapse state.
            EXPECT_EQ(f.GB_Modbus_TCP_Slave_Visible, !c.modbus) << name;
            EXPECT_EQ(f.Btn_Modbus_TCP_Slave_Expande->isVisible(), c.modbus) << name;
            EXPECT_EQ(f.Btn_Modbus_TCP_Slave_Collapse->isVisible(), !c.modbus) << name;
            EXPECT_EQ(f.L_ModTCPs_IP->isVisible(), !c.modbus) << name;
            EXPECT_EQ(f.E_DALI_Console_Port->isVisible(), !c.dali) << name;
            if (c.modbus)
                f.Btn_Modbus_TCP_Slave_Expande->click();
            if (c.dali)
                f.Btn_DALI_Expande->click();
            // Back to the full height, so the next row starts from the uncollapsed layout.
            EXPECT_EQ(f.height(), 579) << name;
        }
        return int(QDialog::Rejected);
    });
}

// The collapse made at the first opening is still in force at the second, even though Cancel
// closed the window and a new file was saved in between. The hidden port field is still filled
// from that file.
TEST_F(ParGen_Window, ACollapsedBoxStaysCollapsedAtTheNextOpeningWithItsValues) {
    Open([](TFParGen& f) {
        f.Btn_Modbus_TCP_Slave_Collapse->click();
        f.Btn_Cancel->click();
        return f.result();
    });
    TParGen v;
    v.MTCPs_PORT = "1502";
    ASSERT_TRUE(Save_ParGen(ParGen_File, v));
    Open([](TFParGen& f) {
        EXPECT_FALSE(f.GB_Modbus_TCP_Slave_Visible);
        EXPECT_EQ(f.GB_Modbus_TCP_Slave->height(), 26);
        EXPECT_EQ(f.GB_DALI->y(), 102);
        EXPECT_TRUE(f.Btn_Modbus_TCP_Slave_Expande->isVisible());
        EXPECT_EQ(f.E_PORT->text(), "1502");
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(rec.messages.isEmpty());
}

// The project folder is deleted after typing, so OK's save fails. The window stays open with every
// entry untouched, including the leading space in " 1502". The message starts with text 903, names
// the file in native form, and adds a reason on a line of its own.
TEST_F(ParGen_Window, AFailedSaveNamesTheFileAndKeepsEveryEntry) {
    Open([this](TFParGen& f) {
        f.E_IP1->setText("10");
        f.E_PORT->setText(" 1502");
        QDir(Project_Dir).removeRecursively(); // the project folder went away meanwhile
        f.Btn_OK->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.E_IP1->text(), "10");
        EXPECT_EQ(f.E_PORT->text(), " 1502");
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].line, 903);
    EXPECT_EQ(rec.messages[0].kind, Msg_Kind::Error);
    EXPECT_TRUE(rec.messages[0].text.startsWith(T(903)));
    EXPECT_TRUE(rec.messages[0].text.contains(QDir::toNativeSeparators(ParGen_File)));
    // The message has more than two lines: the heading, the file path, and at least one reason
    // line.
    EXPECT_GT(rec.messages[0].text.split('\n').size(), 2); // and the reason
}

TEST_F(ParGen_Window, ASaveIntoAReadOnlyFolderKeepsThePreviousFile) {
    DRAVIAN_SKIP_ON_WINDOWS("a read-only folder there still takes new files");
#ifndef _WIN32
    // The super-user is not bound by folder permissions, so the save would succeed and the test
    // would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the super-user";
#endif
    ASSERT_TRUE(Save_ParGen(ParGen_File, TParGen()));
    const QByteArray before = p.read("PROJECTS/Demo/ParGen.xml");
    // With owner read and execute only, the existing file can still be read, but nothing new can
    // be created in the folder.
    QFile::setPermissions(Project_Dir, QFile::ReadOwner | QFile::ExeOwner);
    Open([](TFParGen& f) {
        f.E_PORT->setText("1502");
        f.Btn_OK->click();
        EXPECT_TRUE(f.isVisible());
        return int(QDialog::Rejected);
    });
    QFile::setPermissions(Project_Dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(rec.lines(), QList<int>({903}));
    // A failed save leaves the earlier file byte for byte as it was.
    EXPECT_EQ(p.read("PROJECTS/Demo/ParGen.xml"), before);
}

// On opening, a file that is not well formed produces one message, 904, naming the file. The
// window then shows the defaults as unchanged values, and OK replaces the broken file with those
// defaults without a further message.
TEST_F(ParGen_Window, AFileThatIsNotWellFormedIsNamedThenReplacedOnOK) {
    ASSERT_TRUE(QFile::copy(Data + "not_well_formed.xml", ParGen_File));
    // Owner read and write make sure the replacement on OK is not blocked by the fixture copy's
    // permissions.
    QFile::setPermissions(ParGen_File, QFile::ReadOwner | QFile::WriteOwner);
    const int result = Open([this](TFParGen& f) {
        // The message was recorded while the window was opening, before the script ran.
        EXPECT_EQ(rec.lines(), QList<int>({904}));
        EXPECT_EQ(f.Values(), TParGen());
        EXPECT_FALSE(f.Is_Change);
        f.Btn_OK->click();
        return f.result();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].text.contains(QDir::toNativeSeparators(ParGen_File)));
    TParGen stored;
    EXPECT_TRUE(Load_ParGen(ParGen_File, stored).Ok());
    EXPECT_EQ(stored, TParGen());
}

// For each widget in `order`, the check follows the focus chain past widgets with NoFocus and
// expects the next one in the list. nextInFocusChain does not skip hidden widgets, so both the
// collapse and the expand button of each box appear in the order.
TEST_F(ParGen_Window, TabOrderRunsFromOKThroughBothBoxes) {
    const QList<QWidget*> order = {w->Btn_OK,
                                   w->Btn_Cancel,
                                   w->E_IP1,
                                   w->E_IP2,
                                   w->E_IP3,
                                   w->E_IP4,
                                   w->E_SM1,
                                   w->E_SM2,
                                   w->E_SM3,
                                   w->E_SM4,
                                   w->E_GAT1,
                                   w->E_GAT2,
                                   w->E_GAT3,
                                   w->E_GAT4,
                                   w->CB_ModTCPs_EN_GAT,
                                   w->E_PORT,
                                   w->Btn_Modbus_TCP_Slave_Collapse,
                                   w->Btn_Modbus_TCP_Slave_Expande,
                                   w->CB_Modbus_TCP_Slave_Map_DALI,
                                   w->E_DALI_Console_Port,
                                   w->CB_DALI_SwitchOff,
                                   w->E_DALI_TimeOut,
                                   w->Btn_DALI_Collapse,
                                   w->Btn_DALI_Expande,
                                   w->CB_DALI_Disable_Scan,
                                   w->CB_DALI_En_DALI2};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << order[i]->objectName().toStdString();
    }
}

// The whole program runs here: the settings file names Demo as the last project, and Create_All
// builds every form on the temporary folder. Clicking the communication-settings button opens
// FParGen modally. The handler reads the port while that window is up, showing it was loaded from
// Demo's ParGen.xml.
TEST(ParGen_Main_Window, SetCommunicationOpensTheWindowForTheActiveProject) {
    Temp_Program p;
    Recorder rec;
    p.write("Dravian.xml",
            "<Conf_Settings><lastproj><projectname>Demo</projectname></lastproj></Conf_Settings>");
    p.write("PROJECTS/Demo/ParGen.xml", "<Par_Gen><MTCPs_PORT>1502</MTCPs_PORT></Par_Gen>");
    Forms::Create_All(p.dir());
    QString port;
    rec.next_modal([&](QDialog*) {
        port = Forms::FParGen->E_PORT->text();
        return int(QDialog::Rejected);
    });
    Forms::FDravianFirmWare->Btn_Click(Forms::FDravianFirmWare->Btn_Prm_Gen);
    EXPECT_EQ(rec.opened, QList<QString>({"FParGen"}));
    EXPECT_EQ(port, "1502");
    // Tears down the forms built by Create_All.
    Forms::Destroy_All();
}

// Each call restarts from Cancel and records where every Tab lands. With the Modbus box collapsed,
// Tab skips its hidden fields and lands on its expand button, then on the DALI fields. With both
// boxes collapsed, only the two expand buttons remain before focus wraps round to OK.
TEST_F(ParGen_Window, TabPassesTheFieldsOfACollapsedBoxBy) {
    Open([](TFParGen& f) {
        auto tabs_from_cancel = [&f](int n) {
            f.Btn_Cancel->setFocus(Qt::TabFocusReason);
            QList<QWidget*> seen;
            for (int i = 0; i < n; ++i) {
                QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
                seen << f.focusWidget();
            }
            return seen;
        };
        f.Btn_Modbus_TCP_Slave_Collapse->click();
        const QList<QWidget*> collapsed = tabs_from_cancel(3);
        EXPECT_EQ(collapsed, (QList<QWidget*>{f.Btn_Modbus_TCP_Slave_Expande, f.E_DALI_Console_Port,
                                              f.CB_DALI_SwitchOff}));
        f.Btn_DALI_Collapse->click();
        EXPECT_EQ(tabs_from_cancel(3),
                  (QList<QWidget*>{f.Btn_Modbus_TCP_Slave_Expande, f.Btn_DALI_Expande, f.Btn_OK}));
        // Expanded again, every field is within reach as before.
        f.Btn_Modbus_TCP_Slave_Expande->click();
        f.Btn_DALI_Expande->click();
        // After expanding both boxes, Tab from Cancel reaches the first IP byte again.
        EXPECT_EQ(tabs_from_cancel(2), (QList<QWidget*>{f.E_IP1, f.E_IP2}));
        return int(QDialog::Rejected);
    });
}

// A port of 10000 fails in the DALI box with 466 and in the Modbus box with 423. OK is pressed
// while the failing field's box is collapsed. The check must expand that box and put focus on the
// field, which is then visible.
TEST_F(ParGen_Window, ACheckThatFailsInACollapsedBoxExpandsItAndFocusesTheField) {
    struct Case {
        bool dali_box;
        int line;
    } cases[] = {{true, 466}, {false, 423}};
    for (const Case& c : cases) {
        // Cleared for each case, so lines() holds only the message from this round.
        rec.messages.clear();
        Open([&](TFParGen& f) {
            QLineEdit* field = c.dali_box ? f.E_DALI_Console_Port : f.E_PORT;
            field->setText("10000");
            (c.dali_box ? f.Btn_DALI_Collapse : f.Btn_Modbus_TCP_Slave_Collapse)->click();
            f.Btn_OK->setFocus();
            f.Btn_OK->click();
            EXPECT_TRUE(c.dali_box ? f.GB_DALI_Visible : f.GB_Modbus_TCP_Slave_Visible) << c.line;
            EXPECT_EQ(f.focusWidget(), field) << c.line;
            EXPECT_TRUE(field->isVisible());
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(rec.lines(), QList<int>{c.line});
    }
}
