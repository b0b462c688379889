/*
 * Starts the whole program in a temporary folder and drives it through its main window. The tests
 * cover starting with or without a settings file, saving on close, the update timer and the
 * automatic version check against local HTTP stubs, the layout, links and language changes, and
 * the New and Open configuration dialogs. Each test builds a Program and writes any settings
 * before start, so that Create_All reads them, then acts through clicks, keys or direct handler
 * calls. A Recorder keeps the windows opened, the messages and the URLs, and next_modal supplies
 * the code that runs inside the next modal dialog and returns its result.
 */
#include "app/Projects.h"
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "common/Comon_State.h"
#include "common/UStyle.h"
#include "options/USoftOptions.h"
#include "options/Version_Check.h"
#include "test_support/Http_Stub.h"
#include "test_support/Recorder.h"
#include "test_support/Temp_Program.h"
#include "test_support/Test_Platform.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace UComon;
using namespace Forms;
using namespace Options;
using namespace Texts;

namespace {

// A whole program started in a temporary folder.
struct Program : Temp_Program {
    // An empty argument writes no file, so the program starts from its defaults.
    explicit Program(const QByteArray& settings = {}) {
        if (!settings.isEmpty())
            write("Dravian.xml", settings);
    }
    // Create_All reads the settings file, so anything meant to be remembered must be written
    // before this call.
    void start() { Forms::Create_All(dir()); }
    ~Program() { Forms::Destroy_All(); }
    TFDravianFirmWare* main() const { return Forms::FDravianFirmWare; }
};

// The name is inserted without escaping, so a caller may pass XML entities, as the plain-text test
// does.
QByteArray Settings_With_Project(const char* name) {
    return QByteArray("<Conf_Settings><lastproj><projectname>") + name +
           "</projectname></lastproj></Conf_Settings>";
}

// Settings with the automatic version check on, asking `host`.
QByteArray Settings_Checking(const QString& host) {
    // Both flags are 1 and the host is inserted unescaped, so start arms the timer and the check
    // asks that host.
    return "<Conf_Settings><lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
           "<update_host>" +
           host.toUtf8() + "</update_host></lastinternet></Conf_Settings>";
}

// Host and port text for a stub listening on this machine.
QString Local(int port) { return QString("127.0.0.1:%1").arg(port); }

} // namespace

TEST(Shell_Startup, EmptyFolderThenClose) {
    Program p;
    Recorder r;
    p.start();
    // An empty folder gets the three standard folders, no project, the default address and
    // English. The timer stays off because both internet flags are off by default.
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

    // Closing saves the settings. The empty project is written as an empty element, and exactly
    // four elements hold 0, as many as there are flags.
    p.main()->close();
    const QString saved = QString::fromUtf8(p.read("Dravian.xml"));
    EXPECT_TRUE(saved.contains("<projectname/>")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<ipaddress>192.168.2.205</ipaddress>"));
    EXPECT_TRUE(saved.contains("<language>English</language>"));
    EXPECT_EQ(saved.count(">0</"), 4);
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST(Shell_Startup, TimerFollowsBothInternetFlags) {
    // The timer runs only when both flags are 1. Its interval is 60000 ms, one minute, whether it
    // runs or not.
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

TEST(Shell_Startup, TimerEventChecksThenWaitsTwoHours) {
    Program p("<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
              "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    p.start();
    // Calling the handler directly starts a check at once. The timer is stopped while the check
    // runs and restarted when it ends.
    p.main()->Timer_UpdateTimer();
    EXPECT_FALSE(p.main()->Timer_Update->isActive()); // waits for the question
    EXPECT_TRUE(p.main()->LL_Update->isHidden());     // no update server set: nothing asked
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p.main()->Version_Job->Running(); }));
    EXPECT_TRUE(p.main()->Timer_Update->isActive());
    // 7200000 ms is two hours, the wait before the next check.
    EXPECT_EQ(p.main()->Timer_Update->interval(), 7200000);
    EXPECT_TRUE(p.main()->LL_Update->isHidden()); // no newer version known
}

TEST(Shell_Version_Check, AutomaticCheckShowsOnlyANewerVersion) {
    // Two stubs answer with version texts differing in the last digit, one counted as newer than
    // the program's own and one not; the third answers 404.
    Http_Stub newer(Http_Stub::Ok("VER. 1.502"));
    Http_Stub same(Http_Stub::Ok("VER. 1.501"));
    Http_Stub missing("HTTP/1.0 404 Not Found\r\n\r\n");
    int closed;
    {
        // This stub is destroyed at the end of the block, so its port becomes one where nothing
        // listens.
        Http_Stub gone(Http_Stub::Ok(""));
        closed = gone.port();
    }
    struct Case {
        QString host;
        bool link;
    } cases[] = {{Local(newer.port()), true},
                 {Local(same.port()), false},
                 {Local(missing.port()), false},
                 {Local(closed), false},
                 {"not a host", false}};
    for (const Case& c : cases) {
        Program p(Settings_Checking(c.host));
        Recorder r;
        p.start();
        p.main()->Timer_UpdateTimer();
        // Up to 20 seconds, since the closed port and the unknown host must fail before the job
        // counts as finished.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p.main()->Version_Job->Running(); }, 20000));
        // Only the newer answer shows the link, and its text points to the download page on the
        // same host that was asked.
        EXPECT_EQ(!p.main()->LL_Update->isHidden(), c.link) << c.host.toStdString();
        if (c.link) {
            EXPECT_TRUE(p.main()->LL_Update->text().contains(T(19)));
            EXPECT_TRUE(p.main()->LL_Update->text().contains("http://" + c.host +
                                                             "/Home/download/download.asp#GW51730"));
        }
        EXPECT_TRUE(r.messages.isEmpty()); // the automatic check never speaks up
        // The interval is two hours in every outcome, failures included, so a failing server is
        // not asked again after one minute.
        EXPECT_EQ(p.main()->Timer_Update->interval(), 7200000);
    }
}

TEST(Shell_Version_Check, ClosingDuringACheckClosesAndClicksAreNotReplayed) {
    // This stub receives requests but never answers, which keeps the check running.
    Http_Stub silent(QByteArray(), Http_Stub::Silent);
    Program p(Settings_Checking(Local(silent.port())));
    Recorder r;
    p.start();
    p.main()->show();
    p.main()->Timer_UpdateTimer();
    // Waiting for the request makes sure the check is really in progress before the window is
    // tested.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.requests().isEmpty(); }, 5000));
    // The window says that a question runs, and answers clicks at once meanwhile.
    EXPECT_TRUE(p.main()->Version_Job->Running());
    EXPECT_FALSE(p.main()->LL_Update->isHidden());
    EXPECT_EQ(p.main()->LL_Update->text(), T(50).toHtmlEscaped());
    // The Open dialog still opens at once while the check runs.
    QTest::mouseClick(p.main()->Btn_Open, Qt::LeftButton);
    EXPECT_EQ(r.opened, QList<QString>{"FOpenConf"});

    // Closing during the check hides the window, stops the job and saves the settings, the host
    // included.
    QTest::mouseClick(p.main()->Btn_Close, Qt::LeftButton);
    EXPECT_FALSE(p.main()->isVisible());
    EXPECT_FALSE(p.main()->Version_Job->Running());
    const QByteArray saved = p.read("Dravian.xml");
    EXPECT_TRUE(saved.contains("<update_host>" + Local(silent.port()).toUtf8() + "</update_host>"))
        << saved.constData();
    // The short wait lets queued events run, so a click held back during the check would show up
    // here.
    QTest::qWait(50);
    EXPECT_EQ(r.opened, QList<QString>{"FOpenConf"}); // nothing happens afterwards
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST(Shell_Startup, RememberedProjectAndLanguage) {
    Program p("<Conf_Settings><lastproj><projectname>Test</projectname></lastproj>"
              "<lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    QDir().mkpath(p.path("PROJECTS/Test"));
    // The lines end in CR LF and the STR11 value ends in a blank. The label shows it without the
    // blank, and an entry missing from the file keeps its English text.
    p.write("LANGUAGE/Italiano.lng", "STR11 = Configurazione aperta : \r\nSTR15 = Nuova Configurazione\r\n");
    p.start();
    EXPECT_EQ(Current_Language, "Italiano");
    EXPECT_EQ(Project_Dir, Projects_Dir + "/Test");
    EXPECT_EQ(ParGen_File, Projects_Dir + "/Test/ParGen.xml");
    EXPECT_EQ(p.main()->L_Name_Conf->text(), "Configurazione aperta :");
    EXPECT_EQ(p.main()->L_Name_Conf_L2->text(), "Test");
    EXPECT_EQ(p.main()->Btn_New->text(), "Nuova Configurazione");
    EXPECT_EQ(Forms::FNew_Project->windowTitle(), "Create New Configuration"); // not in the file
}

TEST(Shell_Startup, DeletedProjectIsForgotten) {
    Program p(Settings_With_Project("Gone"));
    // A remembered project whose folder is missing is dropped at start, and close then saves the
    // empty name.
    p.start();
    EXPECT_TRUE(Project_Name.isEmpty());
    EXPECT_EQ(p.main()->L_Name_Conf->text(), "None Configuration Opened ");
    p.main()->close();
    EXPECT_TRUE(p.read("Dravian.xml").contains("<projectname/>"));
}

TEST(Shell_Startup, UnwritableSettingsShowOneMessageAndClose) {
    Program p;
    Recorder r;
    p.start();
    QDir().mkdir(p.path("Dravian.xml")); // a folder where the file belongs
    // Closing with a folder in the file's place gives one message, 905, naming the file, and the
    // window still closes.
    p.main()->close();
    EXPECT_EQ(r.lines(), QList<int>{905});
    EXPECT_TRUE(r.messages[0].text.contains("Dravian.xml"));
    EXPECT_FALSE(p.main()->isVisible());
}

TEST(Shell_Main_Window, Layout) {
    Program p;
    p.start();
    TFDravianFirmWare* m = p.main();
    // Fixed size and positions of the main window's widgets; each failure names its widget by
    // objectName.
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

TEST(Shell_Main_Window, EditorStepsRefuseWithoutProject) {
    Program p;
    Recorder r;
    p.start();
    // The three editor steps need a project: each click gives error message 18, and no window
    // opens.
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

TEST(Shell_Main_Window, EditorStepsOpenWithProject) {
    Program p(Settings_With_Project("Test"));
    QDir().mkpath(p.path("PROJECTS/Test"));
    Recorder r;
    p.start();
    // With the remembered project's folder present, both editors open without any message.
    p.main()->Btn_Click(p.main()->Btn_Prm_Gen);
    p.main()->Btn_Click(p.main()->Btn_DALI_Access);
    EXPECT_EQ(r.opened, (QList<QString>{"FParGen", "FDALI_Access"}));
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST(Shell_Main_Window, OptionsOkSavesAndRearmsTimer) {
    Program p;
    Recorder r;
    p.start();
    // The code run inside the options dialog sets both flags as the dialog would. On OK the main
    // window saves the settings and starts the timer.
    r.next_modal([](QDialog*) {
        Enable_Internet = Enable_Update = true;
        return int(QDialog::Accepted);
    });
    p.main()->Btn_Click(p.main()->Btn_Opz);
    EXPECT_TRUE(p.main()->Timer_Update->isActive());
    EXPECT_TRUE(p.read("Dravian.xml").contains("<enable_update>1</enable_update>"));

    // The file is removed so that any write on Cancel would be seen.
    QFile::remove(p.path("Dravian.xml"));
    r.next_modal([](QDialog*) {
        Enable_Update = false;
        return int(QDialog::Rejected);
    });
    p.main()->Btn_Click(p.main()->Btn_Opz);
    EXPECT_FALSE(QFileInfo::exists(p.path("Dravian.xml"))); // Cancel writes nothing
    // Cancel leaves the timer as it was, even though the dialog code turned Enable_Update off.
    EXPECT_TRUE(p.main()->Timer_Update->isActive());
}

TEST(Shell_Main_Window, LinksOpenTheMakersPages) {
    Program p;
    Recorder r;
    p.start();
    // The label opens the home page with the program's code in its query.
    QTest::mouseClick(p.main()->L_Varnel, Qt::LeftButton);
    ASSERT_EQ(r.urls.size(), 1);
    EXPECT_EQ(r.urls[0].toString(), "http://www.dravian.example/HOME/default.asp?frompg=CF51730");
    // The new-version link opens the address it is given unchanged, fragment included.
    p.main()->LL_UpdateLinkClick("https://www.dravian.example/Home/download/download.asp#GW51730");
    EXPECT_EQ(r.urls[1].fragment(), "GW51730");
    EXPECT_TRUE(r.messages.isEmpty());

    // No browser to open it: the program says so and names the address.
    r.url_opens = false;
    QTest::mouseClick(p.main()->L_Varnel, Qt::LeftButton);
    // Message 51 is an error and carries the address, so it can still be typed by hand.
    ASSERT_EQ(r.lines(), QList<int>{51});
    EXPECT_EQ(r.messages[0].kind, Msg_Kind::Error);
    EXPECT_TRUE(r.messages[0].text.contains("http://www.dravian.example/HOME/default.asp?frompg=CF51730"));
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The browser is found by xdg-open; what it reports reaches the technician.
TEST(Shell_Main_Window, ALinkThatNoBrowserTakesSaysSo) {
    // Saved so PATH can be put back after each case.
    const QByteArray path = qgetenv("PATH");
    struct Case {
        const char* script; // none: no xdg-open at all
        bool said;
    } cases[] = {
        {"#!/bin/sh\necho \"$1\" > \"${0%/*}/opened\"\n", false},
        {"#!/bin/sh\nexit 3\n", true}, // xdg-open: no method available
        {nullptr, true},
    };
    for (const Case& c : cases) {
        Program p;
        Recorder r;
        p.start();
        Set_Url_Handler({}); // the real way out
        if (c.script) {
            // Readable and executable by its owner only, which is enough for the program to run
            // it.
            p.write("bin/xdg-open", c.script);
            QFile::setPermissions(p.path("bin/xdg-open"), QFile::ReadOwner | QFile::ExeOwner);
        }
        // PATH holds only the temporary bin folder, so the only xdg-open that can be found is this
        // case's script, or none at all. PATH is restored right after the click, so the program
        // must find the script during that call.
        qputenv("PATH", p.path("bin").toUtf8());
        p.main()->L_VarnelClick();
        qputenv("PATH", path);
        if (c.said) {
            // Up to 10 seconds for the failure to come back from the started process.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !r.messages.isEmpty(); }, 10000)) << c.script;
            ASSERT_EQ(r.lines(), QList<int>{51});
            EXPECT_TRUE(r.messages[0].text.contains(Home_Page_Url().toString()));
        } else {
            // The first script writes its argument into a file named opened next to itself. The
            // short wait lets that write finish before the file is read.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(p.path("bin/opened")); }, 10000));
            QTest::qWait(100);
            EXPECT_EQ(p.read("bin/opened"), Home_Page_Url().toString().toUtf8() + "\n");
            EXPECT_TRUE(r.messages.isEmpty());
        }
    }
}
#endif

TEST(Shell_Main_Window, NewVersionLinkNeverCoversAButtonInAnyShippedLanguage) {
    // Every language file shipped with the program is tried; there must be at least five.
    const QDir shipped(DRAVIAN_LANGUAGE_DIR);
    const QStringList files = shipped.entryList({"*.lng"}, QDir::Files);
    ASSERT_GE(files.size(), 5);
    for (const QString& file : files) {
        Program p("<Conf_Settings><lastlang><language>" + file.chopped(4).toUtf8() +
                  "</language></lastlang></Conf_Settings>");
        QFile::copy(shipped.filePath(file), p.path("LANGUAGE/" + file));
        p.start();
        TFDravianFirmWare* m = p.main();
        m->show();
        // Newer, then not newer, then newer again: the link must hide and show again, and it ends
        // up shown for the geometry checks.
        for (const auto result : {Version_Result::Newer, Version_Result::Not_Newer, Version_Result::Newer}) {
            m->Version_Checked(result);
            EXPECT_EQ(!m->LL_Update->isHidden(), result == Version_Result::Newer);
        }
        // The geometry is taken while the link is shown, after the final Newer.
        const QRect link = m->LL_Update->geometry();
        EXPECT_TRUE(m->LL_Update->text().contains(T(19).toHtmlEscaped())) << file.toStdString();
        // The whole text is shown, and a click on a header button reaches the button.
        EXPECT_LE(m->LL_Update->heightForWidth(link.width()), link.height()) << file.toStdString();
        for (QWidget* w : {static_cast<QWidget*>(m->Btn_Info), static_cast<QWidget*>(m->Btn_Opz),
                           static_cast<QWidget*>(m->Btn_Close), static_cast<QWidget*>(m->L_SW_Code),
                           static_cast<QWidget*>(m->L_SW_Desc), static_cast<QWidget*>(m->Shape2)}) {
            EXPECT_FALSE(link.intersects(w->geometry()))
                << file.toStdString() << " covers " << w->objectName().toStdString();
            // childAt at each widget's centre must return that widget, so neither the link nor
            // anything else lies on top of it there.
            EXPECT_EQ(m->childAt(w->geometry().center()), w) << file.toStdString();
        }
    }
}

TEST(Shell_Main_Window, NamesAreShownAsTyped) {
    DRAVIAN_SKIP_ON_WINDOWS("its folder names cannot hold < and >");
    // A folder made outside the program, on a system that allows such names.
    Program p(Settings_With_Project("&lt;b&gt;x &amp;amp;"));
    QDir().mkpath(p.path("PROJECTS/<b>x &amp;"));
    p.start();
    QLabel* name = p.main()->L_Name_Conf_L2;
    EXPECT_EQ(Project_Name, "<b>x &amp;");
    // The label shows the name character for character instead of interpreting it as rich text.
    EXPECT_EQ(name->text(), "<b>x &amp;");
    // Drawn as plain text, every character takes its room.
    EXPECT_GE(name->sizeHint().width(), name->fontMetrics().horizontalAdvance("<b>x &amp;"));
}

TEST(Shell_Main_Window, CentredTheFirstTimeThenWhereItWasLeft) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Program p;
    p.start();
    const QSize size = p.main()->size();
    // The first start centres the window in the screen's available area. For example, a 1920 by
    // 1040 area at 0,0 and a 694 by 396 window give (613, 322).
    EXPECT_EQ(p.main()->pos(), QPoint(screen.x() + (screen.width() - size.width()) / 2,
                                      screen.y() + (screen.height() - size.height()) / 2));
    // Closing after a move saves a lastwindow group, and the next Create_All restores that place.
    p.main()->move(screen.topLeft() + QPoint(21, 34));
    p.main()->close();
    EXPECT_TRUE(p.read("Dravian.xml").contains("<lastwindow>"));

    Forms::Create_All(p.dir());
    EXPECT_EQ(p.main()->pos(), screen.topLeft() + QPoint(21, 34));

    // A place no screen shows any more (a screen unplugged): centred again.
    for (const char* place : {"<left>-5000</left><top>40</top>", "<left>40</left><top>90000</top>",
                              "<left>x</left><top>40</top>"}) {
        p.write("Dravian.xml",
                QByteArray("<Conf_Settings><lastwindow>") + place + "</lastwindow></Conf_Settings>");
        Forms::Create_All(p.dir());
        EXPECT_EQ(p.main()->pos(), QPoint(screen.x() + (screen.width() - size.width()) / 2,
                                          screen.y() + (screen.height() - size.height()) / 2))
            << place;
    }
}

TEST(Shell_Main_Window, LanguageChangeReachesEveryWindow) {
    Program p(Settings_With_Project("Test"));
    QDir().mkpath(p.path("PROJECTS/Test"));
    p.write("LANGUAGE/Deutsch.lng",
            "STR0 = Anfang\nSTR11 = Offene Konfiguration : \nSTR100 = Neue Konfiguration\n"
            "STR200 = Konfiguration öffnen\nSTR300 = Optionen\n");
    p.start();
    // Load_Language reads the file named by Current_Language, and Change_Language then relabels
    // the main window and the other forms.
    Current_Language = "Deutsch";
    Load_Language();
    p.main()->Change_Language();
    EXPECT_EQ(p.main()->L_Begin->text(), "Anfang");
    // The blank at the end of the STR11 value is dropped.
    EXPECT_EQ(p.main()->L_Name_Conf->text(), "Offene Konfiguration :");
    EXPECT_EQ(p.main()->L_Name_Conf_L2->text(), "Test"); // the state-dependent choice stays
    // Forms not shown yet still take the new titles.
    EXPECT_EQ(Forms::FNew_Project->windowTitle(), "Neue Konfiguration");
    EXPECT_EQ(Forms::FOpenConf->windowTitle(), QString::fromUtf8("Konfiguration öffnen"));
    EXPECT_EQ(Forms::FSoftOptions->windowTitle(), "Optionen");
}

TEST(Shell_New_Project, NamesThatCannotComeBackOrGoToWindowsAreRefused) {
    Program p;
    // Folders with letters from several scripts are made first, so names that differ only in case
    // can be checked against them.
    for (const char* d : {"Existing", "ärger", "проект", "Café", "Σίσυφος"})
        QDir().mkpath(p.path(QString("PROJECTS/") + QString::fromUtf8(d)));
    Recorder r;
    p.start();
    struct Case {
        QString name;
        int line; // 0: accepted
    } cases[] = {
        {"", 107},
        // Blanks: none only, or around the name.
        {"   ", 105},
        {" Test", 105},
        {"Test ", 105},
        {"\tTest", 105},
        {QString::fromUtf8("Test\u00A0"), 105},
        // The same folder on a machine that does not tell letter case apart.
        {"existing", 106},
        {QString::fromUtf8("ÄRGER"), 106},
        {QString::fromUtf8("ПРОЕКТ"), 106},
        {QString::fromUtf8("ΣΊΣΥΦΟΣ"), 106},
        {QString::fromUtf8("Cafe\u0301"), 106}, // é typed as e and an accent
        {QString::fromUtf8("CAFÉ"), 106},
        // Names that Windows cannot hold.
        {"a<b", 105},
        {"a>b", 105},
        {"a:b", 105},
        {"a\"b", 105},
        {"a|b", 105},
        {"a?b", 105},
        {"a*b", 105},
        {"a/b", 105},
        {"a\\b", 105},
        {"a\x01"
         "b",
         105},
        {"a\nb", 105},
        {"name.", 105},
        {".", 105},
        {"..", 105},
        {"CON", 105},
        {"con", 105},
        {"Nul.txt", 105},
        {"AUX.tar.gz", 105},
        {"COM1", 105},
        {"lpt9", 105},
        {QString::fromUtf8("COM\u00B9"), 105},
        {"CONIN$", 105},
        {"prn .x", 105},
        // Names that look alike but are fine everywhere.
        {"CONSOLE", 0},
        {"COM10", 0},
        {"LPT", 0},
        {"a.b", 0},
        {".config", 105}, // hidden on Linux: it would never show in the Open list
        {QString::fromUtf8("Büro ärger 2"), 0},
    };
    // Messages are cleared each round, so the recorded lines hold only this name's refusal. A
    // refused name must leave the dialog open with the text as typed; an accepted one must become
    // active and get its bin folder.
    for (const Case& c : cases) {
        r.messages.clear();
        r.next_modal([&c](QDialog* d) {
            auto* np = static_cast<TFNew_Project*>(d);
            EXPECT_TRUE(np->E_New_Proj->text().isEmpty()); // emptied each time it is shown
            np->E_New_Proj->setText(c.name);
            QTest::keyClick(np->E_New_Proj, Qt::Key_Return); // Enter works like OK
            if (c.line != 0) {
                EXPECT_TRUE(np->isVisible());
                EXPECT_EQ(np->E_New_Proj->text(), c.name);
            }
            return np->result();
        });
        const QString before = Project_Name;
        p.main()->Btn_Click(p.main()->Btn_New);
        if (c.line == 0) {
            EXPECT_TRUE(r.messages.isEmpty()) << c.name.toStdString();
            EXPECT_EQ(Project_Name, c.name);
            EXPECT_TRUE(QFileInfo(p.path("PROJECTS/" + c.name + "/bin")).isDir()) << c.name.toStdString();
        } else {
            EXPECT_EQ(r.lines(), QList<int>{c.line}) << c.name.toStdString();
            // A refusal keeps the previous active project, which may be a name accepted earlier in
            // the loop.
            EXPECT_EQ(Project_Name, before);
        }
    }
    // Every refused name left PROJECTS as it was: the five folders and the five accepted.
    EXPECT_EQ(QDir(p.path("PROJECTS")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              10);
}

TEST(Shell_New_Project, EnterOnAFocusedButtonPressesIt) {
    Program p;
    Recorder r;
    p.start();
    r.next_modal([](QDialog* d) {
        auto* np = static_cast<TFNew_Project*>(d);
        np->E_New_Proj->setText("Kept out");
        np->Btn_Cancel->setFocus();
        // Return on a focused Cancel presses Cancel, not the dialog's default OK, so the name is
        // not created.
        QTest::keyClick(np->Btn_Cancel, Qt::Key_Return);
        EXPECT_FALSE(np->isVisible());
        return np->result();
    });
    // Keypad Enter on a focused main button presses it as well.
    QTest::keyClick(p.main()->Btn_New, Qt::Key_Enter, Qt::KeypadModifier);
    r.next_modal([](QDialog* d) {
        auto* np = static_cast<TFNew_Project*>(d);
        np->E_New_Proj->setText("Made");
        QTest::keyClick(np->Btn_OK, Qt::Key_Return);
        return np->result();
    });
    QTest::keyClick(p.main()->Btn_New, Qt::Key_Return);
    EXPECT_EQ(r.opened, (QList<QString>{"FNew_Project", "FNew_Project"}));
    EXPECT_FALSE(QFileInfo::exists(p.path("PROJECTS/Kept out")));
    EXPECT_EQ(Project_Name, "Made");
    // Return on Info opens the about window.
    QTest::keyClick(p.main()->Btn_Info, Qt::Key_Return);
    EXPECT_EQ(r.opened.last(), "FAbout");
}

TEST(Shell_New_Project, CreatesAndActivates) {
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
    // The label switches to the opened-configuration wording.
    EXPECT_EQ(p.main()->L_Name_Conf->text(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(p.main()->L_Name_Conf_L2->text(), "Test");

    // Cancel changes nothing.
    r.next_modal([](QDialog* d) {
        static_cast<TFNew_Project*>(d)->E_New_Proj->setText("Other");
        // Clicking Cancel sets the result that the callback returns.
        QTest::mouseClick(static_cast<TFNew_Project*>(d)->Btn_Cancel, Qt::LeftButton);
        return d->result();
    });
    p.main()->Btn_Click(p.main()->Btn_New);
    EXPECT_EQ(Project_Name, "Test");
    EXPECT_FALSE(QFileInfo::exists(p.path("PROJECTS/Other")));

    // Reopened after a restart.
    p.main()->close();
    // Closing saved the settings, and Create_All reads them again, so the project comes back as it
    // would after a restart.
    Forms::Create_All(p.dir());
    EXPECT_EQ(Project_Name, "Test");
    EXPECT_EQ(Forms::FDravianFirmWare->L_Name_Conf_L2->text(), "Test");
}

TEST(Shell_Open_Project, SelectionFollowsTheActiveProject) {
    DRAVIAN_SKIP_UNDER_WINE("it does not rename a folder to another letter case of its name");
    Program p(Settings_With_Project("Test"));
    for (const char* d : {"alpha", "Test", "zeta"})
        QDir().mkpath(p.path(QString("PROJECTS/") + d));
    Recorder r;
    p.start();
    // The active project is selected, whatever the letter case of its folder.
    QDir().rename(p.path("PROJECTS/Test"), p.path("PROJECTS/TEST"));
    // The folder was renamed after start, so the remembered name and the folder now differ in
    // case.
    r.next_modal([](QDialog* d) {
        auto* oc = static_cast<TFOpenConf*>(d);
        // Matched without regard to case, the active project is row 1, and Name_Conf takes the
        // folder's spelling, TEST.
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

    // Rejected leaves zeta active even though another row was selected.
    r.next_modal([](QDialog* d) {
        static_cast<TFOpenConf*>(d)->ListBox1->setCurrentRow(0);
        return int(QDialog::Rejected);
    });
    p.main()->Btn_Click(p.main()->Btn_Open);
    EXPECT_EQ(Project_Name, "zeta");

    // Keyboard alone: the arrow keys pick, Enter in the list opens.
    r.next_modal([](QDialog* d) {
        auto* oc = static_cast<TFOpenConf*>(d);
        // Up from zeta, which is selected as the active project, reaches TEST; Return in the list
        // accepts the dialog.
        QTest::keyClick(oc->ListBox1, Qt::Key_Up);
        QTest::keyClick(oc->ListBox1, Qt::Key_Return);
        EXPECT_FALSE(oc->isVisible());
        return oc->result();
    });
    p.main()->Btn_Click(p.main()->Btn_Open);
    EXPECT_EQ(Project_Name, "TEST");
}

TEST(Shell_Open_Project, TheActiveProjectIsSelectedBeforeACaseTwin) {
    DRAVIAN_SKIP_ON_WINDOWS("its file system ignores letter case: no folder has a case twin");
    Program p(Settings_With_Project("a"));
    for (const char* d : {"A", "a"})
        QDir().mkpath(p.path(QString("PROJECTS/") + d));
    Recorder r;
    p.start();
    r.next_modal([](QDialog* d) {
        // With both A and a present, the exact spelling wins over its case twin.
        EXPECT_EQ(static_cast<TFOpenConf*>(d)->Name_Conf, "a");
        return int(QDialog::Accepted);
    });
    p.main()->Btn_Click(p.main()->Btn_Open);
    EXPECT_EQ(Project_Name, "a");
}

TEST(Shell_Open_Project, NoActiveProjectAndEmptyList) {
    Program p;
    Recorder r;
    p.start();
    // PROJECTS empty: OK leaves no project.
    r.next_modal([](QDialog* d) {
        auto* oc = static_cast<TFOpenConf*>(d);
        EXPECT_EQ(oc->ListBox1->count(), 0);
        // With nothing listed, Name_Conf is empty and OK leaves no project.
        EXPECT_TRUE(oc->Name_Conf.isEmpty());
        return int(QDialog::Accepted);
    });
    p.main()->Btn_Click(p.main()->Btn_Open);
    EXPECT_TRUE(Project_Dir.isEmpty());
    EXPECT_EQ(p.main()->L_Name_Conf_L2->text(), "Use Step1 to open or create new configuration");

    // Without an active project the first folder is selected; OK makes it active.
    QDir().mkpath(p.path("PROJECTS/beta"));
    QDir().mkpath(p.path("PROJECTS/Alpha"));
    r.next_modal([](QDialog* d) {
        // With no active project the first row is selected; Alpha sorts before beta because case
        // is ignored.
        EXPECT_EQ(static_cast<TFOpenConf*>(d)->Name_Conf, "Alpha");
        return int(QDialog::Accepted);
    });
    p.main()->Btn_Click(p.main()->Btn_Open);
    EXPECT_EQ(Project_Name, "Alpha");
}

TEST(Shell_Open_Project, AFolderWhoseNameCannotBeStoredIsListedButRefused) {
    DRAVIAN_SKIP_ON_WINDOWS("its folder names cannot hold control characters");
    Program p;
    const QString bad = QStringLiteral("bell\x07name");
    QDir().mkpath(Join_Path(p.path("PROJECTS"), bad));
    QDir().mkpath(p.path("PROJECTS/Good"));
    Recorder r;
    p.start();
    r.next_modal([&](QDialog* d) {
        auto* oc = static_cast<TFOpenConf*>(d);
        // The bell name is listed and can be selected like any folder, but OK on it is refused and
        // the dialog stays open. OK on Good then succeeds.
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
