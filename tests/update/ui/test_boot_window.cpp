// The update window: address boxes, presence check, job and updater start.
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"
#include "common/Comon_State.h"
#include "common/UMessages.h"
#include "common/UStyle.h"
#include "test_support/Recorder.h"
#include "test_support/Temp_Program.h"
#include "test_support/Test_Platform.h"
#include "update/Run_Program.h"
#include "update/UBoot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace UComon;
using namespace UBoot;

namespace {

// Program is a temporary program folder: start writes the master files, creates every form against
// that folder and shortens the presence check, and the destructor destroys all forms, so each test
// gets new forms and new state.
struct Program : Temp_Program {
    Program() {}
    void start() {
        // The firmware and web files that the update options name.
        for (const char* f :
             {"MASTER/Sim51730.sim", "MASTER/Sim51730_ESP32.sim", "MASTER/web_files_dali.bin"})
            write(f, "firmware");
        Forms::Create_All(dir());
        // A 20 ms reply wait and a 150 ms check keep runs with the fake echo short; the loopback
        // test raises both for a real network answer.
        boot()->Ping_Reply_Wait_Ms = 20;
        boot()->Ping_Check_Ms = 150;
    }
    ~Program() { Forms::Destroy_All(); }
    TFBoot* boot() const { return Forms::FBoot; }
    // An updater that notes each run, its arguments and the job it found.
    void add_updater(const QByteArray& extra = {}) const {
        // Each run appends its argument count to runs.txt, so one run with no arguments leaves
        // "0\n", and the job file is copied to job_seen.xml for the test to read; extra lines,
        // such as a sleep or a log and an exit code, run after these.
        write("Ethernet_Update", "#!/bin/sh\nd=\"$(dirname \"$0\")\"\necho \"$#\" >> \"$d/runs.txt\"\n"
                                 "cp \"$d/Ethernet_Update.xml\" \"$d/job_seen.xml\"\n" +
                                     extra + "\n");
        QFile::setPermissions(path("Ethernet_Update"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// Stands in for the system's ICMP client: replies as told, request by request.
struct Echo_Script {
    // Request n gets entry n-1, and requests past the end get the last entry, so {true, false}
    // answers the first request and no later one.
    QList<bool> replies = {true}; // the last one repeats
    QString send_error;
    int requests = 0;
    QList<quint32> addresses;
    // Wait_Reply takes this out with std::exchange before calling it, so it runs once even when it
    // presses the button again and a new check starts.
    std::function<void()> while_waiting; // runs during the first wait for a reply
};

struct Fake_Echo : UBoot::Echo_Client {
    explicit Fake_Echo(Echo_Script* s) : s(s) {}
    bool Send_Request(quint32 address, int size, QString* reason) override {
        EXPECT_EQ(size, 1024);
        // A non-empty send_error makes every send fail without counting a request or noting an
        // address.
        if (!s->send_error.isEmpty()) {
            *reason = s->send_error;
            return false;
        }
        ++s->requests;
        s->addresses << address;
        return true;
    }
    int Wait_Reply(int) override {
        if (auto f = std::exchange(s->while_waiting, nullptr))
            f();
        // requests - 1 picks the reply for the newest request, and std::min holds the index at the
        // last entry once the list runs out.
        const bool reply = s->replies[std::min<qsizetype>(s->requests - 1, s->replies.size() - 1)];
        // A non-zero count stands for a reply and 0 for none.
        return reply ? 1032 : 0;
    }
    Echo_Script* s;
};

void Use(TFBoot* boot, Echo_Script& s) {
    // The factory keeps a reference to s, so the script must outlive every check made by this
    // window; each test keeps it in scope for that.
    boot->Ping_Factory = [&s] { return std::make_unique<Fake_Echo>(&s); };
}

// t must hold four texts, one for each box in order.
void Set_Boxes(TFBoot* b, const QStringList& t) {
    b->E_IP1->setText(t[0]);
    b->E_IP2->setText(t[1]);
    b->E_IP3->setText(t[2]);
    b->E_IP4->setText(t[3]);
}

QStringList Boxes(TFBoot* b) {
    return {b->E_IP1->text(), b->E_IP2->text(), b->E_IP3->text(), b->E_IP4->text()};
}

// Shows the window modally and plays the user inside it.
void In_Window(Recorder& r, std::function<void(TFBoot*)> play) {
    // The Recorder takes the next modal dialog, runs play inside it while it is shown, then closes
    // it as rejected, so Show_Modal returns when play is done.
    r.next_modal([play](QDialog* d) {
        play(static_cast<TFBoot*>(d));
        return int(QDialog::Rejected);
    });
    Show_Modal(Forms::FBoot);
}

} // namespace

// When the window opens, a stored address of four dot-separated parts is copied into the boxes as
// text, leading zeros included; any other value leaves the boxes as they were.
TEST(Boot_Window, BoxesFilledFromTheStoredAddress) {
    struct Case {
        const char* device_ip;
        QStringList boxes;
    } cases[] = {
        {"192.168.2.205", {"192", "168", "2", "205"}},
        {"010.001.000.009", {"010", "001", "000", "009"}},
        {"192.168.2", {"7", "7", "7", "7"}}, // does not split: the boxes keep their texts
        {"", {"7", "7", "7", "7"}},
    };
    for (const Case& c : cases) {
        Program p;
        Recorder r;
        p.start();
        Set_Boxes(p.boot(), {"7", "7", "7", "7"});
        // The address is set after the boxes are filled with 7s, so what the boxes show can only
        // come from the window opening.
        Device_IP = c.device_ip;
        In_Window(r, [&](TFBoot* b) { EXPECT_EQ(Boxes(b), c.boxes) << c.device_ip; });
    }
}

TEST(Boot_Window, TypingAnAddressMovesThroughTheBoxes) {
    Program p;
    Recorder r;
    p.start();
    In_Window(r, [](TFBoot* b) {
        Set_Boxes(b, {"", "", "", ""});
        b->E_IP1->setFocus();
        // A point moves the focus to the next box and is not typed; in the fourth box it has
        // nowhere to go and is dropped.
        for (const QChar c : QStringLiteral("192.168.2.205.")) // the last point is dropped too
            QTest::keyClick(b->focusWidget(), c.toLatin1());
        EXPECT_EQ(Boxes(b), (QStringList{"192", "168", "2", "205"}));
        EXPECT_EQ(b->focusWidget(), b->E_IP4);
        // Any other key is taken as it is: no digit filter, no length limit.
        QTest::keyClicks(b->E_IP4, "x1234");
        EXPECT_EQ(b->E_IP4->text(), "205x1234");
    });
}

TEST(Boot_Window, FormAndTexts) {
    Program p;
    Recorder r;
    p.start();
    // These globals are set before the window opens, which reads them into the option list and the
    // read-back box.
    Update_Option = 2;
    Read_Back = false;
    In_Window(r, [](TFBoot* b) {
        EXPECT_EQ(b->windowTitle(), "Update Device by Ethernet (UDP)");
        EXPECT_EQ(b->L_SW_Desc->text(), "Update Device Using the Ethernet Port");
        EXPECT_EQ(b->size(), QSize(449, 230));
        EXPECT_TRUE(b->P_IP_Address->isVisible());
        EXPECT_TRUE(b->P_Options->isVisible());
        EXPECT_FALSE(b->P_Serial->isVisible());
        EXPECT_FALSE(b->P_Eth_Search->isVisible());
        EXPECT_FALSE(b->L_Update_Running->isVisible());
        EXPECT_EQ(b->CB_Update_Options->count(), 3);
        EXPECT_EQ(b->CB_Update_Options->itemText(1), "Firmware");
        EXPECT_EQ(b->CB_Update_Options->currentIndex(), 2);
        EXPECT_FALSE(b->CB_Update_Option_Read_Back->isChecked());
        EXPECT_EQ(b->Btn_Update->text(), "Execute Update Firmware");
        EXPECT_EQ(b->E_IP3->toolTip(), "Insert third byte of IP Address");
    });
    // A language change refills the option list.
    Text_Table[816] = QStringLiteral("Nur Firmware");
    Text_Table[820] = QStringLiteral("Aktualisieren");
    // The language change on the main form reaches the boot window: entry 816 becomes option 1's
    // text and entry 820 the button's text.
    Forms::FDravianFirmWare->Change_Language();
    EXPECT_EQ(p.boot()->CB_Update_Options->itemText(1), "Nur Firmware");
    EXPECT_EQ(p.boot()->Btn_Update->text(), "Aktualisieren");
}

// ping_res is 1 when the converter answered and 2 when the check's time ran out without an answer;
// 0 below means no request was sent.
TEST(Boot_Ping, OutcomesOfTheCheck) {
    struct Case {
        QList<bool> replies;
        bool result;
        int ping_res;
    } cases[] = {
        {{true}, true, 1},         // two replies end the check at once
        {{false}, false, 2},       // nothing until the check's time is up
        {{true, false}, false, 2}, // the last request decides
        {{false, true, true}, true, 1},
    };
    Program p;
    p.start();
    for (const Case& c : cases) {
        Echo_Script s;
        s.replies = c.replies;
        Use(p.boot(), s);
        Set_Boxes(p.boot(), {"127", "0", "0", "010"});
        EXPECT_EQ(p.boot()->Send_Ping(), c.result);
        EXPECT_EQ(p.boot()->ping_res, c.ping_res);
        EXPECT_EQ(s.addresses.value(0), 0x7F00000Au); // the boxes read as decimal numbers
        // With every request answered the check ends after exactly two requests; any other list
        // keeps it asking until Ping_Check_Ms is used up.
        if (c.replies == QList<bool>{true})
            EXPECT_EQ(s.requests, 2);
        else
            EXPECT_GE(s.requests, 2);
    }
    // The system refuses the request: no outcome, and its reason is kept.
    Echo_Script refused;
    refused.send_error = QStringLiteral("Operation not permitted");
    Use(p.boot(), refused);
    EXPECT_FALSE(p.boot()->Send_Ping());
    // ping_res stays 0, not 2, so a request the system refused can be told apart from a converter
    // that did not answer.
    EXPECT_EQ(p.boot()->ping_res, 0);
    EXPECT_EQ(p.boot()->Ping_Error, "Operation not permitted");
    // Boxes that make no address: nothing is sent.
    Echo_Script none;
    Use(p.boot(), none);
    // "zero" is not a number, so no address can be made and the check sends nothing at all.
    Set_Boxes(p.boot(), {"127", "0", "zero", "1"});
    EXPECT_FALSE(p.boot()->Send_Ping());
    EXPECT_EQ(p.boot()->ping_res, 0);
    EXPECT_EQ(none.requests, 0);
}

TEST(Boot_Ping, ARealEchoFromTheLoopbackAddress) {
    Program p;
    p.start();
    p.boot()->Ping_Reply_Wait_Ms = 400;
    p.boot()->Ping_Check_Ms = 5000;
    Set_Boxes(p.boot(), {"127", "0", "0", "1"});
    const bool answered = p.boot()->Send_Ping();
    // The test skips only when there was no answer and the system gave a reason; a silent timeout
    // with no error still fails the test.
    if (!answered && !p.boot()->Ping_Error.isEmpty())
        GTEST_SKIP() << "the system allows no ICMP here: " << p.boot()->Ping_Error.toStdString();
    EXPECT_TRUE(answered);
    EXPECT_EQ(p.boot()->ping_res, 1);
}

// Without an answer a warning naming the address is shown, and the stored address, the job file
// and the updater are all left alone.
TEST(Boot_Update, NoAnswerWarnsAndChangesNothing) {
    Program p;
    Recorder r;
    p.start();
    p.add_updater();
    Echo_Script s;
    s.replies = {false};
    Use(p.boot(), s);
    Device_IP = "192.168.2.205";
    In_Window(r, [](TFBoot* b) {
        Set_Boxes(b, {"127", "0", "0", "9"});
        QTest::mouseClick(b->Btn_Update, Qt::LeftButton);
        EXPECT_TRUE(b->isVisible()); // the window stays open
    });
    EXPECT_EQ(r.lines(), QList<int>{836});
    EXPECT_EQ(r.messages.value(0).kind, Msg_Kind::Warning);
    EXPECT_EQ(r.messages.value(0).text, "Device Not Found!\nNo answer to the echo requests from 127.0.0.9");
    EXPECT_EQ(Device_IP, "192.168.2.205");
    EXPECT_FALSE(QFile::exists(p.path("Ethernet_Update.xml")));
    EXPECT_FALSE(QFile::exists(p.path("runs.txt")));
}

TEST(Boot_Update, RefusedIcmpNamesTheSystemsReason) {
    Program p;
    Recorder r;
    p.start();
    Echo_Script s;
    s.send_error =
        QStringLiteral("ICMP datagram socket: Permission denied; raw ICMP socket: Operation not permitted");
    Use(p.boot(), s);
    // The boxes keep what the window put in them; every request fails to send, so the check ends
    // with error message 840 instead of the no-answer warning.
    In_Window(r, [](TFBoot* b) { b->Btn_UpdateClick(); });
    // Not the address's fault: the headline says so, the system's words follow.
    ASSERT_EQ(r.lines(), QList<int>{840});
    EXPECT_EQ(r.messages[0].kind, Msg_Kind::Error);
    EXPECT_TRUE(
        r.messages[0].text.startsWith(T(840) + "\nThe system refused the echo request: ICMP datagram"));
    EXPECT_TRUE(r.messages[0].text.contains("raw ICMP socket: Operation not permitted"));
    EXPECT_FALSE(r.messages[0].text.contains("Check the Ip Address"));
    // An address that cannot be used at all: the line alone.
    Echo_Script ok;
    Use(p.boot(), ok);
    In_Window(r, [](TFBoot* b) {
        // 300 does not fit in one address byte, so only the address message is shown and no job is
        // written.
        Set_Boxes(b, {"300", "0", "0", "1"});
        b->Btn_UpdateClick();
    });
    EXPECT_EQ(r.messages.last().text, "Error!!! Check the Ip Address");
    EXPECT_FALSE(QFile::exists(p.path("Ethernet_Update.xml")));
}

TEST(Boot_Update, AnAnswerStoresTheChoiceWritesTheJobAndRunsTheUpdater) {
    DRAVIAN_SKIP_ON_WINDOWS("the stand-in updater of these tests is a shell script");
    Program p;
    Recorder r;
    p.start();
    p.add_updater();
    Echo_Script s;
    Use(p.boot(), s);
    In_Window(r, [](TFBoot* b) {
        Set_Boxes(b, {"127", "0", "0", "010"});
        // Option 2 sends the configuration alone, which is why the job names no firmware file.
        b->CB_Update_Options->setCurrentIndex(2);
        b->CB_Update_Option_Read_Back->setChecked(false);
        b->Btn_UpdateClick();
        b->Btn_UpdateClick(); // the same job again, the updater again
        EXPECT_TRUE(b->isVisible());
    });
    EXPECT_TRUE(r.lines().isEmpty());
    // The address is stored as it was typed, leading zero kept, although the request went to
    // 127.0.0.10.
    EXPECT_EQ(Device_IP, "127.0.0.010"); // as typed
    EXPECT_EQ(Update_Option, 2);
    EXPECT_FALSE(Read_Back);
    EXPECT_EQ(p.read("runs.txt"), "0\n0\n"); // twice, with no arguments
    const QByteArray job = p.read("job_seen.xml");
    EXPECT_TRUE(job.contains("<IP_Address_Dev>127.0.0.010</IP_Address_Dev>"));
    EXPECT_TRUE(job.contains("<Ope_Read_Back>0</Ope_Read_Back>"));
    EXPECT_FALSE(job.contains("Sim51730.sim")); // configuration only
}

TEST(Boot_Update, WhileTheUpdaterRunsTheWindowPaintsButTakesNoInput) {
    DRAVIAN_SKIP_ON_WINDOWS("the stand-in updater of these tests is a shell script");
    Program p;
    Recorder r;
    p.start();
    // The one-second sleep keeps the updater running while the 300 ms timer fires inside the wait.
    p.add_updater("sleep 1");
    Echo_Script s;
    Use(p.boot(), s);
    bool running_shown = false, timer_ran = false;
    In_Window(r, [&](TFBoot* b) {
        // The timer fires during Btn_UpdateClick's wait: timers and painting go on, but the Cancel
        // click and Escape would close the window if input got through.
        QTimer::singleShot(300, b, [&, b] {
            timer_ran = true; // the event loop goes on
            running_shown = b->L_Update_Running->isVisible();
            QTest::mouseClick(b->Btn_Cancel, Qt::LeftButton);
            QTest::keyClick(b, Qt::Key_Escape);
        });
        b->Btn_UpdateClick();
        // Events queued during the wait are handled here, so a click or key that was only held
        // back would close the window now.
        QApplication::processEvents();
        EXPECT_TRUE(b->isVisible()); // neither the click nor the key arrived, not even late
        EXPECT_FALSE(b->L_Update_Running->isVisible());
    });
    EXPECT_TRUE(timer_ran);
    EXPECT_TRUE(running_shown);
    EXPECT_EQ(p.read("runs.txt"), "0\n");
}

TEST(Boot_Update, AJobThatCannotBeWrittenIsReportedAndNothingStarts) {
    Program p;
    Recorder r;
    p.start();
    p.add_updater();
    // A folder at the job's path makes the write fail: message 903 names the path, and the updater
    // is never started.
    QDir().mkpath(p.path("Ethernet_Update.xml")); // a folder where the job should go
    Echo_Script s;
    Use(p.boot(), s);
    In_Window(r, [](TFBoot* b) { b->Btn_UpdateClick(); });
    ASSERT_EQ(r.lines(), QList<int>{903});
    EXPECT_TRUE(r.messages[0].text.contains(QDir::toNativeSeparators(p.path("Ethernet_Update.xml"))));
    EXPECT_FALSE(QFile::exists(p.path("runs.txt")));
}

TEST(Boot_Update, AMissingUpdaterIsReported) {
    Program p;
    Recorder r;
    p.start();
    Echo_Script s;
    Use(p.boot(), s);
    In_Window(r, [](TFBoot* b) { b->Btn_UpdateClick(); });
    // The job is written before the updater is looked for, so a missing updater gives message 861
    // with the job file already on disk.
    ASSERT_EQ(r.lines(), QList<int>{861});
    EXPECT_TRUE(r.messages[0].text.contains(QDir::toNativeSeparators(p.path("Ethernet_Update"))));
    EXPECT_TRUE(QFile::exists(p.path("Ethernet_Update.xml"))); // the job was written
}

TEST(Boot_Update, PressingAgainOrClosingDuringTheCheck) {
    DRAVIAN_SKIP_ON_WINDOWS("the stand-in updater of these tests is a shell script");
    Program p;
    Recorder r;
    p.start();
    p.add_updater();
    Echo_Script s;
    Use(p.boot(), s);
    // A press that comes during the check is ignored: there is only one check of two requests and
    // one run.
    s.while_waiting = [&] { p.boot()->Btn_UpdateClick(); }; // a second press while the check runs
    In_Window(r, [](TFBoot* b) { b->Btn_UpdateClick(); });
    EXPECT_EQ(s.requests, 2); // one check
    EXPECT_EQ(p.read("runs.txt"), "0\n");

    // The window is closed while the converter is looked for: no job, no updater.
    QFile::remove(p.path("runs.txt"));
    QFile::remove(p.path("Ethernet_Update.xml"));
    s.requests = 0;
    // Closing the window during the check ends Btn_UpdateClick with no message, no job and no run.
    s.while_waiting = [&] { p.boot()->reject(); };
    In_Window(r, [](TFBoot* b) { b->Btn_UpdateClick(); });
    EXPECT_TRUE(r.lines().isEmpty());
    EXPECT_FALSE(QFile::exists(p.path("Ethernet_Update.xml")));
    EXPECT_FALSE(QFile::exists(p.path("runs.txt")));
}

TEST(Boot_Update, WhileLookingForTheConverterTheWindowSaysWhere) {
    Program p;
    Recorder r;
    p.start();
    p.add_updater();
    Echo_Script s;
    QString shown;
    bool busy = false;
    s.while_waiting = [&] {
        // Both are read during the wait for a reply; after Btn_UpdateClick returns the label must
        // be hidden and the override cursor gone.
        shown = p.boot()->L_Update_Running->isVisible() ? p.boot()->L_Update_Running->text() : QString();
        busy = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    };
    Use(p.boot(), s);
    In_Window(r, [](TFBoot* b) {
        Set_Boxes(b, {"127", "0", "0", "9"});
        b->Btn_UpdateClick();
    });
    EXPECT_EQ(shown, "Looking for the converter at 127.0.0.9...");
    EXPECT_TRUE(busy);
    EXPECT_FALSE(p.boot()->L_Update_Running->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Each option needs its own master file: 0 needs Sim51730_ESP32.sim, 1 needs web_files_dali.bin,
// and 2 does not need Sim51730.sim; a missing one stops the update before any echo request.
TEST(Boot_Update, AMissingMasterFileOfTheChosenOptionIsNamedBeforeAnythingIsSent) {
    DRAVIAN_SKIP_ON_WINDOWS("the stand-in updater of these tests is a shell script");
    struct Case {
        int option;
        const char* missing;
        bool refused;
    } cases[] = {
        {0, "MASTER/Sim51730_ESP32.sim", true},
        {1, "MASTER/web_files_dali.bin", true},
        {2, "MASTER/Sim51730.sim", false}, // the configuration alone needs no firmware
    };
    for (const Case& c : cases) {
        Program p;
        Recorder r;
        p.start();
        p.add_updater();
        QFile::remove(p.path(c.missing));
        Echo_Script s;
        Use(p.boot(), s);
        In_Window(r, [&](TFBoot* b) {
            b->CB_Update_Options->setCurrentIndex(c.option);
            b->Btn_UpdateClick();
        });
        if (c.refused) {
            ASSERT_EQ(r.lines(), QList<int>{851}) << c.missing;
            EXPECT_TRUE(r.messages[0].text.endsWith(QDir::toNativeSeparators(p.path(c.missing))));
            EXPECT_EQ(s.requests, 0);
            EXPECT_FALSE(QFile::exists(p.path("runs.txt")));
        } else {
            EXPECT_TRUE(r.lines().isEmpty()) << c.missing;
            EXPECT_EQ(p.read("runs.txt"), "0\n");
        }
    }
}

TEST(Boot_Update, TheOutcomeOfTheUpdaterIsShownWithItsLog) {
    DRAVIAN_SKIP_ON_WINDOWS("the stand-in updater of these tests is a shell script");
    struct Case {
        const char* log_line;
        int exit_code;
        QString shown;
    } cases[] = {
        // Success takes the time the window saw, with or without the log's line.
        {"Outcome: done 2.50 s", 0, "Update completed successfully in "},
        {"", 0, "Update completed successfully in "},
        {"Outcome: silent 30.00 s", 3, "Update failed: the converter does not answer."},
        {"Outcome: refused 0.50 s", 4, "Update failed: the converter refused a request."},
        {"Outcome: read-back 1.00 s at 0x00066010", 4,
         "Update failed: the read-back differed at address 0x00066010"},
        {"", 7, "The updater ended without a result (exit code 7)."},
        {"Outcome: done 2.50 s", 4,
         "Update failed: the converter refused a request."}, // the exit code decides
    };
    for (const Case& c : cases) {
        Program p;
        Recorder r;
        p.start();
        // The updater writes one timed log line and ends with the case's exit code, which the
        // window combines with the log to choose the shown outcome.
        p.add_updater(QByteArray("echo '2026-01-01 10:00:00.000 ") + c.log_line +
                      "' > \"$d/Ethernet_Update.log\"\nexit " + QByteArray::number(c.exit_code));
        Echo_Script s;
        Use(p.boot(), s);
        In_Window(r, [&](TFBoot* b) {
            b->Btn_UpdateClick();
            EXPECT_TRUE(b->P_Result->isVisible()) << c.log_line;
            // The exit code decides: 0 is success timed by the window, 3 is a silent converter, 4
            // takes its reason from the log, and 7 gives no result, even when the log says done.
            EXPECT_TRUE(b->L_Outcome->text().startsWith(c.shown)) << b->L_Outcome->text().toStdString();
            // The window grows by 44 pixels from its 230 to make room for the result panel.
            EXPECT_EQ(b->height(), 230 + 44); // room for the outcome
            b->Btn_Log->click();
        });
        EXPECT_TRUE(r.lines().isEmpty()) << c.log_line;
        EXPECT_EQ(r.urls, QList<QUrl>{QUrl::fromLocalFile(p.path("Ethernet_Update.log"))});
    }
    // No log to open: said so.
    Program p;
    Recorder r;
    p.start();
    // When no update has run there is no log to open: message 852 and no URL is opened.
    In_Window(r, [](TFBoot* b) { b->Btn_LogClick(); });
    EXPECT_EQ(r.lines(), QList<int>{852});
    EXPECT_TRUE(r.urls.isEmpty());
}

TEST(Boot_Update, AnUpdaterStillRunningAfterTheWaitIsWatchedAndNotStartedAgain) {
    DRAVIAN_SKIP_ON_WINDOWS("the stand-in updater of these tests is a shell script");
    Program p;
    Recorder r;
    p.start();
    // A 300 ms wait makes Start_Program return while the 1.5 s script still runs; the scope guard
    // puts back 150000 ms.
    UBoot::Start_Program_Limit_Ms = 300;
    const auto restore = qScopeGuard([] { UBoot::Start_Program_Limit_Ms = 150000; });
    p.add_updater("sleep 1.5\necho 'Outcome: done 1.50 s' > \"$d/Ethernet_Update.log\"");
    Echo_Script s;
    Use(p.boot(), s);
    In_Window(r, [&](TFBoot* b) {
        b->Btn_UpdateClick();
        EXPECT_TRUE(b->Updater_Running());
        EXPECT_TRUE(b->L_Update_Running->isVisible());
        EXPECT_EQ(b->L_Update_Running->text(), T(849));
        // A second press while the updater runs gets message 850, and no new check or run starts.
        b->Btn_UpdateClick(); // refused: the first one still runs
        EXPECT_EQ(r.lines(), QList<int>{850});
        EXPECT_EQ(s.requests, 2); // one presence check only
        QElapsedTimer waited;
        waited.start();
        // The window notices the end of the updater through the event loop, so events are handled
        // for up to ten seconds until it does; only then is the log read for the outcome.
        while (b->Updater_Running() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_FALSE(b->Updater_Running());
        EXPECT_FALSE(b->L_Update_Running->isVisible());
        EXPECT_TRUE(b->L_Outcome->text().startsWith("Update completed successfully in 1.")) // about 1.5 s
            << b->L_Outcome->text().toStdString();
    });
    EXPECT_EQ(p.read("runs.txt"), "0\n");
}
