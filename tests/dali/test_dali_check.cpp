// The confirmation checks of the DALI access editor, the condition that an event
// fixes, the function list of the rules, and the project check of dravian-cli.
#include "common/Comon_State.h"
#include "common/Decimal_Number.h"
#include "dali/DALI_Check.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "test_support/Temp_Program.h"

#include <gtest/gtest.h>

#include <functional>

using namespace DALI;
using UComon::Cell_Grid;

namespace {

struct Tables {
    Cell_Grid functions, rules;
    Tables() {
        Init_Function_Grid(functions);
        Init_Rule_Grid(rules);
        // Every rule row starts enabled, so a case that wants a rule skipped must clear its check
        // itself.
        for (int r = 1; r <= Rule_Count; ++r)
            rules.Set_Checked(RC_Enable, r, true);
    }
    // A function row: Function, Condition, Value, Next Function.
    void Function(int k, const QString& condition, const QString& value, const QString& next = QString()) {
        // A function name in the row makes it count as used; the rules' function bound follows the
        // count of such rows, as FunctionsUsedRowsSetTheBoundOfRules shows.
        functions.Set_Text(FC_Function, k, "Set Out");
        functions.Set_Text(FC_Condition, k, condition);
        functions.Set_Text(FC_Value, k, value);
        functions.Set_Text(FC_Next, k, next);
    }
    // A rule row that passes every check.
    void Good_Rule(int r) {
        // The cells fill RC_DevSen to RC_Position in that order, so the loop needs those columns
        // to be consecutive. Each number sits at the top of its range: the cases show that channel
        // 64, instance 256, command 256, time send 100000001 and position 1441 each fail.
        const QStringList cells = {"Device",    "Dimmer", "63",       "255", "255",
                                   "100000000", "0",      "0 - None", "1440"};
        for (int c = RC_DevSen; c <= RC_Position; ++c)
            rules.Set_Text(c, r, cells[c - RC_DevSen]);
    }
};

// The failure as "line row bound", or "OK".
std::string Outcome(const Tables& t, QChar separator = QLatin1Char('.')) {
    const auto f = Check_DALI2_Tables(t.functions, t.rules, separator);
    if (!f)
        return "OK";
    std::string s = std::to_string(f->line);
    for (int n : f->numbers)
        s += " " + std::to_string(n);
    return s;
}

} // namespace

TEST(DALI_Check, EachCheckReportsItsLineRowAndBound) {
    struct Case {
        const char* what;
        std::function<void(Tables&)> edit;
        std::string expected;
    };
    // Three good functions and two good rules, changed by each case.
    const Case cases[] = {
        {"all good", [](Tables&) {}, "OK"},
        {"empty condition", [](Tables& t) { t.functions.Set_Text(FC_Condition, 2, "  "); }, "2550 2"},
        {"button event needs Equal", [](Tables& t) { t.Function(2, "AND Logic with Value", "Short Press"); },
         "2564 2"},
        {"vacant needs NAND", [](Tables& t) { t.Function(3, "AND Logic with Value", "Vacant"); }, "2565 3"},
        {"occupied needs AND", [](Tables& t) { t.Function(1, "NAND Logic with Value", "Still Occupied"); },
         "2566 1"},
        {"value not a number", [](Tables& t) { t.Function(2, "When Greater to Value", "twelve"); }, "2551 2"},
        {"empty value", [](Tables& t) { t.Function(2, "When Greater to Value", ""); }, "2551 2"},
        {"event with a trailing blank is no event",
         [](Tables& t) { t.Function(2, "When Equal to Value", "Short Press "); }, "2551 2"},
        {"comma value", [](Tables& t) { t.Function(2, "When Greater to Value", "12,5"); }, "OK"},
        {"next function = F", [](Tables& t) { t.functions.Set_Text(FC_Next, 1, "3"); }, "OK"},
        {"next function > F", [](Tables& t) { t.functions.Set_Text(FC_Next, 2, "4"); }, "2552 2 3"},
        {"next function not a number", [](Tables& t) { t.functions.Set_Text(FC_Next, 3, "x"); }, "2552 3 3"},
        {"next function checked after all conditions",
         [](Tables& t) {
             // Rule 1 names next function 9, which is out of range, yet row 3's empty condition is
             // reported: every condition is checked before any next function.
             t.functions.Set_Text(FC_Next, 1, "9");
             t.functions.Set_Text(FC_Condition, 3, "");
         },
         "2550 3"},
        {"device type", [](Tables& t) { t.rules.Set_Text(RC_Type, 2, "Push Button"); }, "2529 2"},
        {"device type in other case", [](Tables& t) { t.rules.Set_Text(RC_Type, 2, "dimmer"); }, "2529 2"},
        {"sensor type",
         [](Tables& t) {
             // A Sensor row with the device type Dimmer is refused, while "Light Sensor" below
             // passes.
             t.rules.Set_Text(RC_DevSen, 1, "Sensor");
             t.rules.Set_Text(RC_Type, 1, "Dimmer");
         },
         "2530 1"},
        {"sensor with sensor type",
         [](Tables& t) {
             t.rules.Set_Text(RC_DevSen, 1, "Sensor");
             t.rules.Set_Text(RC_Type, 1, "Light Sensor");
         },
         "OK"},
        {"channel 64", [](Tables& t) { t.rules.Set_Text(RC_Channel, 2, "64"); }, "2531 2"},
        {"channel empty", [](Tables& t) { t.rules.Set_Text(RC_Channel, 2, ""); }, "2531 2"},
        {"instance 256", [](Tables& t) { t.rules.Set_Text(RC_Instance, 1, "256"); }, "2532 1"},
        {"instance hexadecimal", [](Tables& t) { t.rules.Set_Text(RC_Instance, 1, "$FF"); }, "OK"},
        {"command 256", [](Tables& t) { t.rules.Set_Text(RC_Command, 1, "256"); }, "2536 1"},
        {"command -1", [](Tables& t) { t.rules.Set_Text(RC_Command, 1, "-1"); }, "2536 1"},
        {"time send too long", [](Tables& t) { t.rules.Set_Text(RC_Time_Send, 2, "100000001"); }, "2533 2"},
        {"timeout with a trailing blank", [](Tables& t) { t.rules.Set_Text(RC_TimeOut, 2, "5 "); }, "2534 2"},
        {"function 3 of 3", [](Tables& t) { t.rules.Set_Text(RC_Function, 1, "3 - x"); }, "OK"},
        {"function 4 of 3", [](Tables& t) { t.rules.Set_Text(RC_Function, 1, "4 - x"); }, "2553 1 3"},
        {"function without a blank", [](Tables& t) { t.rules.Set_Text(RC_Function, 2, "7"); }, "2553 2 3"},
        {"function empty", [](Tables& t) { t.rules.Set_Text(RC_Function, 2, " "); }, "OK"},
        {"position 1441", [](Tables& t) { t.rules.Set_Text(RC_Position, 2, "1441"); }, "2535 2 1440"},
        {"disabled rule is not checked",
         [](Tables& t) {
             // Clearing the check skips the whole row, so even channel 999 passes.
             t.rules.Set_Checked(RC_Enable, 2, false);
             t.rules.Set_Text(RC_Channel, 2, "999");
         },
         "OK"},
        {"rule after an empty row is not checked",
         [](Tables& t) {
             // Row 3 is empty, so row 4 is never reached even though its channel is 999: the check
             // stops at the first empty rule row.
             t.rules.Set_Text(RC_Channel, 4, "999");
             t.rules.Set_Text(RC_DevSen, 4, "Device");
         },
         "OK"},
        {"functions come before rules",
         [](Tables& t) {
             // Both tables fail here; the function failure is the one reported, because functions
             // are checked before rules.
             t.rules.Set_Text(RC_Channel, 1, "999");
             t.functions.Set_Text(FC_Condition, 1, "");
         },
         "2550 1"},
    };
    for (const Case& c : cases) {
        // A fresh Tables for each case keeps one case's edits out of the next.
        Tables t;
        // Each base value matches its condition: a button event with Equal, a number with Greater,
        // and Vacant with NAND, as Condition_For_Event gives them.
        t.Function(1, "When Equal to Value", "Short Press");
        t.Function(2, "When Greater to Value", "12.5");
        t.Function(3, "NAND Logic with Value", "Vacant");
        t.Good_Rule(1);
        t.Good_Rule(2);
        c.edit(t);
        // Outcome checks with '.' as the separator, yet the "comma value" case passes, because
        // Text_To_Float takes both separators.
        EXPECT_EQ(Outcome(t), c.expected) << c.what;
    }
}

TEST(DALI_Check, FunctionsUsedRowsSetTheBoundOfRules) {
    // With no used function rows the bound is 0, so "1 - " fails with bound 0. After two rows are
    // filled, "7 - " fails with bound 2.
    Tables t; // no functions: only "0 - None" may be named
    t.Good_Rule(1);
    EXPECT_EQ(Outcome(t), "OK");
    t.rules.Set_Text(RC_Function, 1, "1 - ");
    EXPECT_EQ(Outcome(t), "2553 1 0");
    t.Function(1, "No Condition", "0");
    t.Function(2, "No Condition", "0");
    t.rules.Set_Text(RC_Function, 1, "7 - ");
    EXPECT_EQ(Outcome(t), "2553 1 2");
}

TEST(DALI_Check, BothDecimalSeparatorsPassWhateverTheUsersOne) {
    // Both separators are accepted whatever s is. Blanks are trimmed and exponents are read, but a
    // second separator, trailing text, "inf" and values beyond float range such as 1e40 are
    // refused.
    for (QChar s : {QLatin1Char(','), QLatin1Char('.')}) {
        for (const char* text : {"12,5", "12.5", " 12.5 ", "-3", "1e3"}) {
            float v = 0;
            EXPECT_TRUE(UComon::Text_To_Float(text, s, v)) << text;
            // Only "12,5", "12.5" and " 12.5 " contain "12"; each must give 12.5.
            if (QByteArray(text).contains("12")) {
                EXPECT_FLOAT_EQ(v, 12.5f);
            }
        }
        for (const char* text : {"abc", "", "1,2,3", "12.5x", "inf", "1e40"}) {
            float v;
            EXPECT_FALSE(UComon::Text_To_Float(text, s, v)) << text;
        }
    }
    // Read_Decimal_Separator reports the environment's separator, so only its being ',' or '.' is
    // checked.
    const QChar user = UComon::Read_Decimal_Separator();
    EXPECT_TRUE(user == QLatin1Char(',') || user == QLatin1Char('.'));
}

TEST(DALI_Tables, ConditionForEventFollowsTheEventClass) {
    // The event names are matched exactly and by case: "short press" gives no condition, and
    // neither does a number.
    EXPECT_EQ(Condition_For_Event("Short Press"), "When Equal to Value");
    EXPECT_EQ(Condition_For_Event("Button Stuck"), "When Equal to Value");
    EXPECT_EQ(Condition_For_Event("Vacant"), "NAND Logic with Value");
    EXPECT_EQ(Condition_For_Event("Presence Sensor"), "NAND Logic with Value");
    EXPECT_EQ(Condition_For_Event("Still Occupied"), "AND Logic with Value");
    EXPECT_EQ(Condition_For_Event("Movement"), "AND Logic with Value");
    EXPECT_EQ(Condition_For_Event("12.5"), "");
    EXPECT_EQ(Condition_For_Event("short press"), "");
    EXPECT_EQ(Events().size(), 17);
    EXPECT_EQ(Targets().size(), 81);
    EXPECT_EQ(Targets()[80], "DALI Broadcast");
}

TEST(DALI_Tables, FunctionChoicesHoldEveryFunctionRow) {
    Cell_Grid f;
    Init_Function_Grid(f);
    f.Set_Text(FC_Function, 1, "Set Out");
    f.Set_Text(FC_Mnemonic, 1, "hall");
    const QStringList l = Function_Choices(f);
    // One "0 - None" entry plus one per function row, 1 to 250, for 251 in all. A row without a
    // mnemonic still appears as "k - ".
    ASSERT_EQ(l.size(), 251);
    EXPECT_EQ(l[0], "0 - None");
    EXPECT_EQ(l[1], "1 - hall");
    EXPECT_EQ(l[2], "2 - ");
    EXPECT_EQ(l[250], "250 - ");
    // Check_ReCall_Level returns a known level unchanged and "None" for any other text, including
    // a different case.
    EXPECT_EQ(Check_ReCall_Level("Recall Min-Max Level for Switch"), "Recall Min-Max Level for Switch");
    EXPECT_EQ(Check_ReCall_Level("Recall min-max level for switch"), "None");
}

// A missing file passes, a damaged one fails with its line and message, and a rule list may be
// absent. The out-of-range case has one used function, so "2 - x" is refused with bound 1.
TEST(DALI_Project_Check, ReportsTheFirstFailureAsTheWindowDoes) {
    Temp_Program p;
    struct Case {
        const char* what;
        QByteArray devices, rules;
        bool ok;
        int line;
        const char* message;
    };
    const QByteArray good_function =
        "<DALI2_Access><DALI2_Functions_Rules><row Function=\"Set Out\" Condition=\"When Equal to Value\" "
        "Value=\"Short Press\"/></DALI2_Functions_Rules><DALI2_SetAccess_Rules>";
    const Case cases[] = {
        {"no files", {}, {}, true, 0, ""},
        {"damaged device file",
         "<DALI_Access>",
         {},
         false,
         904,
         "Error! The file is not a valid XML document: "},
        {"rules without root",
         {},
         "<Other/>",
         false,
         Not_DALI2_File_Line,
         "Error! This file is not a DALI-2 rule file: its root element is not DALI2_Access."},
        {"devices of another kind",
         "<Par_Gen/>",
         {},
         false,
         Not_Device_File_Line,
         "Error! This file is not a DALI device file"},
        {"rules without their rule list",
         {},
         "<DALI2_Access><DALI2_Functions_Rules/></DALI2_Access>",
         true,
         0,
         ""},
        {"a rule out of range",
         {},
         good_function + "<row DeviceSensor=\"Device\" Type=\"Dimmer\" ChannelNumber=\"1\" Instance=\"0\" "
                         "Command=\"0\" TimeSend=\"0\" TimeOut=\"0\" Function=\"2 - x\" Position=\"0\"/>"
                         "</DALI2_SetAccess_Rules></DALI2_Access>",
         false,
         2553,
         "Set Access - Error Row 1!! Function Must be between 0 and 1"},
        {"a good project",
         {},
         good_function + "<row Enable=\"N\" DeviceSensor=\"Device\"/></DALI2_SetAccess_Rules></DALI2_Access>",
         true,
         0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed first, so no case sees files left by the previous one.
        QFile::remove(p.path("DALI_Access.xml"));
        QFile::remove(p.path("DALI2_Access.xml"));
        if (!c.devices.isEmpty())
            p.write("DALI_Access.xml", c.devices);
        if (!c.rules.isEmpty())
            p.write("DALI2_Access.xml", c.rules);
        const Check_Result r = Check_DALI_Project(p.dir());
        EXPECT_EQ(r.ok(), c.ok);
        EXPECT_EQ(r.line, c.line);
        // Only the expected prefix is compared, since a damaged XML message goes on with text from
        // the parser.
        EXPECT_EQ(r.message.left(qstrlen(c.message)), QLatin1String(c.message));
        // The message has to fit on one line with no button text, and the project check produces
        // no warnings here.
        EXPECT_FALSE(r.message.contains(QLatin1Char('\n')));
        EXPECT_FALSE(r.message.contains("OK replaces")); // the window's buttons are not here
        EXPECT_TRUE(r.warnings.isEmpty());
    }
}
