// Copying a project under a new name, beside it: the name checked as New
// Configuration checks it, the project files copied byte for byte, bin left out.
#include "app/Projects.h"
#include "common/Comon_State.h"
#include "test_support/Run_Cli.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace UComon;
using namespace Forms;
using namespace Texts;

namespace {

// Hall A has the three project files (one with CRLF, one with UTF-8 text), a bin folder with
// content, and an unrelated file. café is a second project that the name clashes below are checked
// against.
struct Project_Copy : ::testing::Test {
    Temp_Program p;
    QString projects, source;
    void SetUp() override {
        Init_Text_Table();
        projects = p.path("PROJECTS");
        source = p.path("PROJECTS/Hall A");
        p.write("PROJECTS/Hall A/ParGen.xml", "<ParGen>\r\n<MTCPs_PORT>502</MTCPs_PORT></ParGen>");
        p.write("PROJECTS/Hall A/DALI_Access.xml",
                QString::fromUtf8("<DALI_Access>è</DALI_Access>").toUtf8());
        p.write("PROJECTS/Hall A/DALI2_Access.xml", "<DALI2_Access/>");
        p.write("PROJECTS/Hall A/bin/bank.bin", QByteArray(100, '\x5A'));
        p.write("PROJECTS/Hall A/bin/last_update.xml", "<Last_Update/>");
        p.write("PROJECTS/Hall A/notes.txt", "not a project file");
        QDir().mkpath(p.path("PROJECTS/café"));
    }
    // Lists every project folder, hidden ones included, sorted case-insensitively. The tests
    // compare this list to show that nothing was created.
    QStringList Projects() const {
        return QDir(projects).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                        QDir::Name | QDir::IgnoreCase);
    }
};

} // namespace

TEST_F(Project_Copy, CopiesTheProjectFilesAndNotBin) {
    // 0 means the copy was made.
    ASSERT_EQ(Copy_Project(source, projects, "Hall B"), 0);
    for (const char* f : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml"})
        EXPECT_EQ(p.read(QString("PROJECTS/Hall B/") + f), p.read(QString("PROJECTS/Hall A/") + f)) << f;
    // bin is recreated in the copy but left empty; files other than the project files are not
    // copied.
    EXPECT_TRUE(QFileInfo(p.path("PROJECTS/Hall B/bin")).isDir());
    EXPECT_TRUE(QDir(p.path("PROJECTS/Hall B/bin")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(p.path("PROJECTS/Hall B/notes.txt")));

    // A file the source does not have is not made up.
    QFile::remove(p.path("PROJECTS/Hall A/ParGen.xml"));
    // The copy still succeeds when a project file is absent, and it only copies the files that
    // exist.
    ASSERT_EQ(Copy_Project(source, projects, "Hall C"), 0);
    EXPECT_FALSE(QFileInfo::exists(p.path("PROJECTS/Hall C/ParGen.xml")));
    EXPECT_TRUE(QFileInfo::exists(p.path("PROJECTS/Hall C/DALI_Access.xml")));
}

// Each case gives the message line expected for it: 107 for an empty name, 105 for an invalid one,
// and 106 for a name that clashes with an existing project. Clashes are matched ignoring case and
// Unicode composition, as "HALL a", "CAFÉ" and the decomposed "Cafe" plus an accent show.
// Copy_Project and Check_Project_Name_In must agree on every case.
TEST_F(Project_Copy, EveryNameThatNewConfigurationRefusesIsRefusedAndNothingWritten) {
    const QStringList before = Projects();
    const struct {
        QString name;
        int line;
    } cases[] = {
        {"", 107},
        {" Hall", 105},
        {"Hall ", 105},
        {"   ", 105},
        {"a/b", 105},
        {"a\\b", 105},
        {"a:b", 105},
        {"a*b", 105},
        {"a\nb", 105},
        {".hidden", 105},
        {"dot.", 105},
        {"..", 105},
        {"CON", 105},
        {"nul.txt", 105},
        {"COM1", 105},
        {"Hall A", 106},
        {"HALL a", 106},
        {QString::fromUtf8("CAFÉ"), 106},
        {QString::fromUtf8("Cafe\u0301"), 106},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Copy_Project(source, projects, c.name), c.line) << c.name.toStdString();
        EXPECT_EQ(Check_Project_Name_In(projects, c.name), c.line) << c.name.toStdString();
    }
    // A refused name must leave the projects folder unchanged.
    EXPECT_EQ(Projects(), before);
}

TEST_F(Project_Copy, AFileThatCannotBeReadLeavesNoCopy) {
    // The source's DALI2_Access.xml is a folder: nothing of the copy stays.
    QFile::remove(p.path("PROJECTS/Hall A/DALI2_Access.xml"));
    // A folder where the file should be cannot be read, so the whole copy must fail and leave no
    // Hall B. Two detail lines are expected, the first naming the file.
    QDir().mkpath(p.path("PROJECTS/Hall A/DALI2_Access.xml"));
    QStringList details;
    EXPECT_EQ(Copy_Project(source, projects, "Hall B", &details), Line_Copy_Failed);
    EXPECT_FALSE(QFileInfo::exists(p.path("PROJECTS/Hall B")));
    ASSERT_EQ(details.size(), 2);
    EXPECT_TRUE(details[0].endsWith("DALI2_Access.xml"));

    // A project folder that has gone since it was opened gives no empty copy.
    EXPECT_EQ(Copy_Project(p.path("PROJECTS/Gone"), projects, "Hall B"), Line_Copy_Failed);
    EXPECT_FALSE(QFileInfo::exists(p.path("PROJECTS/Hall B")));
}

TEST_F(Project_Copy, CommandLineCopiesBesideTheProject) {
    Cli_Run r = Run_Dravian_Cli({"copy", source, "Hall B"});
    EXPECT_EQ(r.exit_code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(p.read("PROJECTS/Hall B/DALI_Access.xml"), p.read("PROJECTS/Hall A/DALI_Access.xml"));
    EXPECT_TRUE(QDir(p.path("PROJECTS/Hall B/bin")).isEmpty());

    // "hall b" now clashes with the Hall B just made. Refusals exit with 1 and print the numbered
    // message on stdout.
    r = Run_Dravian_Cli({"copy", source, "hall b"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "106: Error! Name project is not valid because directory already exists\n");
    r = Run_Dravian_Cli({"copy", source, "a|b"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "105: Error! Name project is not valid\n");
    const QStringList listed = Projects();
    // Only Hall B has been added; the refused names made no folders.
    EXPECT_EQ(listed, (QStringList{QString::fromUtf8("café"), "Hall A", "Hall B"}));

    // A missing new name, a missing source folder, and an extra argument are each expected to give
    // exit 2 and the usage text on stderr.
    for (const QStringList& args :
         {QStringList{"copy", source}, QStringList{"copy", p.path("PROJECTS/None"), "X"},
          QStringList{"copy", source, "X", "Y"}}) {
        r = Run_Dravian_Cli(args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_TRUE(r.err.contains("usage: dravian-cli"));
    }
}
