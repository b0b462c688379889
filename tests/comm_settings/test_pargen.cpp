// ParGen.xml: reader, writer and the confirmation checks.
#include "comm_settings/ParGen.h"
#include "comm_settings/ParGen_Check.h"
#include "common/Comon_State.h"
#include "test_support/Temp_Program.h"
#include "test_support/Test_Platform.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace UComon;
using namespace Comm_Settings;
using namespace Texts;

namespace {

// The trailing slash lets fixture names be appended directly.
const QString Data = QStringLiteral(DRAVIAN_TEST_DATA "/pargen/");

// Names of the root's child elements in file order.
QStringList Child_Names(const QByteArray& bytes) {
    // A parse failure fails the test through EXPECT but still returns, giving an empty list that
    // also fails the caller's comparison.
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(bytes));
    QStringList names;
    // Only element children are listed; comments and text nodes are skipped.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// The field table's order is the order the writer must use in the file.
QStringList Field_Names() {
    QStringList names;
    for (const TParGen_Field& f : ParGen_Fields())
        names << QString::fromLatin1(f.name);
    return names;
}

} // namespace

TEST(ParGen_File, MissingFileGivesTheDefaults) {
    Temp_Program p;
    TParGen v;
    // Setting a non-default value first shows that loading a missing file resets every field and
    // does not just leave the struct untouched.
    v.MTCPs_PORT = "1";
    EXPECT_TRUE(Load_ParGen(p.path("ParGen.xml"), v).missing);
    EXPECT_EQ(v, TParGen());
    // The defaults are joined into one string so a single comparison covers every text field.
    const QStringList texts = {v.MTCPs_IP1,  v.MTCPs_IP2,  v.MTCPs_IP3,  v.MTCPs_IP4,         v.MTCPs_SUB1,
                               v.MTCPs_SUB2, v.MTCPs_SUB3, v.MTCPs_SUB4, v.MTCPs_GAT1,        v.MTCPs_GAT2,
                               v.MTCPs_GAT3, v.MTCPs_GAT4, v.MTCPs_PORT, v.DALI_CONSOLE_PORT, v.DALI_TIMEOUT};
    EXPECT_EQ(texts.join(','), "192,168,0,10,255,255,255,0,192,168,0,1,502,10001,0");
    EXPECT_FALSE(v.MTCPs_EN_GAT || v.Modbus_TCP_Slave_DALI_Map || v.DALI_SWITCH_OFF || v.DALI_DISABLE_SCAN ||
                 v.DALI_ENABLE_DALI_2);
}

TEST(ParGen_File, MissingElementsTakeTheirOwnDefaults) {
    TParGen v;
    // Every field except the port must keep its default.
    ASSERT_TRUE(Load_ParGen(Data + "only_port.xml", v).Ok());
    TParGen expected;
    expected.MTCPs_PORT = "1502";
    EXPECT_EQ(v, expected);
}

TEST(ParGen_File, ReadsAHandEditedFileValueByValue) {
    TParGen v;
    ASSERT_TRUE(Load_ParGen(Data + "hand_edited.xml", v).Ok());
    // Texts are kept exactly as read; range and format checks happen later in `Check_ParGen`.
    EXPECT_EQ(v.MTCPs_IP1, "  10");  // as typed
    EXPECT_EQ(v.MTCPs_IP3, "");      // present but empty stays empty
    EXPECT_EQ(v.MTCPs_IP4, "10");    // names are compared with case
    EXPECT_EQ(v.MTCPs_PORT, "1502"); // the first of two counts
    EXPECT_EQ(v.DALI_TIMEOUT, "$FF");
    EXPECT_TRUE(v.DALI_ENABLE_DALI_2);
    // Each flag is true for only one spelling. The fixture's other spellings read as false instead
    // of failing the load.
    EXPECT_FALSE(v.MTCPs_EN_GAT);              // "true"
    EXPECT_FALSE(v.DALI_SWITCH_OFF);           // "yes"
    EXPECT_FALSE(v.Modbus_TCP_Slave_DALI_Map); // " 1"
    EXPECT_EQ(v.MTCPs_GAT4, "1");
    EXPECT_EQ(v.DALI_CONSOLE_PORT, "10001");
}

TEST(ParGen_File, NotWellFormedIsReportedWithAReasonAndGivesDefaults) {
    TParGen v;
    // A non-default value shows that a file that fails to parse also resets to the defaults.
    v.MTCPs_IP1 = "7";
    const File_Problem problem = Load_ParGen(Data + "not_well_formed.xml", v);
    EXPECT_EQ(problem.line, File_Not_Xml_Line);
    EXPECT_FALSE(problem.reason.Empty());
    EXPECT_EQ(v, TParGen());
}

TEST(ParGen_File, WritesRootCommentAndTheTwentyChildrenInOrder) {
    Temp_Program p;
    TParGen v;
    v.MTCPs_IP1 = "010";
    // The gateway flag defaults to off (see the first test), yet its octets are written as typed.
    v.MTCPs_GAT1 = "abc"; // gateway off: stored all the same
    v.DALI_SWITCH_OFF = true;
    v.DALI_ENABLE_DALI_2 = true;
    ASSERT_TRUE(Save_ParGen(p.path("ParGen.xml"), v));
    const QByteArray bytes = p.read("ParGen.xml");

    EXPECT_TRUE(bytes.startsWith("<Par_Gen>")) << bytes.constData(); // no declaration before the root
    EXPECT_TRUE(bytes.trimmed().endsWith("</Par_Gen>\n<!--SW_VERSION = 1.501-->")) << bytes.constData();
    EXPECT_EQ(Child_Names(bytes), Field_Names());
    EXPECT_TRUE(bytes.contains("<MTCPs_IP1>010</MTCPs_IP1>"));
    // Flags are written as 0 or 1.
    EXPECT_TRUE(bytes.contains("<MTCPs_EN_GAT>0</MTCPs_EN_GAT>"));
    EXPECT_TRUE(bytes.contains("<MTCPs_GAT1>abc</MTCPs_GAT1>"));
    EXPECT_TRUE(bytes.contains("<DALI_SWITCH_OFF>1</DALI_SWITCH_OFF>"));
    EXPECT_TRUE(bytes.contains("<DALI_ENABLE_DALI_2>1</DALI_ENABLE_DALI_2>"));
}

// The fixture's elements are out of order and include duplicates. Saving writes them in table
// order, reloading gives the same values, and a second save gives identical bytes.
TEST(ParGen_File, SavingOrdersAShuffledFileAndTwiceGivesTheSameBytes) {
    Temp_Program p;
    TParGen v;
    ASSERT_TRUE(Load_ParGen(Data + "hand_edited.xml", v).Ok());
    ASSERT_TRUE(Save_ParGen(p.path("a.xml"), v));
    TParGen again;
    ASSERT_TRUE(Load_ParGen(p.path("a.xml"), again).Ok());
    EXPECT_EQ(again, v);
    ASSERT_TRUE(Save_ParGen(p.path("b.xml"), again));
    EXPECT_EQ(p.read("a.xml"), p.read("b.xml"));
    EXPECT_EQ(Child_Names(p.read("a.xml")), Field_Names());
}

// Blanks, markup characters, CR LF and non-Latin text must all survive. Keeping the carriage
// return means the writer has to escape it, because XML readers turn a raw CR LF into a single
// line feed.
TEST(ParGen_File, EveryTextReadsBackAsTyped) {
    Temp_Program p;
    const QStringList texts = {"",    " 5",   "5 ",     "   ",       "\t",     "a<&>\"'b",
                               "1.5", "x\ty", "a\r\nb", "caf\u00e9", "\u4e2d", "-0x7FFFFFFF"};
    for (const QString& t : texts) {
        TParGen v;
        v.MTCPs_GAT2 = t;
        v.DALI_TIMEOUT = t;
        ASSERT_TRUE(Save_ParGen(p.path("ParGen.xml"), v));
        TParGen back;
        ASSERT_TRUE(Load_ParGen(p.path("ParGen.xml"), back).Ok()) << t.toStdString();
        EXPECT_EQ(back, v) << "[" << t.toStdString() << "] came back as [" << back.MTCPs_GAT2.toStdString()
                           << "]";
    }
}

TEST(ParGen_File, CharactersXmlCannotHoldNeverSpoilTheFile) {
    // Pasted control characters would make the file unreadable and lose every setting.
    Temp_Program p;
    TParGen v;
    // 0x01 and 0x1B cannot appear in XML 1.0. They are dropped on save, so "1", 0x01, "2", 0x1B
    // comes back as "12" and the other fields still load.
    v.MTCPs_GAT3 = QString("1") + QChar(0x01) + "2" + QChar(0x1B);
    v.MTCPs_PORT = "1502";
    ASSERT_TRUE(Save_ParGen(p.path("ParGen.xml"), v));
    TParGen back;
    ASSERT_TRUE(Load_ParGen(p.path("ParGen.xml"), back).Ok());
    EXPECT_EQ(back.MTCPs_GAT3, "12");
    EXPECT_EQ(back.MTCPs_PORT, "1502");
}

TEST(ParGen_File, AFailedSaveSaysWhyAndLeavesThePreviousFile) {
    Temp_Program p;
    TParGen v;
    v.MTCPs_PORT = "1502";
    File_Problem problem;
    // The parent folder "gone" does not exist, so the save fails and nothing is created.
    EXPECT_FALSE(Save_ParGen(p.path("gone/ParGen.xml"), v, &problem));
    EXPECT_FALSE(problem.reason.Empty());
    EXPECT_FALSE(QFile::exists(p.path("gone/ParGen.xml")));

    // A folder with the file's name makes opening the file for writing fail. The folder must still
    // be there afterwards.
    QDir().mkpath(p.path("dir/ParGen.xml")); // a folder where the file should be
    problem = {};
    EXPECT_FALSE(Save_ParGen(p.path("dir/ParGen.xml"), v, &problem));
    EXPECT_FALSE(problem.reason.Empty());
    EXPECT_TRUE(QFileInfo(p.path("dir/ParGen.xml")).isDir());
}

TEST(ParGen_File, ASaveIntoAReadOnlyFolderLeavesThePreviousFile) {
    DRAVIAN_SKIP_ON_WINDOWS("a read-only folder there still takes new files");
#ifndef _WIN32
    // Permissions do not stop the super-user, so the save would succeed and the test would prove
    // nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the super-user";
#endif
    Temp_Program p;
    QDir().mkpath(p.path("ro"));
    const QString file = p.path("ro/ParGen.xml");
    ASSERT_TRUE(Save_ParGen(file, TParGen()));
    const QByteArray before = p.read("ro/ParGen.xml");
    // The folder becomes read-only after a first successful save, so a file already exists and the
    // second save must fail without changing it.
    QFile::setPermissions(p.path("ro"), QFile::ReadOwner | QFile::ExeOwner);
    TParGen v;
    v.MTCPs_PORT = "1502";
    File_Problem problem;
    EXPECT_FALSE(Save_ParGen(file, v, &problem));
    EXPECT_FALSE(problem.reason.Empty());
    // Write permission is given back before the final check, so the folder is writable again
    // whatever that check finds.
    QFile::setPermissions(p.path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(p.read("ro/ParGen.xml"), before);
}

// ---- The checks ----

namespace {

// `edit` changes a default `TParGen`; `line` is the expected result line, which also keys the
// expected message.
struct Check_Case {
    const char* what;
    std::function<void(TParGen&)> edit;
    int line; // 0: passes
};

} // namespace

TEST(ParGen_Check, EachCheckIsReachedByExactlyItsInput) {
    // The checks run in a fixed order and the first failure is reported: with both IP4 and the
    // port bad, 414 wins. Gateway octets are checked only when `MTCPs_EN_GAT` is on. The time-out
    // is checked only when `DALI_SWITCH_OFF` is on: there 3600000 passes, while 3600001 and -1
    // fail. "$2710" is hex for 10000 and fails just as the decimal form does. The console port may
    // equal the Modbus port.
    const Check_Case cases[] = {
        {"defaults", [](TParGen&) {}, 0},
        {"IP1 256", [](TParGen& v) { v.MTCPs_IP1 = "256"; }, 411},
        {"IP2 -1", [](TParGen& v) { v.MTCPs_IP2 = "-1"; }, 412},
        {"IP3 empty", [](TParGen& v) { v.MTCPs_IP3 = ""; }, 413},
        {"IP4 1.5", [](TParGen& v) { v.MTCPs_IP4 = "1.5"; }, 414},
        {"SM1 letters", [](TParGen& v) { v.MTCPs_SUB1 = "ff"; }, 415},
        {"SM2 trailing blank", [](TParGen& v) { v.MTCPs_SUB2 = "255 "; }, 416},
        {"SM3 1000", [](TParGen& v) { v.MTCPs_SUB3 = "1000"; }, 417},
        {"SM4 $100", [](TParGen& v) { v.MTCPs_SUB4 = "$100"; }, 418},
        {"GAT1 letters, gateway on", [](TParGen& v) { v.MTCPs_EN_GAT = true, v.MTCPs_GAT1 = "abc"; }, 419},
        {"GAT2 256, gateway on", [](TParGen& v) { v.MTCPs_EN_GAT = true, v.MTCPs_GAT2 = "256"; }, 420},
        {"GAT3 empty, gateway on", [](TParGen& v) { v.MTCPs_EN_GAT = true, v.MTCPs_GAT3 = ""; }, 421},
        {"GAT4 -5, gateway on", [](TParGen& v) { v.MTCPs_EN_GAT = true, v.MTCPs_GAT4 = "-5"; }, 422},
        {"gateway off: any bytes", [](TParGen& v) { v.MTCPs_GAT1 = "abc", v.MTCPs_GAT4 = "999"; }, 0},
        {"port 10000", [](TParGen& v) { v.MTCPs_PORT = "10000"; }, 423},
        {"port $2710 is 10000", [](TParGen& v) { v.MTCPs_PORT = "$2710"; }, 423},
        {"port 65536", [](TParGen& v) { v.MTCPs_PORT = "65536"; }, 423},
        {"port 0 and 65535", [](TParGen& v) { v.MTCPs_PORT = "0", v.DALI_CONSOLE_PORT = "65535"; }, 0},
        {"console port 10000", [](TParGen& v) { v.DALI_CONSOLE_PORT = "10000"; }, 466},
        {"console port empty", [](TParGen& v) { v.DALI_CONSOLE_PORT = ""; }, 466},
        {"console port = Modbus port", [](TParGen& v) { v.DALI_CONSOLE_PORT = v.MTCPs_PORT = "1502"; }, 0},
        {"time-out 5000000, switch-off off", [](TParGen& v) { v.DALI_TIMEOUT = "5000000"; }, 0},
        {"time-out -1, switch-off off", [](TParGen& v) { v.DALI_TIMEOUT = "-1"; }, 0},
        {"time-out 5000000, switch-off on",
         [](TParGen& v) { v.DALI_SWITCH_OFF = true, v.DALI_TIMEOUT = "5000000"; }, 557},
        {"time-out -1, switch-off on", [](TParGen& v) { v.DALI_SWITCH_OFF = true, v.DALI_TIMEOUT = "-1"; },
         557},
        {"time-out 3600001, switch-off on",
         [](TParGen& v) { v.DALI_SWITCH_OFF = true, v.DALI_TIMEOUT = "3600001"; }, 557},
        {"time-out 3600000, switch-off on",
         [](TParGen& v) { v.DALI_SWITCH_OFF = true, v.DALI_TIMEOUT = "3600000"; }, 0},
        {"leading blanks and hex accepted",
         [](TParGen& v) {
             // Number texts may have leading blanks, a plus sign, and hex written with $, 0x or X.
             // So "$FF" is 255, "X0A" is 10 and "  0x1F6" is 502, while the trailing blank in "255
             // " fails.
             v.MTCPs_IP1 = "  10", v.MTCPs_IP2 = "$FF", v.MTCPs_IP3 = "0xff", v.MTCPs_IP4 = "X0A";
             v.MTCPs_SUB1 = "+255", v.MTCPs_PORT = "  0x1F6";
         },
         0},
        {"mask need not be contiguous", [](TParGen& v) { v.MTCPs_SUB1 = "0", v.MTCPs_SUB4 = "255"; }, 0},
        {"first failure wins", [](TParGen& v) { v.MTCPs_IP4 = "256", v.MTCPs_PORT = "10000"; }, 414},
    };
    for (const Check_Case& c : cases) {
        // Each case starts from the defaults, so only its own edit differs.
        TParGen v;
        c.edit(v);
        const Check_Result r = Check_ParGen(v);
        EXPECT_EQ(r.line, c.line) << c.what;
        EXPECT_EQ(r.ok(), c.line == 0) << c.what;
        if (c.line) {
            // The message must be exactly the text table's default text for that line.
            EXPECT_EQ(r.message, Default_Text(c.line)) << c.what;
        }
    }
}

TEST(ParGen_Check, FileCheckUsesTheWindowDefaultsAndNamesABadFile) {
    Temp_Program p;
    EXPECT_TRUE(Check_ParGen_File(p.path("ParGen.xml")).ok()); // missing: the defaults pass
    // This fixture has several bad values; the first failing check, 414, is the one reported.
    EXPECT_EQ(Check_ParGen_File(Data + "several_errors.xml").line, 414);

    const Check_Result bad = Check_ParGen_File(Data + "not_well_formed.xml");
    EXPECT_EQ(bad.line, 904);
    // A file that cannot be parsed gives the default text followed by the file's native path, all
    // on one line.
    EXPECT_TRUE(bad.message.startsWith(Default_Text(904)));
    EXPECT_TRUE(bad.message.contains(QDir::toNativeSeparators(Data + "not_well_formed.xml")));
    EXPECT_FALSE(bad.message.contains('\n'));
}
