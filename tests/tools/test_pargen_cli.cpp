// dravian-cli check: the communication settings, then the DALI files after them.
#include "comm_settings/ParGen.h"
#include "test_support/Run_Cli.h"
#include "test_support/Temp_Program.h"

#include <gtest/gtest.h>

using namespace UComon;
using namespace Comm_Settings;

// check prints "OK" and exits 0, or prints one line "<number>: <message>" for the first check that
// fails and exits 1.
TEST(ParGen_Cli, CheckReportsOKOrTheFirstFailure) {
    Temp_Program p;
    // Writing bin/.keep creates the project folder; a folder that does not exist is a usage error
    // instead, as CheckUsageErrorsExit2 shows.
    p.write("PROJECTS/Empty/bin/.keep", "");
    Cli_Run r = Run_Dravian_Cli({"check", p.path("PROJECTS/Empty")});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "OK\n"); // no ParGen.xml: the defaults the window would show

    // Several values are wrong here (IP part 4 is 256, the port is 10000, the gateway is "x"), but
    // only the first failing check, on IP part 4, is reported.
    p.write("PROJECTS/Bad/ParGen.xml", "<Par_Gen><MTCPs_IP4>256</MTCPs_IP4><MTCPs_PORT>10000</MTCPs_PORT>"
                                       "<MTCPs_EN_GAT>0</MTCPs_EN_GAT><MTCPs_GAT1>x</MTCPs_GAT1></Par_Gen>");
    r = Run_Dravian_Cli({"check", p.path("PROJECTS/Bad")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "414: Error Modbus TCP Slave!! IP Address 4 must be between 0 and 255\n");

    // Save_ParGen writes a well-formed file from TParGen's defaults, so only the DALI time-out,
    // one above 3600000 ms, fails.
    TParGen v;
    v.DALI_SWITCH_OFF = true;
    v.DALI_TIMEOUT = "3600001";
    p.write("PROJECTS/Late/bin/.keep", "");
    ASSERT_TRUE(Save_ParGen(p.path("PROJECTS/Late/ParGen.xml"), v));
    r = Run_Dravian_Cli({"check", p.path("PROJECTS/Late")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "557: Error DALI!! TimeOut must be between 0 and 3600000 ms\n");
}

// A file that is not well-formed is reported as one line with code 904 that names the file.
TEST(ParGen_Cli, CheckNamesAFileThatIsNotWellFormed) {
    Temp_Program p;
    p.write("PROJECTS/Broken/ParGen.xml", "<Par_Gen><MTCPs_PORT>502</Par_Gen>");
    const Cli_Run r = Run_Dravian_Cli({"check", p.path("PROJECTS/Broken")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.out.startsWith("904: ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("ParGen.xml")) << r.out.toStdString();
    EXPECT_EQ(r.out.count('\n'), 1) << r.out.toStdString();
}

// A missing or extra argument and a project folder that does not exist all exit 2, with nothing on
// stdout and the folder named on stderr.
TEST(ParGen_Cli, CheckUsageErrorsExit2) {
    Temp_Program p;
    EXPECT_EQ(Run_Dravian_Cli({"check"}).exit_code, 2);
    EXPECT_EQ(Run_Dravian_Cli({"check", p.path("a"), p.path("b")}).exit_code, 2);
    const Cli_Run r = Run_Dravian_Cli({"check", p.path("no_such_project")});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("no_such_project"));
}

// With no ParGen.xml the communication checks pass on their defaults, so the broken DALI file is
// reported; once ParGen.xml holds a bad port, that failure is printed instead.
TEST(ParGen_Cli, CheckRunsTheDALIChecksAfterTheCommunicationChecks) {
    Temp_Program p;
    const QByteArray broken_dali = "<DALI2_Access><Rules><Row";
    p.write("PROJECTS/Dali/DALI2_Access.xml", broken_dali);
    Cli_Run r = Run_Dravian_Cli({"check", p.path("PROJECTS/Dali")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.out.startsWith("904: ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("DALI2_Access.xml")) << r.out.toStdString();

    // A communication failure comes first.
    p.write("PROJECTS/Dali/ParGen.xml", "<Par_Gen><MTCPs_PORT>10000</MTCPs_PORT></Par_Gen>");
    r = Run_Dravian_Cli({"check", p.path("PROJECTS/Dali")});
    EXPECT_EQ(r.out,
              "423: Error Modbus TCP Slave!! PORT must be between 0 and 65535 and different from 10000\n");
}

// With 258 rows, the warning that 2 rows do not fit shows that 256 are taken; it goes to stderr as
// a single line without dialogue button words, and the rows that fit are still checked.
TEST(ParGen_Cli, CheckTellsRowsThatDoNotFitOnStderrAndGoesOn) {
    struct Case {
        const char* what;
        const char* bad_row; // a rule within the table that fails its check, or none
        int exit_code;
        QByteArray out;
    };
    const Case cases[] = {
        {"good rows", "", 0, "OK\n"},
        {"a bad row", "<row DeviceSensor=\"Device\" Type=\"Dimmer\" ChannelNumber=\"64\"/>", 1,
         "2531: Set Access - Error Row 1!! Channel Number Must be Between 0 and 63\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Temp_Program p;
        QByteArray xml = "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules>";
        xml += c.bad_row;
        // The bad row, if any, is added first, so it is row 1, and the disabled rows pad the table
        // until "<row" occurs 258 times.
        while (xml.count("<row") < 258)
            xml += "<row Enable=\"N\" DeviceSensor=\"Device\"/>";
        p.write("PROJECTS/Long/DALI2_Access.xml", xml + "</DALI2_SetAccess_Rules></DALI2_Access>");
        const Cli_Run r = Run_Dravian_Cli({"check", p.path("PROJECTS/Long")});
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(r.err.startsWith("warning: 2577: Warning! 2 rows of this file do not fit"))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("DALI2_Access.xml"));
        // No OK or Cancel means the warning is only printed, not asked as a question.
        EXPECT_FALSE(r.err.contains("OK") || r.err.contains("Cancel")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1);
    }
}
