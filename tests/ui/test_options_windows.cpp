/*
 * Drives the options and about dialogs through the main window's buttons, in a program built
 * inside a temporary folder. The tests cover the language pages, the language list and its flags,
 * the language confirmation, the connection checkboxes, the version check and the about texts.
 * Each test writes the language or settings files it needs into a Program, then starts the forms.
 * A Recorder captures messages, links and modal dialogs. Open_Options queues a callback for the
 * next modal dialog and then presses the options button, so the checks run while the dialog is
 * shown and the callback's return value becomes the dialog's result.
 */
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"
#include "app/UNew_Project.h"
#include "common/Comon_State.h"
#include "common/UStyle.h"
#include "options/UAbout.h"
#include "options/USoftOptions.h"
#include "options/Version_Check.h"
#include "test_support/Http_Stub.h"
#include "test_support/Recorder.h"
#include "test_support/Temp_Program.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace UComon;

namespace {

// Temp_Program with helpers that seed language files and that build and tear down the
// application's forms in its folder.
struct Program : Temp_Program {
    Program() {}
    // Each name gets a LANGUAGE/<name>.lng file holding one STR1500 entry whose value is the name
    // itself, with a CRLF line end.
    void add_languages(const QStringList& names) const {
        for (const QString& n : names)
            write("LANGUAGE/" + n + ".lng", "STR1500 = " + n.toUtf8() + "\r\n");
    }
    // Create_All builds the forms against this folder, so any files the test needs must be written
    // before this call.
    void start() { Forms::Create_All(dir()); }
    // Destroying the forms here lets the next Program, such as the next case in a loop, create
    // them afresh.
    ~Program() { Forms::Destroy_All(); }
};

// Shows the options window and runs `play` inside it.
int Open_Options(Recorder& r, std::function<int(TFSoftOptions*)> play) {
    // The callback receives the dialog as the options form. The int it returns is used as the
    // dialog's result: returning Rejected acts as Cancel, while returning o->result() passes on
    // whatever OK or Cancel set.
    r.next_modal([play](QDialog* d) { return play(static_cast<TFSoftOptions*>(d)); });
    // The returned 0 is not the dialog's result; that comes from the queued callback.
    Forms::FDravianFirmWare->Btn_Click(Forms::FDravianFirmWare->Btn_Opz);
    return 0;
}

// Collects the visible language labels in L_L order, which gives the names on the current page;
// hidden slots on a short last page are left out.
QStringList Visible_Slots(TFSoftOptions* o) {
    QStringList l;
    for (QLabel* s : o->L_L)
        if (s->isVisible())
            l.append(s->text());
    return l;
}

} // namespace

// Six slots make a page. Seven files give two pages (6 + 1) and six files give exactly one. With
// no files the label reads "Page 1 / 0": the total counts pages of files, but the current page
// still starts at 1.
TEST(Options_Languages, PagesForSevenSixAndNoFiles) {
    struct Case {
        int files;
        QList<QStringList> pages;
        QStringList page_labels;
    } cases[] = {
        {7, {{"L1", "L2", "L3", "L4", "L5", "L6"}, {"L7"}}, {"Page 1 / 2", "Page 2 / 2"}},
        {6, {{"L1", "L2", "L3", "L4", "L5", "L6"}}, {"Page 1 / 1"}},
        {0, {{}}, {"Page 1 / 0"}},
    };
    // Each case gets a fresh Program, so the language folder holds only that case's files.
    for (const Case& c : cases) {
        Program p;
        QStringList names;
        for (int i = 1; i <= c.files; ++i)
            names << QString("L%1").arg(i);
        p.add_languages(names);
        Recorder r;
        p.start();
        Open_Options(r, [&](TFSoftOptions* o) {
            // Steps through every page with Next. Prev may be visible only after page 1, and Next
            // only before the last page.
            for (int page = 0; page < c.pages.size(); ++page) {
                EXPECT_EQ(Visible_Slots(o), c.pages[page]) << c.files;
                EXPECT_EQ(o->L_Page_Lang->text(), c.page_labels[page]);
                EXPECT_EQ(o->Btn_Prev->isVisible(), page > 0);
                EXPECT_EQ(o->Btn_Next->isVisible(), page + 1 < c.pages.size());
                QTest::mouseClick(o->Btn_Next, Qt::LeftButton);
            }
            // Next on the last page and Previous on the first change nothing.
            o->Btn_NextClick(o->Btn_Next);
            // Btn_NextClick serves both buttons and tells them apart by the sender. It is called
            // directly because Next is hidden on the last page; calling it with Next there must
            // leave the label unchanged.
            EXPECT_EQ(o->L_Page_Lang->text(), c.page_labels.last());
            // Show_Page counts from 1. Stepping back to 1 and then once more checks that Prev
            // stops at the first page.
            while (o->Show_Page > 1)
                o->Btn_NextClick(o->Btn_Prev);
            o->Btn_NextClick(o->Btn_Prev);
            EXPECT_EQ(o->Show_Page, 1);
            return int(QDialog::Rejected);
        });
    }
}

// The read-only Zulu file is left out of the list. The other names sort without regard to case, so
// "deutsch" comes before "English". Each slot shows the language's own .bmp, otherwise
// DefaultFlag.bmp, otherwise no picture.
TEST(Options_Languages, OrderReadOnlyAndFlags) {
    Program p;
    p.add_languages({"Zulu", "deutsch", "English", "Italiano"});
    // Gives read rights only, with no write bit; this is what keeps Zulu out of SL_Languages.
    QFile::setPermissions(p.path("LANGUAGE/Zulu.lng"), QFile::ReadOwner | QFile::ReadUser);
    // A solid red image, so the pixel at (24, 24) shows which file a slot displays.
    QImage flag(48, 32, QImage::Format_RGB32);
    flag.fill(Qt::red);
    flag.save(p.path("LANGUAGE/Italiano.bmp"));
    Recorder r;
    p.start();
    Open_Options(r, [](TFSoftOptions* o) {
        EXPECT_EQ(o->SL_Languages, (QStringList{"deutsch.lng", "English.lng", "Italiano.lng"}));
        EXPECT_TRUE(o->I_L[2]->isVisible());  // its own flag
        EXPECT_FALSE(o->I_L[0]->isVisible()); // no flag and no default flag
        return int(QDialog::Rejected);
    });
    // The default flag is added only after the first showing. The second showing picks it up, so
    // flags are looked up each time the dialog opens.
    flag.fill(Qt::gray);
    flag.save(p.path("LANGUAGE/DefaultFlag.bmp"));
    Open_Options(r, [](TFSoftOptions* o) {
        EXPECT_TRUE(o->I_L[0]->isVisible()); // the default flag
        // deutsch has no flag of its own and shows the gray default; Italiano keeps its red one.
        EXPECT_EQ(o->I_L[0]->pixmap().toImage().pixelColor(24, 24), QColor(Qt::gray));
        EXPECT_EQ(o->I_L[2]->pixmap().toImage().pixelColor(24, 24), QColor(Qt::red));
        return int(QDialog::Rejected);
    });
}

// Answering Yes applies the new texts to every form at once, but only OK stores the choice. After
// Cancel, Current_Language stays English and Dravian.xml is not written.
TEST(Options_Languages, YesThenCancelKeepsTheNewTextsButNotTheSetting) {
    Program p;
    p.add_languages({"English", "Italiano"});
    // Overwrites the file that add_languages wrote for Italiano with the texts the checks below
    // look for.
    p.write("LANGUAGE/Italiano.lng",
            "STR0 = Inizio\r\nSTR100 = Nuova configurazione\r\nSTR304 = Lingua : \r\n");
    Recorder r;
    p.start();
    Open_Options(r, [&](TFSoftOptions* o) {
        // answers holds the replies to the next confirmation messages. false means No, so T(0)
        // keeps its English text.
        r.answers = {false};
        QTest::mouseClick(o->L_L[1], Qt::LeftButton); // Italiano, answered No
        EXPECT_EQ(T(0), "Begin");
        r.answers = {true};
        // Clicking the flag picture, not only the label, starts the change as well.
        QTest::mouseClick(o->I_L[1], Qt::LeftButton); // the picture works too; Yes
        // STR304 is "Lingua : " in the file, but the label reads "Lingua :Italiano": the value
        // comes back without its trailing space.
        EXPECT_EQ(o->L_Sel_Lang->text(), "Lingua :Italiano");
        return int(QDialog::Rejected);
    });
    // There is one confirmation per click, and the first one names both the current and the chosen
    // language.
    ASSERT_EQ(r.messages.size(), 2);
    EXPECT_EQ(r.messages[0].text, "Do you want to change the Language from English to Italiano?");
    EXPECT_EQ(r.messages[0].kind, Msg_Kind::Confirmation);
    EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Inizio");
    EXPECT_EQ(Forms::FNew_Project->windowTitle(), "Nuova configurazione");
    EXPECT_EQ(Current_Language, "English");
    EXPECT_FALSE(QFile::exists(p.path("Dravian.xml"))); // Cancel stores nothing

    // Yes then OK: the choice is kept across a restart.
    Open_Options(r, [&](TFSoftOptions* o) {
        // With English and Italiano listed, LangClick(2) selects Italiano, the language shown in
        // slot L_L[1].
        r.answers = {true};
        o->LangClick(2);
        QTest::mouseClick(o->Btn_OK, Qt::LeftButton);
        return o->result();
    });
    EXPECT_EQ(Current_Language, "Italiano");
    // Rebuilds the forms from the same folder, so the stored language is read back as after a
    // restart.
    Forms::Create_All(p.dir());
    EXPECT_EQ(Current_Language, "Italiano");
    EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Inizio");
}

// CB_Update is enabled only while internet is on, and Btn_Check_Update only while both are
// checked. Turning internet off disables both but keeps the update tick. OK copies the boxes into
// the globals, starts the main window's timer and writes Dravian.xml.
TEST(Options_Connection, EnabledStatesAndFlagsStoredOnOk) {
    Program p;
    Recorder r;
    p.start();
    Open_Options(r, [](TFSoftOptions* o) {
        EXPECT_FALSE(o->CB_Update->isEnabled());
        EXPECT_FALSE(o->Btn_Check_Update->isEnabled());
        o->CB_En_Con->click();
        EXPECT_TRUE(o->CB_Update->isEnabled());
        EXPECT_FALSE(o->Btn_Check_Update->isEnabled());
        o->CB_Update->click();
        EXPECT_TRUE(o->Btn_Check_Update->isEnabled());
        o->CB_En_Con->click(); // off again: both disabled, the check mark stays
        EXPECT_FALSE(o->CB_Update->isEnabled());
        EXPECT_FALSE(o->Btn_Check_Update->isEnabled());
        EXPECT_TRUE(o->CB_Update->isChecked());
        o->CB_En_Con->click();
        o->CB_Soft_Set_Jump_Table->click();
        QTest::mouseClick(o->Btn_OK, Qt::LeftButton);
        return o->result();
    });
    EXPECT_TRUE(Enable_Internet);
    EXPECT_TRUE(Enable_Update);
    EXPECT_TRUE(Enable_Jump_Field_Tables);
    // This box was never clicked, so its flag keeps the value false.
    EXPECT_FALSE(Double_Click_Auto_Size);
    EXPECT_TRUE(Forms::FDravianFirmWare->Timer_Update->isActive());
    EXPECT_TRUE(p.read("Dravian.xml").contains("<enable_jump_field_tables>1</enable_jump_field_tables>"));

    // Shown again: the boxes follow the stored flags.
    Open_Options(r, [](TFSoftOptions* o) {
        // When shown again, the boxes are loaded from the stored flags, the answer link is hidden,
        // and the first tab, the language page, is current.
        EXPECT_TRUE(o->CB_En_Con->isChecked());
        EXPECT_TRUE(o->Btn_Check_Update->isEnabled());
        EXPECT_TRUE(o->LL_Check_Update->isHidden());
        EXPECT_EQ(o->PC_Options->currentWidget(), o->TS_Language);
        return int(QDialog::Rejected);
    });
}

// For each reply the server gives, a manual check shows the matching text in LL_Check_Update.
// "VER. 1.502" counts as newer and "VER. 1.501", the version the about box shows, as no update.
TEST(Options_Connection, ManualCheckShowsTheAnswer) {
    Program p;
    Recorder r;
    p.start();
    for (const auto& c :
         {std::pair{"VER. 1.502", "New Version Available"}, std::pair{"VER. 1.501", "No Update Available"}}) {
        const char* const text = c.second;
        Http_Stub server(Http_Stub::Ok(c.first));
        // Http_Stub listens on the local machine. Pointing Version_Check_Host at its port makes
        // the check reach the stub; the host is set back to Maker_Web_Host afterwards.
        Version_Check_Host = QString("127.0.0.1:%1").arg(server.port());
        Open_Options(r, [&](TFSoftOptions* o) {
            o->Btn_Check_UpdateClick();
            EXPECT_FALSE(o->LL_Check_Update->isHidden());
            EXPECT_TRUE(o->LL_Check_Update->text().contains(text))
                << o->LL_Check_Update->text().toStdString();
            return int(QDialog::Rejected);
        });
    }
    Version_Check_Host = Maker_Web_Host;

    // The main window's timer shows its own link for a newer version.
    Http_Stub server(Http_Stub::Ok("VER. 1.502"));
    Version_Check_Host = QString("127.0.0.1:%1").arg(server.port());
    // Calling the timer's slot directly runs one check without waiting for the timer.
    Forms::FDravianFirmWare->Timer_UpdateTimer();
    Version_Check_Host = Maker_Web_Host;
    EXPECT_FALSE(Forms::FDravianFirmWare->LL_Update->isHidden());
    EXPECT_TRUE(Forms::FDravianFirmWare->LL_Update->text().contains(
        "New Version Available. Click Here for more Details"));
    EXPECT_TRUE(Forms::FDravianFirmWare->LL_Update->text().contains("download.asp#GW51730"));
}

// The about texts stay in English while Italiano is active, as the main window's "Inizio" shows.
// Both the logo and Label4 open the home page, and the third click opens no link.
TEST(Options_About, FixedTextsInEveryLanguageAndLinks) {
    Program p;
    p.write("LANGUAGE/Italiano.lng", "STR0 = Inizio\r\n");
    p.write("Dravian.xml",
            "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    Recorder r;
    p.start();
    r.next_modal([](QDialog* d) {
        auto* a = static_cast<TFAbout*>(d);
        // The about dialog has a fixed size of 425 by 148.
        EXPECT_EQ(a->size(), QSize(425, 148));
        EXPECT_EQ(a->Label1->text(), "Software Dravian ");
        EXPECT_EQ(a->Label2->text(), "DALI / Modbus TCP Slave - Converter");
        EXPECT_EQ(a->Label9->text(), "CF51730");
        EXPECT_EQ(a->Label10->text(), "1.501");
        EXPECT_EQ(a->Label12->text(), "UM51730");
        EXPECT_FALSE(a->Image_Second_Logo->isVisible());
        QTest::mouseClick(a->Image2, Qt::LeftButton);
        QTest::mouseClick(a->Label4, Qt::LeftButton);
        QTest::mouseClick(a->LbButton1, Qt::LeftButton);
        return a->result();
    });
    Forms::FDravianFirmWare->Btn_Click(Forms::FDravianFirmWare->Btn_Info);
    EXPECT_EQ(Forms::FDravianFirmWare->L_Begin->text(), "Inizio");
    ASSERT_EQ(r.urls.size(), 2);
    EXPECT_EQ(r.urls[0], r.urls[1]);
    EXPECT_EQ(r.urls[0], Home_Page_Url());
}
