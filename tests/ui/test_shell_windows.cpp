/*
 * Starts the whole configurator in a temporary folder and checks the main window and the new and
 * open dialogs. It covers what startup creates and reads from Dravian.xml, what closing writes
 * back, the update timer, the widget layout, the step buttons, and the new- and open-configuration
 * dialogs. Settings are seeded as XML through Program's constructor, and start builds the forms. A
 * Recorder captures messages with a number for each, the windows opened, the URLs opened, and the
 * answers to modal dialogs given through next_modal. The tests read shared state such as
 * Project_Name, Project_Dir and Current_Language straight from the UComon globals after each
 * action.
 */
#include "app/Projects.h"
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "common/Comon_State.h"
#include "common/UStyle.h"
#include "options/USoftOptions.h"
#include "test_support/Recorder.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace UComon;

namespace {

// A whole program started in a temporary folder.
struct Program : Temp_Program {
    // Empty settings write no Dravian.xml, so startup uses its defaults.
    explicit Program(const QByteArray& settings = {}) {
        if (!settings.isEmpty())
            write("Dravian.xml", settings);
    }
    void start() { Forms::Create_All(dir()); }
    ~Program() { Forms::Destroy_All(); }
    TFDravianFirmWare* main() const { return Forms::FDravianFirmWare; }
};

// Minimal settings that name the last opened project. The project folder must also exist under
// PROJECTS, or startup forgets the project, as DeletedProjectIsForgotten shows.
QByteArray Settings_With_Project(const char* name) {
    return QByteArray("<Conf_Settings><lastproj><projectname>") + name +
           "</projectname></lastproj></Conf_Settings>";
}

} // namespace

// Starting in an empty folder creates MASTER, PROJECTS and LANGUAGE and uses the default address
// and language. The timer stays off and no project is open. Closing writes an empty project name
// and raises no message.
TEST(Shell_Startup, EmptyFolderThenClose) {
    Program p;
    Recorder r;
    p.start();
    for (const char* d : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(p.path(d)).isDir()) << d;
    EXPECT_TRUE(Project_Dir.isEmpty());
    EXPECT_EQ(Device_IP, "192.168.2.205");
    EXPECT_EQ(Current_Language, "English");
    EXPECT_FALSE(p.main()->Timer_Update->isActive());
    EXPECT_EQ(p.main()->L_Name_Conf->text(), "None Configuration Opened ");
    EXPECT_EQ(p.main()->L_Name_Conf_L2->text(), "Use Step1 to open or create new configuration");
    EXPECT_EQ(SW_Code, "CF51730");
    EXPECT_EQ(p.main()->L_SW_Desc->text(), "DALI / Modbus TCP Slave - Converter");
    EXPECT_EQ(p.main()->windowTitle(), "Dravian - Configurator CF51730 - DALI / Modbus TCP Slave ");

    p.main()->close();
    const QString saved = QString::fromUtf8(p.read("Dravian.xml"));
    EXPECT_TRUE(saved.contains("<projectname/>")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<ipaddress>192.168.2.205</ipaddress>"));
    EXPECT_TRUE(saved.contains("<language>English</language>"));
    // Exactly four elements of the written settings hold the text 0, so any other zero-valued
    // setting would change this count.
    EXPECT_EQ(saved.count(">0</"), 4);
    EXPECT_TRUE(r.messages.isEmpty());
}

// The timer runs only when enable_internet and enable_update are both 1. Its first interval is one
// minute (60000 ms) in every case.
TEST(Shell_Startup, TimerFollowsBothInternetFlags) {
    for (const auto& [internet, update, on] :
         {std::tuple{"1", "1", true}, {"1", "0", false}, {"0", "1", false}}) {
        Program p(QByteArray("<Conf_Settings><lastinternet><enable_internet>") + internet +
                  "</enable_internet><enable_update>" + update +
                  "</enable_update></lastinternet></Conf_Settings>");
        p.start();
        EXPECT_EQ(p.main()->Timer_Update->isActive(), on) << internet << update;
        EXPECT_EQ(p.main()->Timer_Update->interval(), 60000);
    }
}

// One tick keeps the timer running and changes its interval to two hours: 2 × 3600 × 1000 =
// 7200000 ms.
TEST(Shell_Startup, TimerEventChecksThenWaitsTwoHours) {
    Program p("<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
              "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    p.start();
    p.main()->Timer_UpdateTimer();
    EXPECT_TRUE(p.main()->Timer_Update->isActive());
    EXPECT_EQ(p.main()->Timer_Update->interval(), 7200000);
    EXPECT_TRUE(p.main()->LL_Update->isHidden()); // no newer version known
}

// A remembered project whose folder exists is reopened. Project_Dir and ParGen_File are built from
// Projects_Dir and the name. Texts the .lng file lacks, such as the New Project title, stay in
// English.
TEST(Shell_Startup, RememberedProjectAndLanguage) {
    Program p("<Conf_Settings><lastproj><projectname>Test</projectname></lastproj>"
              "<lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    QDir().mkpath(p.path("PROJECTS/Test"));
    p.write("LANGUAGE/Italiano.lng", "STR11 = Configurazione aperta : \r\nSTR15 = Nuova Configurazione\r\n");
    p.start();
    EXPECT_EQ(Current_Language, "Italiano");
    EXPECT_EQ(Project_Dir, Projects_Dir + "/Test");
    EXPECT_EQ(ParGen_File, Projects_Dir + "/Test/ParGen.xml");
    // The file's "Configurazione aperta : " comes back without its trailing space.
    EXPECT_EQ(p.main()->L_Name_Conf->text(), "Configurazione aperta :");
    EXPECT_EQ(p.main()->L_Name_Conf_L2->text(), "Test");
    EXPECT_EQ(p.main()->Btn_New->text(), "Nuova Configurazione");
    EXPECT_EQ(Forms::FNew_Project->windowTitle(), "Create New Configuration"); // not in the file
}

// A remembered project whose folder is gone is dropped at startup, so closing writes an empty
// project name.
TEST(Shell_Startup, DeletedProjectIsForgotten) {
    Program p(Settings_With_Project("Gone"));
    p.start();
    EXPECT_TRUE(Project_Name.isEmpty());
    EXPECT_EQ(p.main()->L_Name_Conf->text(), "None Configuration Opened ");
    p.main()->close();
    EXPECT_TRUE(p.read("Dravian.xml").contains("<projectname/>"));
}

// A folder named Dravian.xml makes the write on close fail. Exactly one message, number 905, names
// the file, and the window closes anyway.
TEST(Shell_Startup, UnwritableSettingsShowOneMessageAndClose) {
    Program p;
    Recorder r;
    p.start();
    // Made after start, so only the save on close meets the folder.
    QDir().mkdir(p.path("Dravian.xml")); // a folder where the file belongs
    p.main()->close();
    EXPECT_EQ(r.lines(), QList<int>{905});
    EXPECT_TRUE(r.messages[0].text.contains("Dravian.xml"));
    EXPECT_FALSE(p.main()->isVisible());
}

// The main window's size and the position of each widget; a failure names the widget by its object
// name.
TEST(Shell_MainWindow, Layout) {
    Program p;
    p.start();
    TFDravianFirmWare* m = p.main();
    EXPECT_EQ(m->size(), QSize(694, 396));
    struct Pos {
        QWidget* w;
        int x, y;
    } pos[] = {{m->L_SW_Code, 16, 8},     {m->L_SW_Desc, 16, 42},        {m->Btn_Info, 516, 8},
               {m->Btn_Opz, 574, 8},      {m->Btn_Close, 632, 8},        {m->LL_Update, 208, 19},
               {m->Shape2, 80, 70},       {m->L_Name_Conf, 87, 75},      {m->L_Name_Conf_L2, 87, 88},
               {m->L_Begin, 16, 84},      {m->Btn_New, 80, 112},         {m->Btn_Open, 258, 112},
               {m->Btn_Prm_Gen, 80, 156}, {m->Btn_DALI_Access, 80, 200}, {m->Btn_CreateBin, 80, 244},
               {m->L_Step_1, 16, 128},    {m->L_Step_2, 16, 172},        {m->L_Step_3, 16, 216},
               {m->L_Step_4, 16, 260},    {m->L_Varnel, 565, 260},       {m->Shape1, 10, 295}};
    for (const Pos& q : pos)
        EXPECT_EQ(q.w->pos(), QPoint(q.x, q.y)) << q.w->objectName().toStdString();
    EXPECT_EQ(m->Shape2->size(), QSize(348, 36));
    EXPECT_EQ(m->Shape1->size(), QSize(674, 1));
    EXPECT_EQ(m->Btn_New->size(), QSize(170, 36));
    EXPECT_EQ(m->Btn_Info->size(), QSize(50, 50));
    EXPECT_EQ(m->Btn_Info->toolTip(), "Information");
    EXPECT_EQ(m->Btn_CreateBin->text(), "Update Device UDP");
    EXPECT_EQ(m->Btn_CreateBin->toolTip(), "Update the actual Firmware and/or Configuration in the device");
}

// Without a project, each of the three editor steps shows error 18, "Error! Project not Valid",
// and opens nothing.
TEST(Shell_MainWindow, EditorStepsRefuseWithoutProject) {
    Program p;
    Recorder r;
    p.start();
    // Casting to QWidget* gives the initializer list a single element type.
    for (QWidget* b :
         {static_cast<QWidget*>(p.main()->Btn_Prm_Gen), static_cast<QWidget*>(p.main()->Btn_DALI_Access),
          static_cast<QWidget*>(p.main()->Btn_CreateBin)})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(r.lines(), (QList<int>{18, 18, 18}));
    EXPECT_EQ(r.messages[0].kind, Msg_Kind::Error);
    EXPECT_EQ(r.messages[0].text, "Error! Project not Valid");
    EXPECT_TRUE(r.opened.isEmpty());

    // The steps that need no project still open their windows.
    p.main()->Btn_Click(p.main()->Btn_Info);
    p.main()->Btn_Click(p.main()->Btn_Opz);
    p.main()->Btn_Click(p.main()->Btn_New);
    p.main()->Btn_Click(p.main()->Btn_Open);
    EXPECT_EQ(r.opened, (QList<QString>{"FAbout", "FSoftOptions", "FNew_Project", "FOpenConf"}));
}

// With a valid project, the parameter and DALI access steps open their forms without any message.
TEST(Shell_MainWindow, EditorStepsOpenWithProject) {
    Program p(Settings_With_Project("Test"));
    QDir().mkpath(p.path("PROJECTS/Test"));
    Recorder r;
    p.start();
    p.main()->Btn_Click(p.main()->Btn_Prm_Gen);
    p.main()->Btn_Click(p.main()->Btn_DALI_Access);
    EXPECT_EQ(r.opened, (QList<QString>{"FParGen", "FDALI_Access"}));
    EXPECT_TRUE(r.messages.isEmpty());
}

// Accepting the options saves the settings and starts the timer. Cancel writes nothing, and the
// timer stays on even though the callback cleared Enable_Update.
TEST(Shell_MainWindow, OptionsOkSavesAndRearmsTimer) {
    Program p;
    Recorder r;
    p.start();
    r.next_modal([](QDialog*) {
        Enable_Internet = Enable_Update = true;
        return int(QDialog::Accepted);
    });
    p.main()->Btn_Click(p.main()->Btn_Opz);
    EXPECT_TRUE(p.main()->Timer_Update->isActive());
    EXPECT_TRUE(p.read("Dravian.xml").contains("<enable_update>1</enable_update>"));

    // Removing the file makes the Cancel check meaningful, since any save would create it again.
    QFile::remove(p.path("Dravian.xml"));
    r.next_modal([](QDialog*) {
        Enable_Update = false;
        return int(QDialog::Rejected);
    });
    p.main()->Btn_Click(p.main()->Btn_Opz);
    EXPECT_FALSE(QFileInfo::exists(p.path("Dravian.xml"))); // Cancel writes nothing
    EXPECT_TRUE(p.main()->Timer_Update->isActive());
}

TEST(Shell_MainWindow, LinksOpenTheMakersPages) {
    Program p;
    Recorder r;
    p.start();
    QTest::mouseClick(p.main()->L_Varnel, Qt::LeftButton);
    ASSERT_EQ(r.urls.size(), 1);
    EXPECT_EQ(r.urls[0].toString(), "http://www.dravian.example/HOME/default.asp?frompg=CF51730");
    p.main()->LL_UpdateLinkClick("https://www.dravian.example/Home/download/download.asp#GW51730");
    EXPECT_EQ(r.urls[1].fragment(), "GW51730");
}

// After a new language is loaded, Change_Language updates the main window's texts and the titles
// of the new, open and options forms.
TEST(Shell_MainWindow, LanguageChangeReachesEveryWindow) {
    Program p(Settings_With_Project("Test"));
    QDir().mkpath(p.path("PROJECTS/Test"));
    p.write("LANGUAGE/Deutsch.lng",
            "STR0 = Anfang\nSTR11 = Offene Konfiguration : \nSTR100 = Neue Konfiguration\n"
            "STR200 = Konfiguration öffnen\nSTR300 = Optionen\n");
    p.start();
    // The test sets the language, loads it and then applies it, in that order.
    Current_Language = "Deutsch";
    Load_Language();
    p.main()->Change_Language();
    EXPECT_EQ(p.main()->L_Begin->text(), "Anfang");
    EXPECT_EQ(p.main()->L_Name_Conf->text(), "Offene Konfiguration :");
    // With a project open, the second line keeps the project's name instead of a language text.
    EXPECT_EQ(p.main()->L_Name_Conf_L2->text(), "Test"); // the state-dependent choice stays
    EXPECT_EQ(Forms::FNew_Project->windowTitle(), "Neue Konfiguration");
    EXPECT_EQ(Forms::FOpenConf->windowTitle(), QString::fromUtf8("Konfiguration öffnen"));
    EXPECT_EQ(Forms::FSoftOptions->windowTitle(), "Optionen");
}

// Four names are refused, each with its own message: the empty name (107), a name that differs
// from an existing folder only in letter case (106), and "a/b" and ".." (105). Each time the
// dialog stays open with the typed text, and no project becomes active.
TEST(Shell_NewProject, RefusalsKeepTheDialogOpen) {
    Program p;
    QDir().mkpath(p.path("PROJECTS/Existing"));
    Recorder r;
    p.start();
    for (const char* name : {"", "existing", "a/b", ".."}) {
        r.next_modal([name](QDialog* d) {
            auto* np = static_cast<TFNew_Project*>(d);
            // The edit is empty on every showing, even though the previous showing left text in
            // it.
            EXPECT_TRUE(np->E_New_Proj->text().isEmpty()); // emptied each time it is shown
            np->E_New_Proj->setText(name);
            // The Return key triggers OK.
            QTest::keyClick(np->E_New_Proj, Qt::Key_Return); // Enter works like OK
            EXPECT_TRUE(np->isVisible());
            EXPECT_EQ(np->E_New_Proj->text(), name);
            return np->result();
        });
        p.main()->Btn_Click(p.main()->Btn_New);
    }
    EXPECT_EQ(r.lines(), (QList<int>{107, 106, 105, 105}));
    EXPECT_TRUE(Project_Name.isEmpty());
    EXPECT_EQ(p.main()->L_Name_Conf->text(), "None Configuration Opened ");
}

// OK creates PROJECTS/<name>/bin and makes the new project active, with file paths built from it.
// Cancel creates nothing, and the active project comes back after a restart.
TEST(Shell_NewProject, CreatesAndActivates) {
    Program p;
    Recorder r;
    p.start();
    r.next_modal([](QDialog* d) {
        auto* np = static_cast<TFNew_Project*>(d);
        np->E_New_Proj->setText("Test");
        QTest::mouseClick(np->Btn_OK, Qt::LeftButton);
        return np->result();
    });
    p.main()->Btn_Click(p.main()->Btn_New);
    EXPECT_TRUE(QFileInfo(p.path("PROJECTS/Test/bin")).isDir());
    EXPECT_EQ(Project_Name, "Test");
    EXPECT_EQ(DALI2_Access_File, Projects_Dir + "/Test/DALI2_Access.xml");
    EXPECT_EQ(p.main()->L_Name_Conf->text(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(p.main()->L_Name_Conf_L2->text(), "Test");

    // Cancel changes nothing.
    r.next_modal([](QDialog* d) {
        static_cast<TFNew_Project*>(d)->E_New_Proj->setText("Other");
        QTest::mouseClick(static_cast<TFNew_Project*>(d)->Btn_Cancel, Qt::LeftButton);
        return d->result();
    });
    p.main()->Btn_Click(p.main()->Btn_New);
    EXPECT_EQ(Project_Name, "Test");
    EXPECT_FALSE(QFileInfo::exists(p.path("PROJECTS/Other")));

    // Reopened after a restart.
    p.main()->close();
    // close saved the settings, and Create_All rebuilds the forms from them.
    Forms::Create_All(p.dir());
    EXPECT_EQ(Project_Name, "Test");
    EXPECT_EQ(Forms::FDravianFirmWare->L_Name_Conf_L2->text(), "Test");
}

// Folders are listed without regard to letter case (alpha, TEST, zeta), and the active project is
// preselected. OK activates the chosen folder and updates Project_Dir and ParGen_File; Cancel
// keeps the previous project.
TEST(Shell_OpenProject, SelectionFollowsTheActiveProject) {
    Program p(Settings_With_Project("Test"));
    for (const char* d : {"alpha", "Test", "zeta"})
        QDir().mkpath(p.path(QString("PROJECTS/") + d));
    Recorder r;
    p.start();
    // The active project is selected, whatever the letter case of its folder.
    QDir().rename(p.path("PROJECTS/Test"), p.path("PROJECTS/TEST"));
    // The folder was renamed after start, so "Test" selects "TEST": the match ignores letter case.
    r.next_modal([](QDialog* d) {
        auto* oc = static_cast<TFOpenConf*>(d);
        EXPECT_EQ(oc->SL, (QStringList{"alpha", "TEST", "zeta"}));
        EXPECT_EQ(oc->ListBox1->currentRow(), 1);
        EXPECT_EQ(oc->Name_Conf, "TEST");
        oc->ListBox1->setCurrentRow(2); // the user picks zeta
        QTest::mouseClick(oc->Btn_OK, Qt::LeftButton);
        return oc->result();
    });
    p.main()->Btn_Click(p.main()->Btn_Open);
    EXPECT_EQ(Project_Name, "zeta");
    EXPECT_EQ(Project_Dir, Projects_Dir + "/zeta");
    EXPECT_EQ(ParGen_File, Projects_Dir + "/zeta/ParGen.xml");
    EXPECT_EQ(p.main()->L_Name_Conf_L2->text(), "zeta");

    // A row is selected but the dialog is rejected, so the project must not change.
    r.next_modal([](QDialog* d) {
        static_cast<TFOpenConf*>(d)->ListBox1->setCurrentRow(0);
        return int(QDialog::Rejected);
    });
    p.main()->Btn_Click(p.main()->Btn_Open);
    EXPECT_EQ(Project_Name, "zeta");
}

// With an empty PROJECTS, OK leaves Name_Conf empty and no project active. Once folders exist and
// no project is active, the first one listed is preselected.
TEST(Shell_OpenProject, NoActiveProjectAndEmptyList) {
    Program p;
    Recorder r;
    p.start();
    // PROJECTS empty: OK leaves no project.
    r.next_modal([](QDialog* d) {
        auto* oc = static_cast<TFOpenConf*>(d);
        EXPECT_EQ(oc->ListBox1->count(), 0);
        EXPECT_TRUE(oc->Name_Conf.isEmpty());
        return int(QDialog::Accepted);
    });
    p.main()->Btn_Click(p.main()->Btn_Open);
    EXPECT_TRUE(Project_Dir.isEmpty());
    EXPECT_EQ(p.main()->L_Name_Conf_L2->text(), "Use Step1 to open or create new configuration");

    // Without an active project the first folder is selected; OK makes it active.
    QDir().mkpath(p.path("PROJECTS/beta"));
    QDir().mkpath(p.path("PROJECTS/Alpha"));
    // Alpha was made after beta but is listed first, and that first entry is the default choice.
    r.next_modal([](QDialog* d) {
        EXPECT_EQ(static_cast<TFOpenConf*>(d)->Name_Conf, "Alpha");
        return int(QDialog::Accepted);
    });
    p.main()->Btn_Click(p.main()->Btn_Open);
    EXPECT_EQ(Project_Name, "Alpha");
}

// A folder name with a control character (BEL) is listed, but OK refuses it with message
// Line_Name_Not_Storable and the dialog stays open. Choosing Good afterwards works.
TEST(Shell_OpenProject, AFolderWhoseNameCannotBeStoredIsListedButRefused) {
    Program p;
    const QString bad = QStringLiteral("bell\x07name");
    QDir().mkpath(Join_Path(p.path("PROJECTS"), bad));
    QDir().mkpath(p.path("PROJECTS/Good"));
    Recorder r;
    p.start();
    r.next_modal([&](QDialog* d) {
        auto* oc = static_cast<TFOpenConf*>(d);
        EXPECT_EQ(oc->SL, (QStringList{bad, "Good"}));
        oc->ListBox1->setCurrentRow(0);
        QTest::mouseClick(oc->Btn_OK, Qt::LeftButton);
        EXPECT_TRUE(oc->isVisible()); // refused, the dialog stays open
        oc->ListBox1->setCurrentRow(1);
        QTest::mouseClick(oc->Btn_OK, Qt::LeftButton);
        return oc->result();
    });
    p.main()->Btn_Click(p.main()->Btn_Open);
    EXPECT_EQ(r.lines(), QList<int>{Line_Name_Not_Storable});
    EXPECT_EQ(Project_Name, "Good");
}
