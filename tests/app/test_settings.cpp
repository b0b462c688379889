/*
 * Checks how the program reads and writes its settings file and how it sets up its folders and
 * projects, all inside a temporary program folder. The settings tests call Set_Program_Folders
 * first so that Read_Settings and Write_Settings work on that folder, then compare the shared
 * globals with Expect_State. The project tests make real folders under PROJECTS and check
 * Restore_Project, Set_Files, Create_Project, Load_Existing_Configuration and Search_Open_Conf
 * against them. Create_Project returns 0 on success and a nonzero code on refusal.
 */
#include "app/Projects.h"
#include "app/Settings.h"
#include "common/Comon_State.h"
#include "test_support/Temp_Program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace UComon;
using namespace Forms;

namespace {

// Holds the values one read should leave in the seven settings globals.
struct Expected {
    QString project;
    QString ip;
    QString language;
    bool internet, update, jump, autosize;
};

// The where text is streamed into every failure, so a broken case names itself.
void Expect_State(const Expected& e, const std::string& where) {
    EXPECT_EQ(Project_Name, e.project) << where;
    EXPECT_EQ(Device_IP, e.ip) << where;
    EXPECT_EQ(Current_Language, e.language) << where;
    EXPECT_EQ(Enable_Internet, e.internet) << where;
    EXPECT_EQ(Enable_Update, e.update) << where;
    EXPECT_EQ(Enable_Jump_Field_Tables, e.jump) << where;
    EXPECT_EQ(Double_Click_Auto_Size, e.autosize) << where;
}

// Every group is filled and each of the four flags is exactly 1, so the cases below can vary one
// detail from a file that otherwise reads completely.
const char* Full = "<Conf_Settings><lastproj><projectname>P1</projectname></lastproj>"
                   "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
                   "<lastlang><language>Italiano</language></lastlang>"
                   "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
                   "<enable_jump_field_tables>1</enable_jump_field_tables>"
                   "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

} // namespace

TEST(Shell_Settings, ReadsEachGroupUnderItsOwnGuard) {
    // Taken once because cases without an address leaf expect the default address to be left as it
    // is.
    const QString ip = Default_Device_IP;
    struct Case {
        const char* name;
        QByteArray file;
        Expected expected;
    } cases[] = {
        {"full", Full, {"P1", "10.0.0.7", "Italiano", true, true, true, true}},
        {"declaration and comment before the root",
         QByteArray("<?xml version=\"1.0\"?>\n<!-- settings -->\n") + Full,
         {"P1", "10.0.0.7", "Italiano", true, true, true, true}},
        {"other root name",
         QByteArray(Full).replace("Conf_Settings", "Other"),
         {"P1", "10.0.0.7", "Italiano", true, true, true, true}},
        {"only language",
         "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>",
         {"", ip, "Deutsch", false, false, false, false}},
        {"empty values stay empty",
         "<Conf_Settings><lastipadd><ipaddress/></lastipadd><lastlang><language></language></lastlang>"
         "</Conf_Settings>",
         {"", "", "", false, false, false, false}},
        {"lastinternet without jump flag",
         "<Conf_Settings><lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
         "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>",
         {"", ip, "English", true, true, false, true}},
        {"flags must be exactly 1",
         "<Conf_Settings><lastinternet><enable_internet>true</enable_internet>"
         "<enable_update> 1</enable_update><enable_jump_field_tables>01</enable_jump_field_tables>"
         "<double_click_auto_size>1</double_click_auto_size></lastinternet></Conf_Settings>",
         {"", ip, "English", false, false, false, false}},
        {"leaf under the wrong parent",
         "<Conf_Settings><projectname>P1</projectname><lastipadd><language>X</language></lastipadd>"
         "</Conf_Settings>",
         {"", ip, "English", false, false, false, false}},
        {"not well-formed",
         "<Conf_Settings><lastproj><projectname>P1</lastproj>",
         {"", ip, "English", false, false, false, false}},
        {"empty file", "", {"", ip, "English", false, false, false, false}},
    };
    // Nothing in the loop resets the globals. A case such as only language, run after three cases
    // that set P1, passes only if each read starts from the defaults. The cases also show several
    // rules. A missing group or leaf keeps its default, while a present but empty leaf gives an
    // empty value. A flag counts only when its text is exactly 1 and its tag has the exact
    // capitals. A malformed file keeps nothing, not even the project that comes before the error.
    for (const Case& c : cases) {
        Temp_Program p;
        Set_Program_Folders(p.dir());
        p.write("Dravian.xml", c.file);
        Read_Settings();
        Expect_State(c.expected, c.name);
        // No case has an update_host or a lastwindow element, so the host keeps its default and
        // the window position stays unknown.
        EXPECT_EQ(Update_Host, Maker_Web_Host) << c.name;
        EXPECT_FALSE(Main_Window_Pos_Known) << c.name;
    }
}

TEST(Shell_Settings, WriteThenReadGivesBackTheValues) {
    Temp_Program p;
    Set_Program_Folders(p.dir());
    // Non-ASCII letters, angle brackets, an ampersand and quotes must be escaped when written and
    // restored when read for the name to come back equal.
    Project_Name = QString::fromUtf8("Büro <1> & \"2\"");
    Device_IP = "192.168.10.20";
    Current_Language = "Français";
    Enable_Internet = true;
    Enable_Update = false;
    Enable_Jump_Field_Tables = true;
    Double_Click_Auto_Size = false;
    // A host with a port and a negative left edge check that neither value is altered on its way
    // through the file.
    Update_Host = "updates.dravian.com:8080";
    Main_Window_Pos_Known = true;
    Main_Window_Left = -12;
    Main_Window_Top = 340;
    // ASSERT, because everything after this reads a file that exists only if the write succeeded.
    ASSERT_TRUE(Write_Settings());
    const QByteArray written = p.read("Dravian.xml");
    EXPECT_TRUE(written.startsWith("<Conf_Settings>")) << written.constData(); // nothing before the root

    // Everything is cleared first, so the values compared after the read can only have come from
    // the file.
    Project_Name.clear();
    Device_IP.clear();
    Current_Language.clear();
    Enable_Internet = Enable_Update = Enable_Jump_Field_Tables = Double_Click_Auto_Size = false;
    Update_Host.clear();
    Main_Window_Pos_Known = false;
    Read_Settings();
    Expect_State(
        {QString::fromUtf8("Büro <1> & \"2\""), "192.168.10.20", "Français", true, false, true, false},
        "round trip");
    EXPECT_EQ(Update_Host, "updates.dravian.com:8080");
    // Whitespace around update_host is dropped on reading, unlike the flags, where a leading blank
    // makes the value false. A lastwindow group alone is enough to make the position known.
    p.write("Dravian.xml",
            "<Conf_Settings><lastinternet><update_host>\n  updates.dravian.com\n</update_host>"
            "</lastinternet><lastwindow><left>-12</left><top>340</top></lastwindow></Conf_Settings>");
    Read_Settings();
    EXPECT_EQ(Update_Host, "updates.dravian.com");
    EXPECT_TRUE(Main_Window_Pos_Known);
    EXPECT_EQ(Main_Window_Left, -12);
    EXPECT_EQ(Main_Window_Top, 340);

    // The elements in their order, with the capitals of Double_Click_Auto_Size.
    const QString s = QString::fromUtf8(written);
    const char* order[] = {"<lastproj>",
                           "<projectname>",
                           "<lastipadd>",
                           "<ipaddress>",
                           "<lastlang>",
                           "<language>",
                           "<lastinternet>",
                           "<enable_internet>",
                           "<enable_update>",
                           "<enable_jump_field_tables>",
                           "<Double_Click_Auto_Size>",
                           "<update_host>",
                           "<lastwindow>",
                           "<left>",
                           "<top>"};
    // Each tag is searched from where the previous one was found, so all of them are found only in
    // this order. For example, if <lastipadd> were written before <projectname>, its search would
    // start past it and fail.
    qsizetype pos = 0;
    for (const char* tag : order) {
        const qsizetype at = s.indexOf(QLatin1String(tag), pos);
        ASSERT_GE(at, 0) << tag;
        pos = at;
    }
}

TEST(Shell_Settings, FailedWriteIsReported) {
    Temp_Program p;
    Set_Program_Folders(p.dir());
    p.write("Dravian.xml", Full);
    // A folder in place of the temporary file's target makes the save fail.
    QFile::remove(p.path("Dravian.xml"));
    QDir().mkdir(p.path("Dravian.xml"));
    File_Problem problem;
    // With a folder at the target path, the write must return false, give a reason, and leave the
    // folder where it is.
    EXPECT_FALSE(Write_Settings(&problem));
    EXPECT_FALSE(problem.reason.Empty());
    EXPECT_TRUE(QFileInfo(p.path("Dravian.xml")).isDir());
}

TEST(Shell_Settings, StartFoldersAndRememberedProject) {
    Temp_Program p;
    // The trailing slash is given on purpose: Program_Dir comes back without it, and the three
    // standard folders are made beneath it.
    Set_Program_Folders(p.dir() + "/");
    EXPECT_EQ(Program_Dir, p.dir());
    for (const char* d : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(p.path(d)).isDir()) << d;

    QDir().mkpath(p.path("PROJECTS/Kept"));
    Project_Name = "Kept";
    // The remembered name is accepted because its folder exists directly in PROJECTS. Set_Files
    // then derives every file path from Project_Dir.
    Restore_Project();
    EXPECT_EQ(Project_Dir, Projects_Dir + "/Kept");
    Set_Files();
    EXPECT_EQ(ParGen_File, Projects_Dir + "/Kept/ParGen.xml");
    EXPECT_EQ(DALI_Access_File, Projects_Dir + "/Kept/DALI_Access.xml");
    EXPECT_EQ(DALI2_Access_File, Projects_Dir + "/Kept/DALI2_Access.xml");
    EXPECT_EQ(Other_Model_Files.size(), 12);

    // A name that does not lead to a folder inside PROJECTS gives no active project.
    QDir().mkpath(p.path("Outside"));
    // Each name is set on its own, so each kind is checked alone: a missing folder, the dot names,
    // a path leaving PROJECTS, one that resolves back to PROJECTS itself, and an absolute path.
    // Every one must clear both the name and the folder.
    for (const char* name : {"Gone", "..", ".", "../Outside", "Kept/..", "/tmp"}) {
        Project_Name = name;
        Restore_Project();
        EXPECT_TRUE(Project_Name.isEmpty()) << name;
        EXPECT_TRUE(Project_Dir.isEmpty()) << name;
    }
}

TEST(Shell_Projects, CreateRefusalsAndSuccess) {
    Temp_Program p;
    Set_Program_Folders(p.dir());
    QDir().mkpath(p.path("PROJECTS/Existing"));
    struct Case {
        QString name;
        int line;
    } cases[] = {
        {"", 107},          {"Existing", 106},        {"EXISTING", 106}, {"existing", 106},
        {"a/b", 105},       {"..\\outside", 105},     {".", 105},        {"..", 105},
        {"../escape", 105}, {QString(300, 'n'), 105}, {" Test ", 105},   {"NUL", 105},
    };
    // The codes seen here are 107 for an empty name, 106 for a name already used in any letter
    // case, and 105 for every other refusal, including separators, dot names, a 300-character
    // name, surrounding blanks and NUL.
    for (const Case& c : cases) {
        EXPECT_EQ(Create_Project(c.name), c.line) << c.name.toStdString();
        EXPECT_TRUE(Project_Name.isEmpty());
    }
    // The escaping name left nothing outside PROJECTS, and no refused name left a folder inside
    // it.
    EXPECT_FALSE(QFileInfo::exists(p.path("escape")));
    EXPECT_EQ(QDir(p.path("PROJECTS")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Existing"});

    EXPECT_EQ(Create_Project("Test 1"), 0); // taken exactly as typed
    EXPECT_EQ(Project_Name, "Test 1");
    EXPECT_EQ(Project_Dir, Projects_Dir + "/Test 1");
    EXPECT_EQ(ParGen_File, Project_Dir + "/ParGen.xml");
    // A new project holds only an empty bin folder; the Hidden flag makes hidden entries count as
    // well.
    EXPECT_EQ(QDir(Project_Dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"bin"});
    EXPECT_TRUE(QDir(Project_Dir + "/bin").isEmpty());
}

TEST(Shell_Projects, ListAndSearch) {
    Temp_Program p;
    Set_Program_Folders(p.dir());
    // With no project folders the list is simply empty.
    EXPECT_TRUE(Load_Existing_Configuration().isEmpty());
    for (const char* d : {"zeta", "TEST", "alpha", ".hidden"})
        QDir().mkpath(p.path(QString("PROJECTS/") + d));
    p.write("PROJECTS/file.xml", "x"); // files are not projects
    const QStringList l = Load_Existing_Configuration();
    // Sorted without regard to case, so alpha comes before TEST; the hidden folder and the plain
    // file are left out.
    EXPECT_EQ(l, (QStringList{"alpha", "TEST", "zeta"}));
    // Matching ignores case and returns the row index, or -1 when nothing matches, which includes
    // the empty name.
    EXPECT_EQ(Search_Open_Conf(l, "Test"), 1);
    EXPECT_EQ(Search_Open_Conf(l, "ZETA"), 2);
    EXPECT_EQ(Search_Open_Conf(l, "beta"), -1);
    EXPECT_EQ(Search_Open_Conf(l, ""), -1);
}
