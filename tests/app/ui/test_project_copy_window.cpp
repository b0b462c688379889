// Copy Configuration in the main window: the dialog, its name checks, the copy
// becoming the active project.
#include "app/Projects.h"
#include "app/UCopy_Project.h"
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"
#include "common/Comon_State.h"
#include "common/UStyle.h"
#include "test_support/Recorder.h"
#include "test_support/Temp_Program.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace UComon;
using namespace Forms;

namespace {

struct Program : Temp_Program {
    // Kept apart from construction so that files can be written into the folder before the program
    // reads them at start.
    void start() { Forms::Create_All(dir()); }
    // Destroys the forms that start created.
    ~Program() { Forms::Destroy_All(); }
    TFDravianFirmWare* main() const { return Forms::FDravianFirmWare; }
};

} // namespace

TEST(Shell_CopyProject, CopiesTheActiveProjectAndMakesTheCopyActive) {
    Program p;
    p.write("Dravian.xml",
            "<Conf_Settings><lastproj><projectname>Hall A</projectname></lastproj></Conf_Settings>");
    p.write("PROJECTS/Hall A/DALI_Access.xml", "<DALI_Access/>");
    p.write("PROJECTS/Hall A/bin/bank.bin", "bank");
    Recorder r;
    p.start();
    // The button has a fixed place and its English text by default.
    EXPECT_EQ(p.main()->Btn_Copy->pos(), QPoint(436, 112));
    EXPECT_EQ(p.main()->Btn_Copy->text(), "Copy Configuration");

    // A name in use is refused with New Configuration's message; the dialog stays.
    r.next_modal([&](QDialog* d) {
        auto* c = static_cast<TFCopy_Project*>(d);
        EXPECT_EQ(c->L_Source_Name->text(), "Hall A");
        EXPECT_EQ(c->E_Copy_Name->text(), "Hall A"); // selected: typing replaces it
        // Enter with the proposed name unchanged is refused with message 106, and the dialog stays
        // open for another try.
        QTest::keyClick(c->E_Copy_Name, Qt::Key_Return);
        EXPECT_EQ(r.lines(), QList<int>{106});
        EXPECT_TRUE(c->isVisible());
        c->E_Copy_Name->selectAll();
        QTest::keyClicks(c->E_Copy_Name, "Hall B");
        QTest::keyClick(c->E_Copy_Name, Qt::Key_Return);
        // Returning the dialog's own result passes on whatever Enter on the new name decided.
        return c->result();
    });
    QTest::keyClick(p.main()->Btn_Copy, Qt::Key_Return);
    // The copy becomes the active project: its name, its file paths and the main window's label
    // all follow it.
    EXPECT_EQ(Project_Name, "Hall B");
    EXPECT_EQ(DALI_Access_File, Projects_Dir + "/Hall B/DALI_Access.xml");
    EXPECT_EQ(p.main()->L_Name_Conf_L2->text(), "Hall B");
    EXPECT_EQ(p.read("PROJECTS/Hall B/DALI_Access.xml"), "<DALI_Access/>");
    // The files are copied, but the copy's bin folder starts empty, without the source's bank
    // file.
    EXPECT_TRUE(QDir(p.path("PROJECTS/Hall B/bin")).isEmpty());

    // Cancel copies nothing.
    r.next_modal([](QDialog* d) {
        static_cast<TFCopy_Project*>(d)->E_Copy_Name->setText("Other");
        return int(QDialog::Rejected);
    });
    p.main()->Btn_Click(p.main()->Btn_Copy);
    // Rejected copies nothing and leaves Hall B active.
    EXPECT_FALSE(QFileInfo::exists(p.path("PROJECTS/Other")));
    EXPECT_EQ(Project_Name, "Hall B");
}

TEST(Shell_CopyProject, RefusedWithoutAnActiveProjectAndTranslated) {
    Program p;
    Recorder r;
    p.start();
    p.main()->Btn_Click(p.main()->Btn_Copy);
    // Without an active project the copy is refused with message 18, and no dialog opens.
    EXPECT_EQ(r.lines(), QList<int>{18});
    EXPECT_TRUE(r.opened.isEmpty());

    // Both entries are changed by hand; Change_Language then puts them on the button and in the
    // dialog title.
    Text_Table[52] = "Konfiguration kopieren";
    Text_Table[111] = "Konfiguration kopieren";
    p.main()->Change_Language();
    EXPECT_EQ(p.main()->Btn_Copy->text(), "Konfiguration kopieren");
    EXPECT_EQ(Forms::FCopy_Project->windowTitle(), "Konfiguration kopieren");
}
