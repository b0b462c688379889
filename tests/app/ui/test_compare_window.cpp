// The main window's tools beside steps 3 and 4: the compare window and the
// commissioning report.
#include "app/Projects.h"
#include "app/UCompare.h"
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"
#include "common/Comon_State.h"
#include "common/UStyle.h"
#include "image/Build_Image.h"
#include "test_support/Recorder.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"
#include "update/Last_Update.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace UComon;
using namespace Forms;
using namespace Texts;

namespace {

// Returns an empty array when the file cannot be opened, so a missing fixture shows up as a failed
// expectation later instead of a failure here.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program with the projects "Plant" (active) and "Other", both from the full fixture,
// "Other" with another Modbus TCP port.
struct Program_With_Projects {
    Temp_Program p;
    Recorder rec;
    // The forms are created first, then the projects in the order Other, Plant. Create_Project
    // makes each new project active, so Plant, made last, is the active one. Writing the three
    // fixture files into each new folder turns it into a full project.
    Program_With_Projects() {
        Forms::Create_All(p.dir());
        for (const char* name : {"Other", "Plant"}) {
            Create_Project(QLatin1String(name));
            for (const char* f : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml"}) {
                QByteArray bytes = Read(QStringLiteral(DRAVIAN_TEST_DATA "/image/full/") + QLatin1String(f));
                // The closing < is part of the pattern, so only the whole value 1502 is changed.
                // The compare then reports 1502 -> 1503, with the active project's value first.
                if (qstrcmp(name, "Other") == 0)
                    bytes.replace("<MTCPs_PORT>1502<", "<MTCPs_PORT>1503<");
                p.write(QStringLiteral("PROJECTS/%1/%2").arg(QLatin1String(name), QLatin1String(f)), bytes);
            }
        }
    }
    // Destroys the forms, so the next test's Create_All starts from none.
    ~Program_With_Projects() { Forms::Destroy_All(); }
    TFDravianFirmWare* main() const { return Forms::FDravianFirmWare; }
    // Reads the compare window's difference list as text, one row at a time.
    QStringList diff_lines() const {
        QStringList l;
        for (int i = 0; i < Forms::FCompare->ListBox_Diff->count(); ++i)
            l << Forms::FCompare->ListBox_Diff->item(i)->text();
        return l;
    }
};

} // namespace

TEST(Shell_Compare, AnotherProjectByKeyboardThenWhatTheConverterGot) {
    Program_With_Projects w;
    QStringList with_other, nothing_sent_lines, with_sent;
    QString nothing_sent, same;
    w.rec.next_modal([&](QDialog* d) {
        auto* c = qobject_cast<TFCompare*>(d);
        EXPECT_TRUE(c);
        // The other project is offered and chosen; Enter in the list compares.
        EXPECT_EQ(c->ListBox_Projects->count(), 1);
        // Only the other project is listed, the active one being left out, and project mode is
        // checked when the dialog opens.
        EXPECT_TRUE(c->RB_Project->isChecked());
        QTest::keyClick(c->ListBox_Projects, Qt::Key_Return);
        with_other = w.diff_lines();

        // Nothing was sent yet.
        c->RB_Last_Sent->setChecked(true);
        // With no update recorded yet, OK in last-sent mode must leave the difference list empty.
        QTest::keyClick(c->Btn_OK, Qt::Key_Return);
        nothing_sent = c->L_Result->text();
        nothing_sent_lines = w.diff_lines();

        // After an update the bank it sent is compared, also once the project changed.
        USaveBincc::Bank_Buffers banks;
        USaveBincc::Config_Image image;
        // Building the image from Project_Dir, writing its banks and recording an update makes a
        // sent bank exist for the next compare. The recorded address must then appear in the
        // result text.
        EXPECT_TRUE(USaveBincc::Build_Image_From(USaveBincc::Project_Files::In(Project_Dir), image, banks));
        EXPECT_TRUE(USaveBincc::Write_Bank_Files(Project_Dir, banks));
        EXPECT_TRUE(UBoot::Record_Last_Update(Project_Dir, QStringLiteral("127.0.0.5"),
                                              QDateTime::currentDateTime()));
        c->Btn_OK->click();
        same = c->L_Result->text();
        // The project is changed after sending: its brightness becomes 200 while the sent bank
        // keeps 254. The line therefore reads 200 -> 254, with the project's value first.
        w.p.write(QStringLiteral("PROJECTS/Plant/DALI2_Access.xml"),
                  Read(Join_Path(Project_Dir, QStringLiteral("DALI2_Access.xml")))
                      .replace("Val=\"254\"", "Val=\"200\""));
        c->Btn_OK->click();
        with_sent = w.diff_lines();
        // Rejected closes the dialog, and control returns after the click below.
        return int(QDialog::Rejected);
    });
    w.main()->Btn_Compare->click();

    // Across all these steps only the compare window was opened and no message was shown.
    EXPECT_EQ(w.rec.opened, QList<QString>{QStringLiteral("FCompare")});
    EXPECT_TRUE(w.rec.messages.isEmpty());
    EXPECT_EQ(with_other, QStringList{"parameter block.modbus_tcp_port: 1502 -> 1503"});
    EXPECT_EQ(nothing_sent, T(72));
    EXPECT_TRUE(nothing_sent_lines.isEmpty());
    EXPECT_TRUE(same.endsWith(T(71))) << same.toStdString();
    EXPECT_TRUE(same.contains("127.0.0.5"));
    EXPECT_EQ(with_sent, QStringList{"function 1.brightness: 200 -> 254"});
}

TEST(Shell_Compare, AProjectThatCannotBeBuiltIsSaid) {
    Program_With_Projects w;
    // A ParGen.xml cut off inside an element cannot be built into an image.
    w.p.write(QStringLiteral("PROJECTS/Other/ParGen.xml"), "<Par_Gen><MTCPs_PORT>");
    w.rec.next_modal([&](QDialog* d) {
        // Calling the compare handler directly makes the failure show as exactly one message,
        // recorded as 904, whose text names Other.
        static_cast<TFCompare*>(d)->Btn_CompareClick();
        return int(QDialog::Rejected);
    });
    w.main()->Btn_Compare->click();
    ASSERT_EQ(w.rec.lines(), QList<int>{904});
    EXPECT_TRUE(w.rec.messages.first().text.contains("Other"));
}

TEST(Shell_Report, WrittenWhereChosenThenOpened) {
    Program_With_Projects w;
    const QString chosen = w.p.path(QStringLiteral("Plant report")); // the dialog adds ".pdf"
    w.rec.next_modal([&](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        EXPECT_TRUE(dialog);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The path is given without an extension, so the report is found at the chosen path plus
        // .pdf.
        dialog->selectFile(chosen);
        return int(QDialog::Accepted);
    });
    w.main()->Btn_Report->click();

    EXPECT_TRUE(w.rec.messages.isEmpty());
    // The file starts with the PDF header, and exactly that file was handed on to be opened.
    EXPECT_TRUE(Read(chosen + ".pdf").startsWith("%PDF-"));
    EXPECT_EQ(w.rec.urls, QList<QUrl>{QUrl::fromLocalFile(chosen + ".pdf")});

    // A file that cannot be written is said, and nothing is opened.
    w.rec.next_modal([&](QDialog* d) {
        // A folder that does not exist makes the write fail with message 903, and the count of
        // opened URLs stays at 1.
        static_cast<QFileDialog*>(d)->selectFile(w.p.path(QStringLiteral("no/such/folder/r.pdf")));
        return int(QDialog::Accepted);
    });
    w.main()->Btn_Report->click();
    EXPECT_EQ(w.rec.lines(), QList<int>{903});
    EXPECT_EQ(w.rec.urls.size(), 1);

    // Written, but no program to show it: the technician is told where it is.
    w.rec.url_opens = false;
    w.rec.next_modal([&](QDialog* d) {
        // With an .html name the report is written as HTML, so the format follows the chosen
        // extension. The message recorded after 903 ends with the path in the platform's own
        // separators.
        static_cast<QFileDialog*>(d)->selectFile(chosen + ".html");
        return int(QDialog::Accepted);
    });
    w.main()->Btn_Report->click();
    EXPECT_EQ(w.rec.lines(), (QList<int>{903, File_Open_Failed_Line}));
    EXPECT_TRUE(w.rec.messages.last().text.endsWith(QDir::toNativeSeparators(chosen + ".html")));
    EXPECT_TRUE(Read(chosen + ".html").startsWith("<!DOCTYPE html>"));
}

TEST(Shell_Compare, TextsFollowTheLanguage) {
    Program_With_Projects w;
    ASSERT_TRUE(Read_Lang_File(QStringLiteral(DRAVIAN_LANGUAGE_DIR "/Deutsch.lng")));
    // Change_Language relabels both the main window's tools and the compare window, which is not
    // open at this point.
    w.main()->Change_Language();
    EXPECT_EQ(w.main()->Btn_Report->text(), "Inbetriebnahmeprotokoll");
    EXPECT_EQ(w.main()->Btn_Compare->text(), "Vergleichen");
    EXPECT_EQ(Forms::FCompare->windowTitle(), "Konfigurationen vergleichen");
    EXPECT_EQ(Forms::FCompare->Btn_Cancel->text(), QString::fromUtf8("Schließen"));
    // Without a project the tools refuse as the other steps do.
    Project_Name.clear();
    Project_Dir.clear();
    w.main()->Btn_Report->click();
    w.main()->Btn_Compare->click();
    // Both tools give message 18, and neither opens a window.
    EXPECT_EQ(w.rec.lines(), (QList<int>{18, 18}));
    EXPECT_TRUE(w.rec.opened.isEmpty());
}
