// The record of the last update in the project's bin folder, and whether the
// project changed since.
#include "test_support/Image_Helpers.h"
#include "update/Last_Update.h"

#include <QDir>
#include <QFile>

using image_test::Project;
using image_test::Read_File;
using namespace UBoot;

TEST(Update_Pending, RecordThenEditThenRecordAgain) {
    Project p;
    p.copy_fixture(QStringLiteral("full"));
    EXPECT_EQ(Check_Pending(p.dir()), Pending_State::Never_Sent);
    ASSERT_TRUE(USaveBincc::Write_Bank_Files(p.dir(), p.build()));

    const QDateTime when(QDate(2026, 3, 4), QTime(10, 20, 30));
    UComon::File_Problem problem;
    ASSERT_TRUE(Record_Last_Update(p.dir(), QStringLiteral("127.0.0.5"), when, &problem))
        << problem.One_Line().toStdString();
    Last_Update r;
    EXPECT_EQ(Check_Pending(p.dir(), &r), Pending_State::Current);
    EXPECT_EQ(r.address, "127.0.0.5");
    EXPECT_EQ(r.time, when);

    // An edit that changes the image, then the same file as before.
    const QByteArray par_gen = Read_File(p.file("ParGen.xml"));
    QByteArray edited = par_gen;
    edited.replace("<MTCPs_PORT>1502</MTCPs_PORT>", "<MTCPs_PORT>1503</MTCPs_PORT>");
    ASSERT_NE(edited, par_gen);
    p.write("ParGen.xml", edited);
    EXPECT_EQ(Check_Pending(p.dir()), Pending_State::Changed);
    p.write("ParGen.xml", par_gen);
    EXPECT_EQ(Check_Pending(p.dir()), Pending_State::Current);

    // An update that stopped part-way leaves the converter's content unknown, whatever the project.
    ASSERT_TRUE(Record_Last_Update(p.dir(), QStringLiteral("127.0.0.6"), when, &problem, true));
    EXPECT_EQ(Check_Pending(p.dir(), &r), Pending_State::Failed);
    EXPECT_EQ(r.address, "127.0.0.6");
    ASSERT_TRUE(Record_Last_Update(p.dir(), QStringLiteral("127.0.0.5"), when, &problem));

    // A project that cannot be built now cannot be called current.
    p.write("DALI2_Access.xml", "<DALI2_Access>");
    EXPECT_EQ(Check_Pending(p.dir()), Pending_State::Unknown);
}

TEST(Update_Pending, ARecordThatCannotBeMadeOrRead) {
    Project p;
    p.copy_fixture(QStringLiteral("full"));
    UComon::File_Problem problem;
    // No bank files: nothing to record.
    EXPECT_FALSE(
        Record_Last_Update(p.dir(), QStringLiteral("127.0.0.5"), QDateTime::currentDateTime(), &problem));
    EXPECT_TRUE(problem.reason.Text(Texts::Default_Text).contains("bank.bin"))
        << problem.One_Line().toStdString();
    EXPECT_FALSE(QFile::exists(Last_Update_Path(p.dir())));

    // A folder where the record goes: refused, nothing half-written.
    ASSERT_TRUE(USaveBincc::Write_Bank_Files(p.dir(), p.build()));
    QDir().mkpath(Last_Update_Path(p.dir()));
    EXPECT_FALSE(
        Record_Last_Update(p.dir(), QStringLiteral("127.0.0.5"), QDateTime::currentDateTime(), &problem));
    QDir(Last_Update_Path(p.dir())).removeRecursively();

    // Records that are not understood count as none.
    for (const char* bad : {"<Last_Update><Bank_CRC>xyz</Bank_CRC></Last_Update>", "not xml",
                            "<Last_Update><Bank_CRC>1</Bank_CRC><Bank_ESP32_1_CRC>2</Bank_ESP32_1_CRC>"
                            "<Bank_ESP32_2_CRC>3</Bank_ESP32_2_CRC><Address>a</Address><Time>never</Time>"
                            "</Last_Update>"}) {
        p.write(QStringLiteral("bin/") + QLatin1String(Last_Update_File_Name), bad);
        EXPECT_EQ(Check_Pending(p.dir()), Pending_State::Never_Sent) << bad;
    }
}
