// What Windows does differently with files: a file held open by another program,
// paths longer than Windows allows, files written by Windows editors (byte-order
// mark, CR LF).
#include "app/Projects.h"
#include "app/Settings.h"
#include "comm_settings/ParGen.h"
#include "common/Comon_State.h"
#include "common/Xml_File.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace UComon;
using namespace Comm_Settings;
using namespace Forms;
using namespace Texts;

TEST(Windows_Files, AProjectWhosePathsWouldPassTheWindowsLimitIsRefusedWhole) {
    Temp_Program p;
    Set_Program_Folders(p.dir());
    // The longest name that fits, then one letter more.
    const qsizetype fits = Windows_Max_Path - Longest_Project_Path(QStringLiteral("a")) + 1;
    ASSERT_GT(fits, 1);
    ASSERT_LT(fits, 255) << "the temporary folder is too deep for this test";
    const QString longest(fits, QLatin1Char('n'));
    const QString longer(fits + 1, QLatin1Char('n'));
    EXPECT_EQ(Longest_Project_Path(longest), Windows_Max_Path);

    EXPECT_EQ(Create_Project(longer), Line_Path_Too_Long);
    EXPECT_FALSE(QFileInfo::exists(Join_Path(Projects_Dir, longer)));
    EXPECT_TRUE(Project_Name.isEmpty());

    EXPECT_EQ(Create_Project(longest), 0);
    EXPECT_EQ(Project_Name, longest); // as typed, not cut short
    EXPECT_TRUE(QFileInfo(Join_Path(Projects_Dir, longest)).isDir());
    EXPECT_FALSE(T(Line_Path_Too_Long).isEmpty());
}

TEST(Windows_Files, SettingsAndLanguageFilesFromWindowsEditorsAreReadAlike) {
    const QByteArray bom = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        QByteArray start;
        QByteArray end_of_line;
    } cases[] = {
        {"LF", "", "\n"}, {"CR LF", "", "\r\n"}, {"BOM, CR LF", bom, "\r\n"}, {"BOM, LF", bom, "\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Temp_Program p;
        Set_Program_Folders(p.dir());
        QByteArray settings = c.start +
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Conf_Settings>\n"
                              "<lastipadd>\n<ipaddress>10.1.2.3</ipaddress>\n</lastipadd>\n"
                              "<lastlang>\n<language>Deutsch</language>\n</lastlang>\n</Conf_Settings>\n";
        settings.replace("\n", c.end_of_line);
        p.write("Dravian.xml", settings);
        QByteArray language = c.start + "[Texte]\nSTR0 = Anfang\nSTR1 = ¶Zwei ¶\n";
        language.replace("\n", c.end_of_line);
        p.write("LANGUAGE/Deutsch.lng", language);

        Device_IP.clear();
        Current_Language.clear();
        Read_Settings();
        EXPECT_EQ(Device_IP, "10.1.2.3");
        EXPECT_EQ(Current_Language, "Deutsch");
        Load_Language();
        EXPECT_EQ(T(0), "Anfang");
        EXPECT_EQ(T(1), "Zwei ");
    }
    Current_Language.clear();
    Load_Language();
}

#ifdef _WIN32
// Another program (an editor, a backup tool) holds the file open without letting it
// be replaced: the save fails with the system's reason and the previous file stays.
TEST(Windows_Files, AFileHeldOpenByAnotherProgramIsNotReplaced) {
    Temp_Program p;
    p.write("PROJECTS/Demo/ParGen.xml", "previous");
    const QString path = p.path("PROJECTS/Demo/ParGen.xml");
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                    GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    File_Problem problem;
    const bool saved = Save_ParGen(path, TParGen(), &problem);
    CloseHandle(held);
    EXPECT_FALSE(saved);
    EXPECT_EQ(problem.line, File_Not_Saved_Line);
    EXPECT_FALSE(problem.reason.Empty());
    EXPECT_EQ(p.read("PROJECTS/Demo/ParGen.xml"), "previous");
    EXPECT_EQ(QDir(p.path("PROJECTS/Demo")).entryList(QDir::Files), QStringList{"ParGen.xml"});
    // Once it is closed, the save goes through.
    EXPECT_TRUE(Save_ParGen(path, TParGen(), &problem)) << problem.One_Line().toStdString();
}
#endif
