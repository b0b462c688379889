/*
 * Drives the options and about dialogs through their real widgets. Each test builds a throwaway
 * program folder with language files and settings, creates all forms from it and opens the dialog
 * through the main window's button. A Recorder hands the next modal dialog to a callback, so
 * assertions run while that dialog is open. Its answers list supplies the yes or no of
 * confirmations, and it records the messages and URLs shown. Program's destructor destroys the
 * forms, and settings survive only through the settings file in the folder.
 */
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "comm_settings/UParGen.h"
#include "common/Comon_State.h"
#include "common/UStyle.h"
#include "dali/UDALI_Access.h"
#include "options/UAbout.h"
#include "options/USoftOptions.h"
#include "options/Version_Check.h"
#include "test_support/Http_Stub.h"
#include "test_support/Recorder.h"
#include "test_support/Temp_Program.h"
#include "update/UBoot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace UComon;
using namespace Options;

namespace {

struct Program : Temp_Program {
    Program() {}
    // Each language file gets a single entry STR1500 holding its own name.
    void add_languages(const QStringList& names) const {
        for (const QString& n : names)
            write("LANGUAGE/" + n + ".lng", "STR1500 = " + n.toUtf8() + "\r\n");
    }
    // Tests write their files before this, since the forms are built from the folder here; calling
    // Create_All again later stands for a restart.
    void start() { Forms::Create_All(dir()); }
    // Destroying the forms here keeps one case's windows from reaching the next Program.
    ~Program() { Forms::Destroy_All(); }
};

// Shows the options window and runs `play` inside it.
int Open_Options(Recorder& r, std::function<int(TFSoftOptions*)> play) {
    // The callback is registered before the click, because the click opens the dialog modally and
    // the callback must already be waiting for it.
    r.next_modal([play](QDialog* d) { return play(static_cast<TFSoftOptions*>(d)); });
    Forms::FDravianFirmWare->Btn_Click(Forms::FDravianFirmWare->Btn_Opz);
    // The result is always 0; what matters is checked inside play.
    return 0;
}

QStringList Visible_Slots(TFSoftOptions* o) {
    QStringList l;
    // Hidden slots are left out, so a partly filled page lists only its names.
    for (QLabel* s : o->L_L)
        if (s->isVisible())
            l.append(s->text());
    return l;
}

// The keyboard works in the active window only: focus events and the link focus of
// labels are not sent to a window in the background.
void Activate(QWidget* w) {
    w->activateWindow();
    // If activation times out the test fails here, rather than at a later key step.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// Presses `key` on the focused control and returns the control focused after it.
QWidget* Press(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Sending the key to the focused control, not to the window, runs that control's own key
    // handling.
    QTest::keyClick(window->focusWidget(), Qt::Key(key), mods);
    return window->focusWidget();
}

} // namespace

// Six slots per page: 7 files give pages of six and one, 6 give one page, and no files still show
// a single empty page labelled "1 / 0".
TEST(Options_Languages, PagesForSevenSixAndNoFiles) {
    struct Case {
        int files;
        QList<QStringList> pages;
        QStringList page_labels;
    } cases[] = {
        {7, {{"L1", "L2", "L3", "L4", "L5", "L6"}, {"L7"}}, {"Page 1 / 2", "Page 2 / 2"}},
        {6, {{"L1", "L2", "L3", "L4", "L5", "L6"}}, {"Page 1 / 1"}},
        {0, {{}}, {"Page 1 / 0"}},
    };
    for (const Case& c : cases) {
        Program p;
        QStringList names;
        for (int i = 1; i <= c.files; ++i)
            names << QString("L%1").arg(i);
        p.add_languages(names);
        Recorder r;
        p.start();
        Open_Options(r, [&](TFSoftOptions* o) {
            // At each step Previous must show only after page 1, and Next only before the last
            // page.
            for (int page = 0; page < c.pages.size(); ++page) {
                EXPECT_EQ(Visible_Slots(o), c.pages[page]) << c.files;
                EXPECT_EQ(o->L_Page_Lang->text(), c.page_labels[page]);
                EXPECT_EQ(o->Btn_Prev->isVisible(), page > 0);
                EXPECT_EQ(o->Btn_Next->isVisible(), page + 1 < c.pages.size());
                QTest::mouseClick(o->Btn_Next, Qt::LeftButton);
            }
            // Next on the last page and Previous on the first change nothing.
            o->Btn_NextClick(o->Btn_Next);
            EXPECT_EQ(o->L_Page_Lang->text(), c.page_labels.last());
            // Btn_NextClick takes the sender, so passing Btn_Prev pages back.
            while (o->Show_Page > 1)
                o->Btn_NextClick(o->Btn_Prev);
            o->Btn_NextClick(o->Btn_Prev);
            EXPECT_EQ(o->Show_Page, 1);
            return int(QDialog::Rejected);
        });
    }
}

TEST(Options_Languages, OrderReadOnlyAndFlags) {
    Program p;
    p.add_languages({"Zulu", "deutsch", "English", "Italiano"});
    // The file left with read permission only is expected to be absent from the list below.
    QFile::setPermissions(p.path("LANGUAGE/Zulu.lng"), QFile::ReadOwner | QFile::ReadUser);
    // A solid red picture named like the language file serves as its flag; a single colour lets
    // one pixel show which picture is displayed.
    QImage flag(48, 32, QImage::Format_RGB32);
    flag.fill(Qt::red);
    flag.save(p.path("LANGUAGE/Italiano.bmp"));
    Recorder r;
    p.start();
    Open_Options(r, [](TFSoftOptions* o) {
        // The order deutsch, English, Italiano shows a sort that ignores letter case; a
        // case-sensitive sort would put deutsch last.
        EXPECT_EQ(o->SL_Languages, (QStringList{"deutsch.lng", "English.lng", "Italiano.lng"}));
        EXPECT_TRUE(o->I_L[2]->isVisible());  // its own flag
        EXPECT_FALSE(o->I_L[0]->isVisible()); // no flag and no default flag
        return int(QDialog::Rejected);
    });
    // Written after the first opening, the default flag appears on the next opening without a
    // restart, so flags are read each time the window opens.
    flag.fill(Qt::gray);
    flag.save(p.path("LANGUAGE/DefaultFlag.bmp"));
    Open_Options(r, [](TFSoftOptions* o) {
        EXPECT_TRUE(o->I_L[0]->isVisible()); // the default flag
        // Pixel (24, 24), the centre of the 48x32 picture, tells the gray default flag from the
        // red one of the language itself.
        EXPECT_EQ(o->I_L[0]->pixmap().toImage().pixelColor(24, 24), QColor(Qt::gray));
        EXPECT_EQ(o->I_L[2]->pixmap().toImage().pixelColor(24, 24), QColor(Qt::red));
        return int(QDialog::Rejected);
    });
}

// Yes reloads the texts at once, and Cancel keeps them afterwards; only OK stores the chosen
// language.
TEST(Options_Languages, YesThenCancelKeepsTheNewTextsButNotTheSetting) {
    Program p;
    p.add_languages({"English", "Italiano"});
    p.write("LANGUAGE/Italiano.lng",
            "STR0 = Inizio\r\nSTR100 = Nuova configurazione\r\nSTR304 = Lingua : \r\n");
    Recorder r;
    p.start();
    Open_Options(r, [&](TFSoftOptions* o) {
        // Each confirmation takes the next value from answers.
        r.answers = {false};
        QTest::mouseClick(o->L_L[1], Qt::LeftButton); // Italiano, answered No
        EXPECT_EQ(T(0), "Begin");
        r.answers = {true};
        QTest::mouseClick(o->I_L[1], Qt::LeftButton); // the picture works too; Yes
        // The file's "Lingua : " loses its trailing blank when read, hence no space before the
        // name.
        EXPECT_EQ(o->L_Sel_Lang->text(), "Lingua :Italiano");
        return int(QDialog::Rejected);
    });
    // Both clicks asked, including the one answered No.
    ASSERT_EQ(r.messages.size(), 2);
    EXPECT_EQ(r.messages[0].text, "Do you want to change the Language from English to Italiano?");
    EXPECT_EQ(r.messages[0].kind, Msg_Kind::Confirmation);
    EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Inizio");
    EXPECT_EQ(Forms::FNew_Project->windowTitle(), "Nuova configurazione");
    // The texts changed, yet the language setting is still English.
    EXPECT_EQ(Current_Language, "English");
    EXPECT_FALSE(QFile::exists(p.path("Dravian.xml"))); // Cancel stores nothing

    // Yes then OK: the choice is kept across a restart.
    Open_Options(r, [&](TFSoftOptions* o) {
        r.answers = {true};
        // LangClick counts slots from 1 here: 2 is Italiano, the second of English and Italiano.
        o->LangClick(2);
        QTest::mouseClick(o->Btn_OK, Qt::LeftButton);
        return o->result();
    });
    EXPECT_EQ(Current_Language, "Italiano");
    // Building the forms again from the folder acts as a restart; the stored language and its
    // texts come back.
    Forms::Create_All(p.dir());
    EXPECT_EQ(Current_Language, "Italiano");
    EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Inizio");
}

TEST(Options_Languages, OnlyLanguagesThatLoadAreOfferedAndUpperCaseExtensionsApply) {
    Program p;
    // An upper-case .LNG extension counts; the duplicate name, the nameless file, the broken link
    // and the folder below must not be offered.
    p.write("LANGUAGE/Deutsch.LNG", "STR0 = Anfang\r\n");
    p.write("LANGUAGE/English.lng", "STR0 = Begin\r\n");
    p.write("LANGUAGE/Twice.lng", "STR0 = Twice lower\r\n");
#ifndef Q_OS_WIN // one file there: the file system ignores letter case
    p.write("LANGUAGE/Twice.LNG", "STR0 = Twice upper\r\n");
#endif
    p.write("LANGUAGE/.lng", "STR0 = No name\r\n");
#ifndef Q_OS_WIN // QFile::link makes a shortcut there, not a symbolic link
    QFile::link(p.path("LANGUAGE/Missing.txt"), p.path("LANGUAGE/Broken.lng"));
#endif
    QDir().mkpath(p.path("LANGUAGE/Folder.lng"));
    Recorder r;
    p.start();
    Open_Options(r, [&](TFSoftOptions* o) {
        // Only these three are expected; where both Twice files exist, only the lower-case one is
        // listed.
        EXPECT_EQ(o->SL_Languages, (QStringList{"Deutsch.LNG", "English.lng", "Twice.lng"}));
        r.answers = {true};
        o->LangClick(1);
        EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Anfang");
        EXPECT_EQ(o->L_Sel_Lang->text(), "Selected Language : Deutsch");
        // A file that went away after the list was made: said, and nothing changes.
        QFile::remove(p.path("LANGUAGE/English.lng"));
        r.answers = {true};
        o->LangClick(2);
        // Two confirmations, then message 327 about the missing file, whose name it must contain.
        EXPECT_EQ(r.lines(), (QList<int>{316, 316, 327}));
        EXPECT_TRUE(r.messages.last().text.contains("English.lng"));
        EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Anfang");
        // Language_In_Use stays Deutsch, so OK below stores Deutsch and not the choice that
        // failed.
        EXPECT_EQ(o->Language_In_Use, "Deutsch");
        QTest::mouseClick(o->Btn_OK, Qt::LeftButton);
        return o->result();
    });
    // Kept across a restart.
    Forms::Create_All(p.dir());
    EXPECT_EQ(Current_Language, "Deutsch");
    EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Anfang");
}

// The options window knows no other window: a language chosen there must still
// reach every window of the program.
TEST(Options_Languages, AChosenLanguageRelabelsEveryWindow) {
    Program p;
    p.add_languages({"English"});
    // The file gives a title to each window; every one must change, although only the options
    // dialog handled the choice.
    p.write("LANGUAGE/Deutsch.lng", "STR0 = Anfang\r\nSTR100 = Neue Konfiguration\r\n"
                                    "STR200 = Konfiguration oeffnen\r\nSTR300 = Optionen\r\n"
                                    "STR400 = Kommunikation\r\nSTR600 = DALI-Zugriff\r\n"
                                    "STR802 = Geraet aktualisieren\r\n");
    Recorder r;
    p.start();
    Open_Options(r, [&](TFSoftOptions* o) {
        r.answers = {true};
        o->LangClick(1);
        return int(QDialog::Rejected);
    });
    // A single confirmation; the other windows follow without asking again.
    EXPECT_EQ(r.lines(), QList<int>{316});
    EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Anfang");
    const QList<std::pair<QWidget*, std::string>> titles = {
        {Forms::FNew_Project, "Neue Konfiguration"}, {Forms::FOpenConf, "Konfiguration oeffnen"},
        {Forms::FSoftOptions, "Optionen"},           {Forms::FParGen, "Kommunikation"},
        {Forms::FDALI_Access, "DALI-Zugriff"},       {Forms::FBoot, "Geraet aktualisieren"},
    };
    // The object name is printed so a failure names the window whose title did not follow.
    for (const auto& [window, title] : titles)
        EXPECT_EQ(window->windowTitle().toStdString(), title) << window->objectName().toStdString();
}

TEST(Options_Keyboard, TabArrowsAndSpaceOrEnterChooseALanguageAsAClickDoes) {
    Program p;
    // Sorted, Deutsch comes first and L6 alone fills page 2, so Next is shown on page 1.
    p.add_languages({"English", "Espanol", "Francais", "Italiano", "L5", "L6"}); // and Deutsch: 7
    p.write("LANGUAGE/Deutsch.lng", "STR0 = Anfang\r\nSTR304 = Sprache : \r\n");
    Recorder r;
    p.start();
    Open_Options(r, [&](TFSoftOptions* o) {
        Activate(o);
        // Reading order from the page tabs: the six names, the page button, OK, Cancel.
        EXPECT_EQ(o->focusWidget(), o->PC_Options->focusProxy());
        QList<QWidget*> seen;
        // Nine Tab presses visit the six slots, Next, OK and Cancel; Previous is hidden on page 1.
        for (int i = 0; i < 9; ++i)
            seen << Press(o, Qt::Key_Tab);
        EXPECT_EQ(seen, (QList<QWidget*>{o->P_L[0], o->P_L[1], o->P_L[2], o->P_L[3], o->P_L[4], o->P_L[5],
                                         o->Btn_Next, o->Btn_OK, o->Btn_Cancel}));
        EXPECT_TRUE(r.messages.isEmpty()); // passing by chooses nothing
        // Enter on the last page button pages on and leaves the focus on the way back.
        o->Btn_Next->setFocus(Qt::TabFocusReason);
        // Page 2 hides Next, so focus must move on to Previous rather than be lost.
        EXPECT_EQ(Press(o, Qt::Key_Return), o->Btn_Prev);
        EXPECT_EQ(o->Show_Page, 2);
        // Page 2 holds only L6 in slot 0, so Backtab goes from Previous to slot 0 and then to the
        // tabs.
        EXPECT_EQ(Press(o, Qt::Key_Backtab), o->P_L[0]);
        EXPECT_EQ(Press(o, Qt::Key_Backtab), o->PC_Options->focusProxy());
        EXPECT_EQ(Press(o, Qt::Key_Tab), o->P_L[0]);
        EXPECT_EQ(Press(o, Qt::Key_Tab), o->Btn_Prev);
        // Space on Previous returns to page 1, where Previous is hidden, so focus lands on Next.
        EXPECT_EQ(Press(o, Qt::Key_Space), o->Btn_Next);
        EXPECT_EQ(o->Show_Page, 1);

        // The arrows: down the list, across the columns, no further than the ends.
        o->P_L[0]->setFocus(Qt::TabFocusReason);
        // Slots form two columns of three. Up and Down step through the list, so Up from 3 reaches
        // 2 at the foot of the first column and Down from 2 reaches 3. Left and Right jump by
        // three (1 to 4, 3 to 0) and stay put where no column lies beyond.
        EXPECT_EQ(Press(o, Qt::Key_Up), o->P_L[0]);
        EXPECT_EQ(Press(o, Qt::Key_Down), o->P_L[1]);
        EXPECT_EQ(Press(o, Qt::Key_Right), o->P_L[4]);
        EXPECT_EQ(Press(o, Qt::Key_Right), o->P_L[4]);
        EXPECT_EQ(Press(o, Qt::Key_Up), o->P_L[3]);
        EXPECT_EQ(Press(o, Qt::Key_Up), o->P_L[2]);
        EXPECT_EQ(Press(o, Qt::Key_Left), o->P_L[2]);
        EXPECT_EQ(Press(o, Qt::Key_Down), o->P_L[3]);
        EXPECT_EQ(Press(o, Qt::Key_Left), o->P_L[0]);
        EXPECT_TRUE(r.messages.isEmpty());

        // Space asks as a click does; No keeps the language, Yes (with Enter) loads it
        // and every window follows.
        EXPECT_EQ(o->L_Sel_Lang->text(), "Selected Language : English");
        r.answers = {false};
        // Space on slot 0 (Deutsch) asks; with No the main window keeps "Begin".
        EXPECT_EQ(Press(o, Qt::Key_Space), o->P_L[0]); // Deutsch
        EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Begin");
        r.answers = {true};
        // Enter from the keypad chooses as Return does.
        QTest::keyClick(o->P_L[0], Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Anfang");
        EXPECT_EQ(o->L_Sel_Lang->text(), "Sprache :Deutsch");
        // Loading the language leaves focus and page where they were.
        EXPECT_EQ(o->focusWidget(), o->P_L[0]);
        EXPECT_EQ(o->Show_Page, 1);
        // A key held down does not ask again and again.
        QTest::simulateEvent(o->P_L[1], true, Qt::Key_Space, Qt::NoModifier, " ", true);
        QTest::keyClick(o->P_L[1], Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(r.lines(), (QList<int>{316, 316}));
        // The first question names English because the No answer kept it in use.
        EXPECT_EQ(r.messages[0].text, "Do you want to change the Language from English to Deutsch?");
        // OK from the keyboard keeps the choice.
        o->Btn_OK->setFocus(Qt::TabFocusReason);
        Press(o, Qt::Key_Return);
        return o->result();
    });
    // OK pressed with Return stores the choice.
    EXPECT_EQ(Current_Language, "Deutsch");
}

TEST(Options_Keyboard, EmptySlotsAreSkipped) {
    Program p;
    p.add_languages({"L1", "L2", "L3", "L4"});
    Recorder r;
    p.start();
    Open_Options(r, [&](TFSoftOptions* o) {
        Activate(o);
        QList<QWidget*> seen;
        // With four names, slots 4 and 5 are empty and skipped, and there is no Next button in the
        // cycle.
        for (int i = 0; i < 6; ++i)
            seen << Press(o, Qt::Key_Tab);
        EXPECT_EQ(seen,
                  (QList<QWidget*>{o->P_L[0], o->P_L[1], o->P_L[2], o->P_L[3], o->Btn_OK, o->Btn_Cancel}));
        o->Btn_OK->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Press(o, Qt::Key_Backtab), o->P_L[3]);
        EXPECT_EQ(Press(o, Qt::Key_Down), o->P_L[3]); // nothing below the last name
        // Right from a row with nothing beside it goes to the last name of that column.
        for (int from : {1, 2}) {
            o->P_L[from]->setFocus(Qt::TabFocusReason);
            // Slots 1 and 2 have nothing to their right, yet Right still moves, to slot 3.
            EXPECT_EQ(Press(o, Qt::Key_Right), o->P_L[3]) << from;
        }
        EXPECT_FALSE(o->P_L[4]->isVisible());
        return int(QDialog::Rejected);
    });
    // Moving around with the keys asked nothing.
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST(Options_Connection, EnabledStatesAndFlagsStoredOnOk) {
    Program p;
    Recorder r;
    p.start();
    Open_Options(r, [](TFSoftOptions* o) {
        // The update box depends on internet access, and the check button needs both boxes
        // checked.
        EXPECT_FALSE(o->CB_Update->isEnabled());
        EXPECT_FALSE(o->Btn_Check_Update->isEnabled());
        o->CB_En_Con->click();
        EXPECT_TRUE(o->CB_Update->isEnabled());
        EXPECT_FALSE(o->Btn_Check_Update->isEnabled());
        o->CB_Update->click();
        EXPECT_TRUE(o->Btn_Check_Update->isEnabled());
        o->CB_En_Con->click(); // off again: both disabled, the check mark stays
        EXPECT_FALSE(o->CB_Update->isEnabled());
        EXPECT_FALSE(o->Btn_Check_Update->isEnabled());
        EXPECT_TRUE(o->CB_Update->isChecked());
        o->CB_En_Con->click();
        // The jump-table box is switched on; the auto-size flag below stays off because this
        // dialog does not touch it.
        o->CB_Soft_Set_Jump_Table->click();
        QTest::mouseClick(o->Btn_OK, Qt::LeftButton);
        return o->result();
    });
    EXPECT_TRUE(Enable_Internet);
    EXPECT_TRUE(Enable_Update);
    EXPECT_TRUE(Enable_Jump_Field_Tables);
    EXPECT_FALSE(Double_Click_Auto_Size);
    // With internet and updates both on after OK, the main window's update timer runs.
    EXPECT_TRUE(Forms::FDravianFirmWare->Timer_Update->isActive());
    EXPECT_TRUE(p.read("Dravian.xml").contains("<enable_jump_field_tables>1</enable_jump_field_tables>"));

    // Shown again: the boxes follow the stored flags.
    Open_Options(r, [](TFSoftOptions* o) {
        EXPECT_TRUE(o->CB_En_Con->isChecked());
        EXPECT_TRUE(o->Btn_Check_Update->isEnabled());
        EXPECT_TRUE(o->LL_Check_Update->isHidden());
        // The window opens again on the language page with the check result hidden.
        EXPECT_EQ(o->PC_Options->currentWidget(), o->TS_Language);
        return int(QDialog::Rejected);
    });
}

// Settings with internet access and the check allowed, and the update server given.
static QByteArray Check_Settings(const QString& host) {
    // The host is HTML-escaped so markup characters cannot break the XML.
    return "<Conf_Settings><lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
           "<update_host>" +
           host.toHtmlEscaped().toUtf8() + "</update_host></lastinternet></Conf_Settings>";
}

TEST(Options_Connection, ManualCheckSaysWhatItKnows) {
    Http_Stub newer(Http_Stub::Ok("VER. 1.502"));
    Http_Stub same(Http_Stub::Ok("VER. 1.501"));
    Http_Stub missing("HTTP/1.0 404 Not Found\r\n\r\nVER. 9.999");
    int closed;
    {
        Http_Stub gone(Http_Stub::Ok(""));
        // As in Closed_Port, the stub is gone when the block ends, so this port has no listener.
        closed = gone.port();
    }
    const auto local = [](int port) { return QString("127.0.0.1:%1").arg(port); };
    // Expected message numbers: 314 newer, 315 same, 324 an unusable reply, 323 unreachable, 325
    // no host or a placeholder, 326 a malformed host.
    struct Case {
        QString host; // empty: no update_host element
        int line;
    } cases[] = {
        {local(newer.port()), 314}, {local(same.port()), 315}, {local(missing.port()), 324},
        {local(closed), 323},       {QString(), 325},          {"www.dravian.example", 325},
        {"not a host", 326},
    };
    for (const Case& c : cases) {
        Program p;
        // With no update_host element the check answers as for the placeholder, message 325.
        p.write("Dravian.xml", c.host.isEmpty()
                                   ? QByteArray("<Conf_Settings><lastinternet><enable_internet>1"
                                                "</enable_internet><enable_update>1</enable_update>"
                                                "</lastinternet></Conf_Settings>")
                                   : Check_Settings(c.host));
        Recorder r;
        p.start();
        Open_Options(r, [&](TFSoftOptions* o) {
            QTest::mouseClick(o->Btn_Check_Update, Qt::LeftButton);
            // The check runs as a background job; qWaitFor keeps the event loop turning until it
            // ends or 20 s pass.
            EXPECT_TRUE(QTest::qWaitFor([o] { return !o->Version_Job->Running(); }, 20000));
            EXPECT_FALSE(o->LL_Check_Update->isHidden());
            // The label holds rich text, so the expected text is HTML-escaped before the search.
            EXPECT_TRUE(o->LL_Check_Update->text().contains(T(c.line).toHtmlEscaped()))
                << c.host.toStdString() << ": " << o->LL_Check_Update->text().toStdString();
            EXPECT_TRUE(o->Btn_Check_Update->isEnabled());
            // Only a newer version shows a link to the download page; Return and Space each open
            // it once.
            if (c.line == 314) {
                EXPECT_TRUE(o->LL_Check_Update->text().contains("http://" + c.host +
                                                                "/Home/download/download.asp#GW51730"));
                // The link is reached with Tab and opened with Enter or Space.
                Activate(o);
                o->PC_Options->setCurrentWidget(o->TS_Con_Options);
                o->Btn_Check_Update->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(Press(o, Qt::Key_Tab), o->P_Check_Update);
                Press(o, Qt::Key_Return);
                Press(o, Qt::Key_Space);
                EXPECT_EQ(r.urls, (QList<QUrl>{Download_Page_Url(c.host), Download_Page_Url(c.host)}));
            } else {
                Activate(o);
                o->PC_Options->setCurrentWidget(o->TS_Con_Options);
                o->Btn_Check_Update->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(Press(o, Qt::Key_Tab), o->Btn_OK); // no link: nothing to stop at
            }
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(r.messages.isEmpty());
    }
    // The newer stub received exactly one request, so only the button click asked it.
    EXPECT_EQ(newer.requests().size(), 1);
}

TEST(Options_Connection, ClosingDuringACheckGivesItUp) {
    Http_Stub silent(QByteArray(), Http_Stub::Silent);
    Program p;
    p.write("Dravian.xml", Check_Settings(QString("127.0.0.1:%1").arg(silent.port())));
    Recorder r;
    p.start();
    Open_Options(r, [&](TFSoftOptions* o) {
        o->Btn_Check_UpdateClick();
        // Waiting until the silent stub records the request makes sure the question is under way
        // before the window closes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !silent.requests().isEmpty(); }, 5000));
        // The window shows that a question runs and takes no second one.
        EXPECT_TRUE(o->Version_Job->Running());
        EXPECT_EQ(o->LL_Check_Update->text(), T(322).toHtmlEscaped());
        EXPECT_FALSE(o->Btn_Check_Update->isEnabled());
        // The other controls keep working meanwhile.
        o->Btn_NextClick(o->Btn_Next);
        QTest::mouseClick(o->Btn_Cancel, Qt::LeftButton);
        // Cancel ends the job before the dialog returns, so it is no longer running here.
        EXPECT_FALSE(o->Version_Job->Running());
        return o->result();
    });
    // Shown again: nothing left of the question that was given up.
    Open_Options(r, [](TFSoftOptions* o) {
        EXPECT_TRUE(o->LL_Check_Update->isHidden());
        EXPECT_TRUE(o->Btn_Check_Update->isEnabled());
        // A pause lets any late result of the abandoned job arrive; the label must stay hidden.
        QTest::qWait(50);
        EXPECT_TRUE(o->LL_Check_Update->isHidden());
        return int(QDialog::Rejected);
    });
}

TEST(Options_About, FixedTextsInEveryLanguageAndLinks) {
    Program p;
    p.write("LANGUAGE/Italiano.lng", "STR0 = Inizio\r\n");
    // Italiano is stored as the language, yet the texts checked below stay the same in every
    // language.
    p.write("Dravian.xml",
            "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    Recorder r;
    p.start();
    r.next_modal([](QDialog* d) {
        auto* a = static_cast<TFAbout*>(d);
        EXPECT_EQ(a->size(), QSize(425, 148));
        EXPECT_EQ(a->Label1->text(), "Software Dravian ");
        EXPECT_EQ(a->Label2->text(), "DALI / Modbus TCP Slave - Converter");
        EXPECT_EQ(a->Label9->text(), "CF51730");
        EXPECT_EQ(a->Label10->text(), "1.501");
        EXPECT_EQ(a->Label12->text(), "UM51730");
        EXPECT_FALSE(a->Image_Second_Logo->isVisible());
        // The picture and Label4 each open the home page, hence the two equal URLs; LbButton1
        // closes the dialog.
        QTest::mouseClick(a->Image2, Qt::LeftButton);
        QTest::mouseClick(a->Label4, Qt::LeftButton);
        QTest::mouseClick(a->LbButton1, Qt::LeftButton);
        return a->result();
    });
    Forms::FDravianFirmWare->Btn_Click(Forms::FDravianFirmWare->Btn_Info);
    EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Inizio");
    ASSERT_EQ(r.urls.size(), 2);
    EXPECT_EQ(r.urls[0], r.urls[1]);
    EXPECT_EQ(r.urls[0], Home_Page_Url());

    // From the keyboard: OK first, Tab to the link, Space or Enter opens it, Enter on OK closes.
    r.urls.clear();
    r.next_modal([](QDialog* d) {
        auto* a = static_cast<TFAbout*>(d);
        Activate(a);
        EXPECT_EQ(a->focusWidget(), a->LbButton1);
        // Space and Return each open the link once, and Tab then returns to OK.
        EXPECT_EQ(Press(a, Qt::Key_Tab), a->P_Link);
        Press(a, Qt::Key_Space);
        Press(a, Qt::Key_Return);
        EXPECT_EQ(Press(a, Qt::Key_Tab), a->LbButton1);
        Press(a, Qt::Key_Return);
        return a->result();
    });
    Forms::FDravianFirmWare->Btn_Click(Forms::FDravianFirmWare->Btn_Info);
    EXPECT_EQ(r.urls, (QList<QUrl>{Home_Page_Url(), Home_Page_Url()}));
}
