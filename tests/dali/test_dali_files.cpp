// DALI_Access.xml and DALI2_Access.xml: reading, writing and what a hand-made or
// damaged file does.
#include "common/Comon_State.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <QDomDocument>
#include <QFile>

#include <gtest/gtest.h>

using namespace DALI;
using UComon::Cell_Grid;

namespace {

// Builds the path of a stored test file under the "dali" folder of DRAVIAN_TEST_DATA, which must
// be a string literal because it is joined to "/dali/" at compile time.
QString Data(const char* name) { return QStringLiteral(DRAVIAN_TEST_DATA "/dali/") + QLatin1String(name); }

// Holds the three DALI grids, each filled by its Init_ function, so every test starts from the
// same initial values before any load or fill.
struct Tables {
    Cell_Grid devices, functions, rules;
    Tables() {
        Init_Device_Grid(devices);
        Init_Function_Grid(functions);
        Init_Rule_Grid(rules);
    }
};

// Parses the bytes and returns the tag names of the root's direct children in document order;
// nested elements and text are skipped. If parsing fails, EXPECT_TRUE records the failure but the
// run goes on, and the null root yields an empty list.
QStringList Element_Names(const QByteArray& bytes) {
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(bytes));
    QStringList names;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// Checks or clears Enable, then writes the given cells into consecutive columns starting at
// RC_DevSen. The loop stops at the last rule column or at the end of the list, so a short list
// leaves later columns as they were; for example {"Device", "Dimmer"} fills only RC_DevSen and the
// column after it.
void Fill_Rule(Cell_Grid& g, int r, const QStringList& cells, bool enabled = true) {
    g.Set_Checked(RC_Enable, r, enabled);
    for (int c = RC_DevSen; c < Rule_Cols && c - RC_DevSen < cells.size(); ++c)
        g.Set_Text(c, r, cells[c - RC_DevSen]);
}

} // namespace

// A missing file counts as a successful load, yet every row is reset, including row 5 checked
// beforehand, so nothing shown earlier survives the load.
TEST(DALI_Devices_File, NoFileGivesEveryDeviceDisabledWithInitialValues) {
    Tables t;
    t.devices.Set_Checked(DC_Enable, 5, true); // left from an earlier showing
    const Load_Problem p = Load_DALI_Devices(QStringLiteral("/nonexistent/DALI_Access.xml"), t.devices);
    EXPECT_TRUE(p.Ok());
    for (int r = 1; r <= Device_Count; ++r) {
        EXPECT_EQ(t.devices.Text(DC_Enable, r), "N");
        EXPECT_EQ(t.devices.Text(DC_Min_Max, r), "N");
        EXPECT_EQ(t.devices.Text(DC_Recall, r), "None");
        EXPECT_EQ(t.devices.Text(DC_Dimming_Mode, r), "Normal");
    }
}

TEST(DALI_Devices_File, HandMadeFileReadsOnlyExactValues) {
    Tables t;
    ASSERT_TRUE(Load_DALI_Devices(Data("DALI_Access_edge.xml"), t.devices).Ok());
    // Device ids in the file start at 0 and grid rows at 1, so device 12 is row 13.
    auto row = [](int id) { return id + 1; };
    EXPECT_EQ(t.devices.Text(DC_Enable, row(12)), "Y");
    EXPECT_EQ(t.devices.Text(DC_Min_Max, row(12)), "Y");
    EXPECT_EQ(t.devices.Text(DC_Recall, row(12)), "None"); // no Recall element
    EXPECT_EQ(t.devices.Text(DC_Enable, row(7)), "N");     // "Y" is not "1"
    EXPECT_EQ(t.devices.Text(DC_Enable, row(8)), "N");     // " 1" is not "1"
    EXPECT_EQ(t.devices.Text(DC_Recall, row(3)), "Recall Old Value Level for Switch");
    EXPECT_EQ(t.devices.Text(DC_Dimming_Mode, row(3)), "Normal"); // not read by the window
    EXPECT_EQ(t.devices.Text(DC_Recall, row(4)), "None");         // other letter case
    EXPECT_EQ(t.devices.Text(DC_Enable, row(63)), "Y");           // the first of two elements counts
    EXPECT_EQ(t.devices.Text(DC_Recall, row(63)), "Recall Min-Max Level for Switch");
}

// Loads the hand-made file, saves it and checks the written bytes: no XML declaration, a closing
// version comment, and three elements per device in id order. Loading the saved file again must
// give back the three saved columns on every row.
TEST(DALI_Devices_File, SaveWrites192ElementsInOrderAndReadsBack) {
    Temp_Program p;
    Tables t;
    ASSERT_TRUE(Load_DALI_Devices(Data("DALI_Access_edge.xml"), t.devices).Ok());
    const QString file = p.path("DALI_Access.xml");
    ASSERT_TRUE(Save_DALI_Devices(file, t.devices));

    const QByteArray bytes = p.read("DALI_Access.xml");
    EXPECT_FALSE(bytes.startsWith("<?xml"));
    EXPECT_TRUE(bytes.trimmed().endsWith("<!--SW_VERSION = 1.501-->"));
    const QStringList names = Element_Names(bytes);
    // 64 devices times three elements (enable, min/max, recall) gives 192.
    ASSERT_EQ(names.size(), 192);
    EXPECT_EQ(names.mid(0, 4), (QStringList{"DALI_ID_DEVICE_0", "DALI_ID_DEVICE_0_MIN_MAN_VALUE",
                                            "DALI_ID_DEVICE_0_RECALL_LEVEL", "DALI_ID_DEVICE_1"}));
    EXPECT_EQ(names.last(), "DALI_ID_DEVICE_63_RECALL_LEVEL");
    EXPECT_FALSE(bytes.contains("DIMMING_MODE")); // dropped by the save
    EXPECT_TRUE(bytes.contains("<DALI_ID_DEVICE_12>1</DALI_ID_DEVICE_12>"));
    EXPECT_TRUE(bytes.contains("<DALI_ID_DEVICE_7>0</DALI_ID_DEVICE_7>"));

    // Dimming mode is left out of the round-trip comparison because the save does not write it.
    Tables back;
    ASSERT_TRUE(Load_DALI_Devices(file, back.devices).Ok());
    for (int r = 1; r <= Device_Count; ++r)
        for (int c : {int(DC_Enable), int(DC_Min_Max), int(DC_Recall)})
            EXPECT_EQ(back.devices.Text(c, r), t.devices.Text(c, r)) << "row " << r << " column " << c;
}

// The root element is never closed, so the parser refuses the file. The grid keeps its initial
// values and the message is built from the error text, the file path, the parser's own reason and,
// last, the text that says the file will be replaced.
TEST(DALI_Devices_File, DamagedFileIsReportedAndLeavesInitialValues) {
    Temp_Program p;
    p.write("DALI_Access.xml", "<DALI_Access><DALI_ID_DEVICE_0>1</DALI_ID_DEVICE_0>");
    Tables t;
    const Load_Problem problem = Load_DALI_Devices(p.path("DALI_Access.xml"), t.devices);
    EXPECT_EQ(problem.kind, Load_Problem::Not_Well_Formed);
    EXPECT_EQ(problem.Line(), 904);
    EXPECT_EQ(t.devices.Text(DC_Enable, 1), "N");
    const QString text = problem.Message(Texts::Default_Text);
    EXPECT_TRUE(text.startsWith("Error! The file is not a valid XML document:\n"));
    EXPECT_TRUE(text.contains("DALI_Access.xml"));
    EXPECT_TRUE(text.contains("line")) << text.toStdString(); // the parser's reason
    EXPECT_TRUE(text.endsWith(Texts::Default_Text(Device_File_Replaced_Line)));
}

// Function rows are read in file order into rows 1 onward, and Value text such as "12,5" is kept
// as written. A rule is disabled only by the exact text "N"; rule rows that the file does not
// reach keep their initial checked box. Number cells such as row 250 or 256 show their row number
// whatever the file holds.
TEST(DALI2_File, SmallFileLoadsIntoTheFirstRows) {
    Tables t;
    ASSERT_TRUE(Load_DALI2_Rules(Data("DALI2_Access_small.xml"), t.functions, t.rules).Ok());
    EXPECT_EQ(t.functions.Used_Rows(FC_Function), 3);
    EXPECT_EQ(t.functions.Text(FC_Value, 2), "12,5");
    EXPECT_EQ(t.functions.Text(FC_Mnemonic, 1), "hall on");
    EXPECT_EQ(t.functions.Text(FC_Next, 3), ""); // missing attribute: empty cell
    EXPECT_EQ(t.functions.Text(FC_Number, 250), "250");
    EXPECT_EQ(t.rules.Used_Rows(RC_DevSen), 2);
    EXPECT_TRUE(t.rules.Checked(RC_Enable, 1));  // "n" is not "N"
    EXPECT_FALSE(t.rules.Checked(RC_Enable, 2)); // exactly "N"
    EXPECT_EQ(t.rules.Text(RC_Function, 1), "1 - hall on");
    EXPECT_EQ(t.rules.Text(RC_Position, 1), "3");
    EXPECT_EQ(t.rules.Text(RC_Mnemonic, 2), "");
    for (int r = 3; r <= Rule_Count; ++r)
        ASSERT_TRUE(t.rules.Checked(RC_Enable, r)) << r;
    EXPECT_EQ(t.rules.Text(RC_Number, 256), "256");
}

// Only rows above the first row with an empty key column are written: rule row 4 lies below the
// empty rule row 3, and function row 3 lies below the empty function row 2. That leaves one
// function row and two rule rows, 3 rows in all. Every attribute is written in a fixed order, even
// when its cell is empty.
TEST(DALI2_File, SaveKeepsAttributeOrderAndOnlyUsedRows) {
    Temp_Program p;
    Tables t;
    // Eleven cells fill every column from RC_DevSen to RC_Mnemonic, matching the eleven attributes
    // after Enable in the expected row.
    Fill_Rule(t.rules, 1, {"Device", "Dimmer", "1", "2", "3", "4", "5", "0 - None", "6", "1", "first"});
    Fill_Rule(t.rules, 2, {"Sensor", "Push Button"}, false);
    Fill_Rule(t.rules, 4, {"Device", "Dimmer"}); // below the empty row 3: not saved
    t.functions.Set_Text(FC_Function, 1, "Set Out");
    t.functions.Set_Text(FC_Function, 3, "Toggle"); // below the empty row 2
    const QByteArray bytes = DALI2_Rules_Bytes(t.functions, t.rules);

    EXPECT_FALSE(bytes.startsWith("<?xml"));
    EXPECT_TRUE(bytes.contains("<row Function=\"Set Out\" Condition=\"\" Value=\"\" Channel=\"\" Val=\"\" "
                               "Next_Function=\"\" Mnemonic=\"\"/>"));
    EXPECT_TRUE(
        bytes.contains("<row Enable=\"Y\" DeviceSensor=\"Device\" Type=\"Dimmer\" ChannelNumber=\"1\" "
                       "Instance=\"2\" Command=\"3\" TimeSend=\"4\" TimeOut=\"5\" Function=\"0 - None\" "
                       "Position=\"6\" NumBytes=\"1\" Mnemonic=\"first\"/>"));
    EXPECT_TRUE(bytes.contains("<row Enable=\"N\" DeviceSensor=\"Sensor\""));
    EXPECT_EQ(bytes.count("<row "), 3);
    // The function list must come before the rule list in the file.
    EXPECT_LT(bytes.indexOf("DALI2_Functions_Rules"), bytes.indexOf("DALI2_SetAccess_Rules"));
    EXPECT_TRUE(bytes.trimmed().endsWith("</DALI2_Access>\n<!--SW_VERSION = 1.501-->"));
}

// With no rows, the root and both list elements are still written, so a later load finds the
// expected structure.
TEST(DALI2_File, EmptyTablesSaveTwoEmptyLists) {
    Tables t;
    const QByteArray bytes = DALI2_Rules_Bytes(t.functions, t.rules);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(bytes));
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), "DALI2_Access");
    EXPECT_FALSE(root.firstChildElement("DALI2_Functions_Rules").isNull());
    EXPECT_FALSE(root.firstChildElement("DALI2_SetAccess_Rules").isNull());
    EXPECT_EQ(bytes.count("<row"), 0);
}

// Each text must survive save and load exactly, including blanks at both ends, quotes, markup
// characters, an entity-like text, non-ASCII letters, a tab, a lone space and an empty text.
TEST(DALI2_File, WhateverAUserTypesReadsBackUnchanged) {
    Temp_Program p;
    Tables t;
    const QStringList texts = {QString::fromUtf8("  blanks both ends  "),
                               "quote \" and ' apostrophe",
                               "less < greater > amp &amp; &",
                               QString::fromUtf8("accents àèìòù ß € 日本"),
                               "tab\there",
                               " ",
                               ""};
    // Each row also gets a key (Device for rules, Set Out for functions); without it the row would
    // count as empty and the save would leave it and every row below out.
    for (int i = 0; i < texts.size(); ++i) {
        Fill_Rule(t.rules, i + 1, {"Device", "Dimmer"});
        t.rules.Set_Text(RC_Mnemonic, i + 1, texts[i]);
        t.functions.Set_Text(FC_Function, i + 1, "Set Out");
        t.functions.Set_Text(FC_Value, i + 1, texts[i]);
        t.functions.Set_Text(FC_Mnemonic, i + 1, texts[i]);
    }
    const QString file = p.path("DALI2_Access.xml");
    ASSERT_TRUE(Save_DALI2_Rules(file, t.functions, t.rules));
    Tables back;
    ASSERT_TRUE(Load_DALI2_Rules(file, back.functions, back.rules).Ok());
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(back.rules.Text(RC_Mnemonic, i + 1), texts[i]);
        EXPECT_EQ(back.functions.Text(FC_Value, i + 1), texts[i]);
        EXPECT_EQ(back.functions.Text(FC_Mnemonic, i + 1), texts[i]);
    }
}

// U+0001 and U+FFFF are not allowed in XML 1.0, so the writer drops them; the document then still
// parses and the Mnemonic reads "ab".
TEST(DALI2_File, CharactersXMLCannotHoldAreDroppedSoTheFileStaysReadable) {
    Tables t;
    Fill_Rule(t.rules, 1, {"Device", "Dimmer"});
    t.rules.Set_Text(RC_Mnemonic, 1, QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0xFFFF));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(DALI2_Rules_Bytes(t.functions, t.rules)));
    EXPECT_EQ(doc.documentElement()
                  .firstChildElement("DALI2_SetAccess_Rules")
                  .firstChildElement()
                  .attribute("Mnemonic"),
              "ab");
}

// Both a file that does not parse and one with another root element must empty both tables, even
// of text left from an earlier load, and report the kind and text line given in the table. The
// window message begins with that line's text and ends with the replacement notice, while the
// command-line message is a single line with no OK.
TEST(DALI2_File, FilesThatAreNotDALI2FilesLeaveBothTablesEmptyAndSayOKReplacesThem) {
    struct Case {
        const char* file;
        Load_Problem::Kind kind;
        int line;
        // Text that the reason must contain; the empty text in the second case matches any reason.
        const char* reason;
    };
    const Case cases[] = {
        {"DALI2_Access_broken.xml", Load_Problem::Not_Well_Formed, 904, "line"},
        {"DALI2_Access_other_root.xml", Load_Problem::Wrong_Root, Not_DALI2_File_Line, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Tables t;
        t.functions.Set_Text(FC_Function, 1, "left from before");
        const Load_Problem p = Load_DALI2_Rules(Data(c.file), t.functions, t.rules);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.Line(), c.line);
        EXPECT_TRUE(p.reason.Text(Texts::Default_Text).contains(QLatin1String(c.reason)))
            << p.reason.Text(Texts::Default_Text).toStdString();
        const QString window = p.Message(Texts::Default_Text);
        EXPECT_TRUE(window.startsWith(Texts::Default_Text(c.line)));
        EXPECT_TRUE(window.endsWith(Texts::Default_Text(DALI2_File_Replaced_Line)));
        const QString cli = p.Cli_Message(Texts::Default_Text);
        EXPECT_FALSE(cli.contains("OK") || cli.contains('\n')) << cli.toStdString();
        EXPECT_EQ(t.functions.Used_Rows(FC_Function), 0);
        EXPECT_EQ(t.rules.Used_Rows(RC_DevSen), 0);
    }
}

// A missing list loads as an empty table while the other list still loads, and the load reports
// success. Rule row 5 is set first to show that the rule table is cleared even when the file has
// no rule list.
TEST(DALI2_File, AMissingListIsAnEmptyOneAndTheOtherLoads) {
    struct Case {
        const char* what;
        QByteArray xml;
        int functions, rules;
    };
    const Case cases[] = {
        {"no rule list", {}, 1, 0}, // DALI2_Access_no_rules.xml
        {"no function list",
         "<DALI2_Access><DALI2_SetAccess_Rules><row DeviceSensor=\"Device\"/>"
         "<row DeviceSensor=\"Sensor\"/></DALI2_SetAccess_Rules></DALI2_Access>",
         0, 2},
        {"neither", "<DALI2_Access/>", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Temp_Program p;
        p.write("DALI2_Access.xml", c.xml);
        // An empty xml field selects the stored data file instead of the temporary one written
        // just above.
        const QString file = c.xml.isEmpty() ? Data("DALI2_Access_no_rules.xml") : p.path("DALI2_Access.xml");
        Tables t;
        t.rules.Set_Text(RC_DevSen, 5, "left from before");
        EXPECT_TRUE(Load_DALI2_Rules(file, t.functions, t.rules).Ok());
        EXPECT_EQ(t.functions.Used_Rows(FC_Function), c.functions);
        EXPECT_EQ(t.rules.Used_Rows(RC_DevSen), c.rules);
        EXPECT_TRUE(t.rules.Text(RC_DevSen, 5).isEmpty());
    }
}

// A well-formed file whose root is Par_Gen is refused as Wrong_Root, and the device grid keeps its
// initial values.
TEST(DALI_Devices_File, AFileOfAnotherKindLeavesInitialValuesAndSaysOKReplacesIt) {
    Temp_Program p;
    p.write("DALI_Access.xml", "<Par_Gen><DALI_ID_DEVICE_0>1</DALI_ID_DEVICE_0></Par_Gen>");
    Tables t;
    const Load_Problem problem = Load_DALI_Devices(p.path("DALI_Access.xml"), t.devices);
    EXPECT_EQ(problem.kind, Load_Problem::Wrong_Root);
    EXPECT_EQ(problem.Line(), Not_Device_File_Line);
    EXPECT_EQ(t.devices.Text(DC_Enable, 1), "N");
    EXPECT_TRUE(
        problem.Message(Texts::Default_Text).endsWith(Texts::Default_Text(Device_File_Replaced_Line)));
}

// Writes 253 function rows and 260 rule rows, more than the tables hold. The first rows are loaded
// up to the last table row (function 250, rule 256), and the rest are counted in the warning.
TEST(DALI2_File, RowsBeyondTheTablesAreLeftOutAndCounted) {
    Temp_Program p;
    QByteArray xml = "<DALI2_Access><DALI2_Functions_Rules>";
    for (int k = 1; k <= 253; ++k)
        xml += "<row Function=\"Set Out\" Mnemonic=\"f" + QByteArray::number(k) + "\"/>";
    xml += "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>";
    for (int r = 1; r <= 260; ++r)
        xml += "<row DeviceSensor=\"Device\" Mnemonic=\"r" + QByteArray::number(r) + "\"/>";
    xml += "</DALI2_SetAccess_Rules></DALI2_Access>";
    p.write("DALI2_Access.xml", xml);

    Tables t;
    const Load_Problem problem = Load_DALI2_Rules(p.path("DALI2_Access.xml"), t.functions, t.rules);
    EXPECT_EQ(problem.kind, Load_Problem::Too_Many_Rows);
    // 253 - 250 = 3 function rows and 260 - 256 = 4 rule rows are left out, 7 in all, the number
    // the message starts with.
    EXPECT_EQ(problem.Left_Out(), 3 + 4);
    EXPECT_EQ(problem.Line(), Too_Many_Rows_Line);
    EXPECT_TRUE(problem.Message(Texts::Default_Text).startsWith("Warning! 7 rows of this file"));
    // The command line says the same without the window's buttons.
    EXPECT_EQ(problem.Cli_Line(), Too_Many_Rows_Cli_Line);
    const QString cli = problem.Cli_Message(Texts::Default_Text);
    EXPECT_TRUE(cli.startsWith("Warning! 7 rows of this file")) << cli.toStdString();
    EXPECT_FALSE(cli.contains("OK") || cli.contains("Cancel")) << cli.toStdString();
    EXPECT_EQ(t.functions.Text(FC_Mnemonic, 250), "f250");
    EXPECT_EQ(t.rules.Text(RC_Mnemonic, 256), "r256");
}
