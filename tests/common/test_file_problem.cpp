// A file that cannot be read, saved or used: how it is told, in which language, and
// which reasons the program's readers and writers give.
#include "common/Comon_State.h"
#include "common/File_Problem.h"
#include "common/Xml_File.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace UComon;
using namespace Texts;

// Each problem is rendered twice. Text() makes the window form, with heading, path and reason on
// separate lines. One_Line() makes the command-line form: heading and path joined by a space, and
// a colon before the reason. With no reason, the window form ends at the path. The one-line form
// puts the path after the heading's own colon, with a space between.
TEST(File_Problem, WindowAndCommandLineGiveTheLineTheFileAndTheReason) {
    const QString bank = QStringLiteral("/p/bin/bank.bin");
    struct Case {
        const char* what;
        File_Problem problem;
        QString window;
        QString one_line;
    };
    File_Problem rules = Make_Problem(Too_Many_Rules_Line, QStringLiteral("/p/DALI2_Access.xml"));
    // The count fills the number in the rules heading: 257 appears in both forms.
    rules.numbers = {257};
    // The untranslated text of the table line. The expected strings build on it, so they do not
    // depend on its wording.
    const QString saved = Default_Text(File_Not_Saved_Line);
    // The file is shown in the system's form; a name inside a reason as it was given.
    const QString shown_bank = QDir::toNativeSeparators(bank);
    const QString shown_rules = QDir::toNativeSeparators(QStringLiteral("/p/DALI2_Access.xml"));
    const Case cases[] = {
        {"a count and no reason", rules,
         "Error! The file holds 257 enabled DALI-2 rules, the converter takes at most "
         "256:\n" +
             shown_rules,
         "Error! The file holds 257 enabled DALI-2 rules, the converter takes at most 256: " + shown_rules},
        {"the program's own reason",
         Make_Problem(File_Not_Saved_Line, bank, Own_Reason(Reason_No_Project_Folder_Line)),
         saved + "\n" + shown_bank + "\nthe project folder does not exist",
         saved + " " + shown_bank + ": the project folder does not exist"},
        {"an own reason with a name after it",
         Make_Problem(File_Not_Saved_Line, bank, Own_Reason(Reason_Folder_Not_Made_Line, {}, "/p/bin")),
         saved + "\n" + shown_bank + "\nthe folder cannot be created: /p/bin",
         saved + " " + shown_bank + ": the folder cannot be created: /p/bin"},
        {"the system's words as given",
         Make_Problem(File_Not_Saved_Line, bank, Given_Reason("No space left on device")),
         saved + "\n" + shown_bank + "\nNo space left on device",
         saved + " " + shown_bank + ": No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.problem.Text(Default_Text), c.window);
        EXPECT_EQ(c.problem.One_Line(), c.one_line);
    }
    // A default File_Problem is Ok and renders as an empty string.
    EXPECT_TRUE(File_Problem().Ok());
    EXPECT_EQ(File_Problem().Text(Default_Text), QString());
}

// Reasons that come from the program's own table follow the language loaded afterwards. The
// 11-byte file read with a limit of 10 gives a German size reason that includes the 10. The XML
// parser's words for the broken file reappear unchanged after the German heading.
TEST(File_Problem, TheProgramsOwnReasonsFollowTheLanguageThoseOfQtStay) {
    Temp_Program p;
    p.write("big.xml", QByteArray(11, 'x'));
    p.write("broken.xml", "<Par_Gen><MTCPs_IP1>");
    QByteArray bytes;
    const File_Problem big = Read_Bounded_File(p.path("big.xml"), 10, bytes);
    QDomDocument doc;
    const File_Problem broken = Load_Xml_File(p.path("broken.xml"), doc, 1000);
    // Captured before the language changes, to show later that these words did not change with it.
    const QString qt_words = broken.reason.Text(Default_Text);

    Init_Text_Table();
    ASSERT_TRUE(Read_Lang_File(QStringLiteral(DRAVIAN_LANGUAGE_DIR) + "/Deutsch.lng"));
    EXPECT_EQ(big.Text(T), "Fehler! Die Datei kann nicht gelesen werden:\n" +
                               QDir::toNativeSeparators(p.path("big.xml")) +
                               "\ndie Datei ist größer als 10 Bytes");
    EXPECT_TRUE(broken.Text(T).startsWith("Fehler! Die Datei ist kein gültiges XML-Dokument:"));
    EXPECT_TRUE(broken.Text(T).endsWith("\n" + qt_words));
    // Back to the default texts, so later tests see the untranslated table.
    Init_Text_Table();
}

// Each case reads one file through Load_Xml_File and checks the heading line, the path, the reason
// line and the reason's numbers. It also checks whether the file counted as missing. A missing
// file has no reason at all. A file too large carries the size limit. A file too deep carries the
// depth limit, then 1, then 3 × (limit + 1): that last figure is the document's length in bytes,
// since each "<a>" is three bytes.
TEST(File_Problem, ReadersAndWritersNameTheFileAndSayWhy) {
    Temp_Program p;
    // A folder named like an XML file, for the "not a file" reason.
    QDir(p.dir()).mkpath("in/folder.xml");
    p.write("outside.xml", "<a/>");
    // QFile::link makes a shortcut on Windows, not a symbolic link: the link cases run elsewhere.
#ifdef _WIN32
    const bool links = false;
#else
    const bool links = true;
#endif
    if (links) {
        ASSERT_TRUE(QFile::link(p.path("outside.xml"), p.path("in/out.xml")));
        // Its target, in/gone.xml, is never created.
        ASSERT_TRUE(QFile::link(p.path("in/gone.xml"), p.path("in/dangling.xml")));
    }
    QByteArray deep;
    for (int i = 0; i < Max_Xml_Depth + 1; ++i)
        deep += "<a>";
    p.write("in/deep.xml", deep);
    // One byte over the limit that is passed to Load_Xml_File below.
    p.write("in/big.xml", QByteArray(Max_ParGen_File_Size + 1, ' '));

    struct Case {
        const char* file;
        int line;
        int reason_line;
        QList<qint64> numbers;
        bool missing;
    };
    const Case cases[] = {
        {"in/none.xml", File_Not_Read_Line, 0, {}, true},
        {"in/folder.xml", File_Not_Read_Line, Reason_Not_A_File_Line, {}, false},
        {"in/dangling.xml", File_Not_Read_Line, Reason_Dangling_Link_Line, {}, false},
        {"in/out.xml", File_Not_Read_Line, Reason_Link_Out_Line, {}, false},
        {"in/big.xml", File_Not_Read_Line, Reason_Too_Large_Line, {Max_ParGen_File_Size}, false},
        {"in/deep.xml",
         File_Not_Xml_Line,
         Reason_Too_Deep_Line,
         {Max_Xml_Depth, 1, 3 * (Max_Xml_Depth + 1)},
         false},
    };
    for (const Case& c : cases) {
        // The link cases are skipped where the links were not made.
        if (!links && c.reason_line != 0 &&
            (c.reason_line == Reason_Dangling_Link_Line || c.reason_line == Reason_Link_Out_Line))
            continue;
        SCOPED_TRACE(c.file);
        QDomDocument doc;
        const File_Problem r = Load_Xml_File(p.path(c.file), doc, Max_ParGen_File_Size);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.path, p.path(c.file));
        EXPECT_EQ(r.reason.line, c.reason_line);
        EXPECT_EQ(r.reason.numbers, c.numbers);
        EXPECT_EQ(r.missing, c.missing);
    }

    File_Problem saved;
    if (links) {
        // Saving through a link that leads out of its folder is refused with the program's own
        // reason, and the path reported is the link's own.
        EXPECT_FALSE(Save_File_Atomic(p.path("in/out.xml"), "new", &saved));
        EXPECT_EQ(saved.line, File_Not_Saved_Line);
        EXPECT_EQ(saved.path, p.path("in/out.xml"));
        EXPECT_EQ(saved.reason.line, Reason_Link_Out_Line);
    }
    // Saving over a folder fails with a reason that has no table line (0) but carries text, taken
    // from Qt.
    EXPECT_FALSE(Save_File_Atomic(p.path("in/folder.xml"), "new", &saved));
    EXPECT_EQ(saved.reason.line, 0); // Qt's words
    EXPECT_FALSE(saved.reason.Empty());
}
