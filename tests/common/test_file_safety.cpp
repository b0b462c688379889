// Saves on a file system that fails, readers facing hostile files, links and folders
// in a project, and names that XML cannot hold. Failures are the kernel's own: a
// file size limit (RLIMIT_FSIZE) or a small tmpfs.
#include "app/Projects.h"
#include "app/Settings.h"
#include "comm_settings/ParGen.h"
#include "common/Comon_State.h"
#include "common/Xml_File.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"
#include "test_support/Image_Helpers.h"
#include "test_support/Run_Cli.h"
#include "test_support/Test_Platform.h"
#include "texts/Text_Table.h"
#include "update/Job_File.h"
#include "update/Job_Reader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace UComon;
using namespace Comm_Settings;
using namespace Forms;
using namespace Texts;
using image_test::Project;
using image_test::Read_File;

namespace {

// Opens with Truncate, so any earlier, longer content is dropped. An ASSERT in a void helper
// returns only from the helper, not from the calling test.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

#ifndef Q_OS_WIN
// Runs `save` in a child process whose files may not grow beyond `limit` bytes;
// returns what the save returned.
bool Save_Under_File_Limit(rlim_t limit, const std::function<bool()>& save) {
    // The limit is set only in the forked child, so the test process keeps writing freely. SIGXFSZ
    // is ignored, so a write past the limit fails with an error instead of killing the child. Both
    // the soft and the hard limit are set. _exit ends the child without running the parent's exit
    // handlers. A child that ends from a signal fails the EXPECT and counts as a failed save.
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit l{limit, limit};
        setrlimit(RLIMIT_FSIZE, &l);
        _exit(save() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the saving process did not end by itself";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// Nested(3) gives "<a><a><a>x</a></a></a>", three elements deep.
QByteArray Nested(int levels) {
    return QByteArray("<a>").repeated(levels) + "x" + QByteArray("</a>").repeated(levels);
}

// Entities that would expand to some 3 GB.
const QByteArray Entity_Bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY a \"aaaaaaaaaa\">\n"
                               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                               "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                               "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                               "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
                               "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
                               "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n"
                               "<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">\n"
                               "]>\n<ParGen><MTCPs_PORT>&i;</MTCPs_PORT></ParGen>\n";

} // namespace

// ---- the save routine on a file system that fails -----------------------------
// The failures come from a file size limit (fork, RLIMIT_FSIZE) and a small tmpfs,
// which Windows does not have.
#ifndef Q_OS_WIN

TEST(File_Safety, ASaveCutShortByTheFileSystemKeepsThePreviousFile) {
    // Each case first rewrites the previous content, then saves under a file size limit. The
    // 3000-byte content fails for every limit below 3000 and succeeds at exactly 3000. The
    // 20000-byte content fails at 4096, at 16384 and at 19999 bytes, and succeeds at 20000.
    // Whatever happens, the file holds either the whole new content or the previous one, and no
    // staging file is left next to it.
    Temp_Program p;
    const QString path = p.path("f.xml");
    const QByteArray previous = "<old/>";
    const QByteArray next = QByteArray(20000, 'n'); // beyond the writer's 16 KiB buffer
    const QByteArray small = QByteArray(3000, 's'); // within it: fails only at the final flush
    struct Case {
        rlim_t limit;
        const QByteArray* bytes;
        bool saved;
    } cases[] = {{0, &small, false},    {1, &small, false},    {2999, &small, false},
                 {3000, &small, true},  {0, &next, false},     {4096, &next, false},
                 {16384, &next, false}, {19999, &next, false}, {20000, &next, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", " << c.bytes->size() << " bytes");
        Write(path, previous);
        // The save runs in the child, so the limit binds only that save.
        const bool saved = Save_Under_File_Limit(c.limit, [&] { return Save_File_Atomic(path, *c.bytes); });
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(Read_File(path), c.saved ? *c.bytes : previous);
        // Only f.xml is left in the folder, so any staging file was removed even after a failure.
        EXPECT_EQ(QDir(p.dir()).entryList(QDir::Files), QStringList{"f.xml"})
            << "a staged file stayed behind";
    }
}

// Set_Program_Folders points the settings file into the temporary folder. The grids are
// initialised so the DALI writers have content. With a limit of 0 or 100 bytes each writer must
// fail and leave "previous". With 1 MiB (1 << 20) each must succeed.
TEST(File_Safety, EveryWriterReportsAFullDiskAndKeepsItsPreviousFile) {
    Temp_Program p;
    Set_Program_Folders(p.dir());
    Cell_Grid devices, functions, rules;
    DALI::Init_Device_Grid(devices);
    DALI::Init_Function_Grid(functions);
    DALI::Init_Rule_Grid(rules);
    UBoot::Job_Request job{QStringLiteral("127.0.0.5"), 0, true, p.path("MASTER"), p.path("PROJECTS/P")};
    struct Case {
        const char* what;
        QString path;
        std::function<bool()> save;
    } cases[] = {
        {"settings", Settings_File_Path(), [] { return Write_Settings(); }},
        {"ParGen.xml", p.path("ParGen.xml"), [&] { return Save_ParGen(p.path("ParGen.xml"), TParGen()); }},
        {"DALI_Access.xml", p.path("DALI_Access.xml"),
         [&] { return DALI::Save_DALI_Devices(p.path("DALI_Access.xml"), devices); }},
        {"DALI2_Access.xml", p.path("DALI2_Access.xml"),
         [&] { return DALI::Save_DALI2_Rules(p.path("DALI2_Access.xml"), functions, rules); }},
        {"job", p.path("job.xml"), [&] { return UBoot::Write_Job(p.path("job.xml"), job); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.path, "previous");
        for (rlim_t limit : {rlim_t(0), rlim_t(100)})
            EXPECT_FALSE(Save_Under_File_Limit(limit, c.save)) << "limit " << limit;
        EXPECT_EQ(Read_File(c.path), "previous");
        EXPECT_TRUE(Save_Under_File_Limit(1 << 20, c.save));
        // The content changed, which proves this case's writer really targets c.path. Otherwise
        // the failures above would prove nothing.
        EXPECT_NE(Read_File(c.path), "previous");
    }
}

// A first build without a limit produces the bank that all later runs are compared with. A changed
// DALI_Access.xml gives the build new input. Each build limited to between 0 and 10495 bytes must
// exit with 1 and report the save failure, while bank.bin stays as built. The job command limited
// to 100 bytes must also fail and leave its output file untouched.
TEST(File_Safety, CliBuildAndJobOnAFullDiskFailAndKeepThePreviousFiles) {
    Project p;
    p.copy_fixture(QStringLiteral("full"));
    ASSERT_EQ(Run_Dravian_Cli({QStringLiteral("build"), p.dir()}).exit_code, 0);
    const QByteArray bank = Read_File(p.file("bin/bank.bin"));
    p.write(QStringLiteral("DALI_Access.xml"),
            "<DALI_Access><DALI_ID_DEVICE_3>1</DALI_ID_DEVICE_3></DALI_Access>");
    for (long long limit : {0LL, 4096LL, 8192LL, 10495LL}) {
        const Cli_Run r = Run_Dravian_Cli({QStringLiteral("build"), p.dir()}, limit);
        EXPECT_EQ(r.exit_code, 1) << "limit " << limit;
        // Either the table line or its English text, whichever form the error uses.
        EXPECT_TRUE(r.err.contains("903") || r.err.contains("cannot be saved")) << r.err.toStdString();
        EXPECT_EQ(Read_File(p.file("bin/bank.bin")), bank);
    }
    const QString job = p.program.path("job.xml");
    Write(job, "previous");
    const Cli_Run r =
        Run_Dravian_Cli({QStringLiteral("job"), p.dir(), QStringLiteral("--ip"), QStringLiteral("127.0.0.5"),
                         QStringLiteral("--option"), QStringLiteral("0"), QStringLiteral("--out"), job},
                        100);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(Read_File(job), "previous");
}

// The bank set on a small tmpfs that fills up at each point of the write: either the
// new set is complete or the previous one is, and a failure names the file.
TEST(File_Safety, TheBankSetIsReplacedAllOrNoneWhenTheDiskFillsUp) {
    // Mounting a 256 KiB tmpfs needs privileges, so without them the test is skipped. The guard
    // detaches the mount when the test ends, also after an ASSERT.
    Temp_Program p;
    const QString mnt = p.path("mnt");
    QDir().mkpath(mnt);
    if (mount("dravian-test", QFile::encodeName(mnt).constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "this test may not mount a tmpfs";
    struct Unmount {
        QByteArray at;
        ~Unmount() { umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mnt)};

    USaveBincc::Bank_Buffers old_set, new_set;
    old_set.bank = QByteArray(USaveBincc::Bank_Size, 'a');
    old_set.esp32_1 = QByteArray(USaveBincc::ESP32_1_Size, 'b');
    old_set.esp32_2 = QByteArray(USaveBincc::ESP32_2_Size, 'c');
    new_set.bank = QByteArray(USaveBincc::Bank_Size, 'A');
    new_set.esp32_1 = QByteArray(USaveBincc::ESP32_1_Size, 'B');
    new_set.esp32_2 = QByteArray(USaveBincc::ESP32_2_Size, 'C');
    const QString project = mnt + "/P";
    const QString files[] = {project + "/bin/bank.bin", project + "/bin/bank_ESP32_1.bin",
                             project + "/bin/bank_ESP32_2.bin"};
    auto set_is = [&](const USaveBincc::Bank_Buffers& b) {
        return Read_File(files[0]) == b.bank && Read_File(files[1]) == b.esp32_1 &&
               Read_File(files[2]) == b.esp32_2;
    };

    QSet<QString> failed_on;
    bool some_success = false;
    // There are 33 rounds, leaving 0, 2, 4 … 64 KiB free. Each round starts from a fresh project
    // holding the old set. The disk therefore fills at a different point of the three-file write
    // in each round. At the end, every one of the three files must have been the one named by some
    // failure, and at least one round must have succeeded.
    for (int free_kib = 0; free_kib <= 64; free_kib += 2) {
        SCOPED_TRACE(testing::Message() << free_kib << " KiB free");
        QDir(project).removeRecursively();
        QFile::remove(mnt + "/filler");
        QDir().mkpath(project + "/bin");
        ASSERT_TRUE(USaveBincc::Write_Bank_Files(project, old_set));
        // Fill the file system, then give back what this round leaves free.
        QFile filler(mnt + "/filler");
        // Unbuffered, so every write reaches the file system and the first short write ends the
        // filling loop.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray chunk(1024, 'f');
        while (filler.write(chunk) == chunk.size()) {
        }
        // qMax stops the size from going below zero when the filler is smaller than the space to
        // give back.
        ASSERT_TRUE(filler.resize(qMax<qint64>(0, filler.size() - free_kib * 1024)));
        filler.close();

        File_Problem error;
        if (USaveBincc::Write_Bank_Files(project, new_set, &error)) {
            some_success = true;
            EXPECT_TRUE(set_is(new_set));
        } else {
            EXPECT_TRUE(set_is(old_set)) << error.One_Line().toStdString();
            EXPECT_EQ(error.line, File_Not_Saved_Line);
            failed_on.insert(QFileInfo(error.path).fileName());
        }
        // Exactly the three bank files remain, with no staging file left over.
        EXPECT_EQ(QDir(project + "/bin").entryList(QDir::Files).size(), 3) << "a staged file stayed behind";
    }
    EXPECT_TRUE(some_success);
    EXPECT_EQ(failed_on, (QSet<QString>{"bank.bin", "bank_ESP32_1.bin", "bank_ESP32_2.bin"}));
}

#endif // Q_OS_WIN

// ---- bounded readers ------------------------------------------------------------

// Each reader refuses a deep, a huge and an entity-laden document at once, with its
// usual outcome for a file that is not valid, and keeps a normal file readable.
TEST(File_Safety, EveryReaderRefusesDeepHugeAndEntityLadenDocuments) {
    // Every reader gets the same five documents: 100000 levels deep, one level past Max_Xml_Depth,
    // 5 MiB (5 << 20 spaces), the entity document, and one exactly at the depth limit. Only the
    // last is well formed within bounds. The timer covers all the readers for one document.
    const QByteArray deep = Nested(100000);
    const QByteArray huge = "<DALI2_Access>" + QByteArray(5 << 20, ' ') + "</DALI2_Access>";
    const QByteArray just_deep_enough = Nested(Max_Xml_Depth);
    struct Doc {
        const char* what;
        QByteArray bytes;
        bool valid;
    } docs[] = {{"100000 levels", deep, false},
                {"one level too deep", Nested(Max_Xml_Depth + 1), false},
                {"5 MiB", huge, false},
                {"entities", Entity_Bomb, false},
                {"at the depth limit", just_deep_enough, true}};
    Temp_Program p;
    Set_Program_Folders(p.dir());
    for (const Doc& d : docs) {
        SCOPED_TRACE(d.what);
        QElapsedTimer t;
        t.start();
        Write(p.path("ParGen.xml"), d.bytes);
        TParGen v;
        // Only the document at the depth limit loads as a ParGen file.
        EXPECT_EQ(Load_ParGen(p.path("ParGen.xml"), v).Ok(), d.valid);

        Write(p.path("DALI_Access.xml"), d.bytes);
        Cell_Grid devices, functions, rules;
        // Read, but not a file of the program: its root has another name.
        const auto dk = DALI::Load_DALI_Devices(p.path("DALI_Access.xml"), devices).kind;
        EXPECT_TRUE(
            d.valid ? dk == DALI::Load_Problem::Wrong_Root
                    : (dk == DALI::Load_Problem::Not_Well_Formed || dk == DALI::Load_Problem::Unreadable));
        Write(p.path("DALI2_Access.xml"), d.bytes);
        const auto k = DALI::Load_DALI2_Rules(p.path("DALI2_Access.xml"), functions, rules).kind;
        EXPECT_TRUE(d.valid
                        ? k == DALI::Load_Problem::Wrong_Root
                        : (k == DALI::Load_Problem::Not_Well_Formed || k == DALI::Load_Problem::Unreadable));

        Write(Settings_File_Path(), d.bytes);
        // A value the defaults never have, so the check below shows that Read_Settings replaced
        // it.
        Device_IP = "x";
        Read_Settings();
        EXPECT_EQ(Device_IP, QString::fromLatin1(Default_Device_IP)); // the defaults of a missing file

        UBoot::Update_Job job;
        QString why;
        Write(p.path("job.xml"), d.bytes);
        EXPECT_FALSE(UBoot::Read_Job(p.path("job.xml"), job, &why));
        EXPECT_FALSE(why.isEmpty());

        // Each document replaces one project file in turn in a fresh project. The valid one still
        // builds. Each of the others stops the build with a problem naming that file.
        for (const char* file : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml"}) {
            Project proj;
            proj.write(QLatin1String(file), d.bytes);
            if (d.valid) {
                proj.build();
            } else {
                const File_Problem e = proj.refused();
                EXPECT_TRUE(e.line == File_Not_Xml_Line || e.line == File_Not_Read_Line)
                    << file << ": " << e.line;
                EXPECT_TRUE(e.path.endsWith(QLatin1String(file)));
            }
        }
        // Generous: a refusal takes milliseconds, the faults took minutes.
        EXPECT_LT(t.elapsed(), 20000) << "reading took " << t.elapsed() << " ms";
    }
}

// The huge file goes past Max_Language_File_Size by its first line. Loading it falls back to
// English, where text 0 reads "Begin". The small file with the same first line loads, and
// Read_Lang_File refuses the huge one when called directly as well.
TEST(File_Safety, ALanguageFileTooLargeFallsBackToEnglish) {
    Temp_Program p;
    Set_Program_Folders(p.dir());
    p.write("LANGUAGE/Huge.lng", "STR0 = Anfang\n" + QByteArray(Max_Language_File_Size, '\n'));
    p.write("LANGUAGE/Small.lng", "STR0 = Anfang\n");
    Current_Language = "Huge";
    Load_Language();
    EXPECT_EQ(Current_Language, "English");
    EXPECT_EQ(T(0), "Begin");
    Current_Language = "Small";
    Load_Language();
    EXPECT_EQ(T(0), "Anfang");
    EXPECT_FALSE(Read_Lang_File(p.path("LANGUAGE/Huge.lng")));
}

// ---- links and folders in a project ---------------------------------------------

TEST(File_Safety, LinksLeadingOutOfTheProjectAreRefusedAndNothingOutsideChanges) {
    // Each case replaces one project entry with a symbolic link to something outside the project.
    // The build must exit with 1, naming the link's path and the default text of the expected
    // line. The precious files outside must keep their content. Links for bank outputs fail as
    // saves; links for inputs fail as reads.
    DRAVIAN_SKIP_ON_WINDOWS("QFile::link makes a shortcut there, not a symbolic link");
    struct Case {
        const char* link;   // in the project
        const char* target; // relative to the program folder, outside the project
        int line;
    } cases[] = {
        {"bin/bank.bin", "outside.bin", File_Not_Saved_Line},
        {"bin/bank_ESP32_2.bin", "outside.bin", File_Not_Saved_Line},
        {"bin", "outside_dir", File_Not_Saved_Line},
        {"ParGen.xml", "outside.bin", File_Not_Read_Line},
        {"DALI2_Access.xml", "outside.bin", File_Not_Read_Line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        Project p;
        p.copy_fixture(QStringLiteral("full"));
        p.program.write("outside.bin", "precious");
        QDir().mkpath(p.program.path("outside_dir"));
        p.program.write("outside_dir/bank.bin", "precious");
        QDir(p.dir()).removeRecursively();
        QDir().mkpath(p.dir() + "/bin");
        p.copy_fixture(QStringLiteral("full"));
        // For the bin case the folder itself gives way to a link to outside_dir, which holds its
        // own bank.bin.
        if (QString(c.link) == "bin")
            QDir(p.dir()).rmdir("bin");
        QFile::remove(p.file(c.link));
        ASSERT_TRUE(QFile::link(p.program.path(c.target), p.file(c.link)));

        const Cli_Run r = Run_Dravian_Cli({QStringLiteral("build"), p.dir()});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(r.err.contains(QDir::toNativeSeparators(p.file(c.link)).toUtf8())) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(Texts::Default_Text(c.line).toUtf8())) << r.err.toStdString();
        EXPECT_EQ(Read_File(p.program.path("outside.bin")), "precious");
        EXPECT_EQ(Read_File(p.program.path("outside_dir/bank.bin")), "precious");
    }
}

// Save_File_Atomic refuses a link that leads out of its folder, with a reason, and a dangling
// link, without creating its target. It writes through a link whose target lies in the same
// folder. The job command's --out is refused when it names a link to a file elsewhere.
TEST(File_Safety, TheSaveRoutineNeverWritesThroughALinkLeadingOutOfItsFolder) {
    DRAVIAN_SKIP_ON_WINDOWS("QFile::link makes a shortcut there, not a symbolic link");
    Temp_Program p;
    p.write("outside.xml", "precious");
    p.write("in/inside.xml", "mine");
    ASSERT_TRUE(QFile::link(p.path("outside.xml"), p.path("in/out.xml")));
    ASSERT_TRUE(QFile::link(p.path("in/inside.xml"), p.path("in/in.xml")));
    ASSERT_TRUE(QFile::link(p.path("nowhere.xml"), p.path("in/dangling.xml")));
    File_Problem why;
    EXPECT_FALSE(Save_File_Atomic(p.path("in/out.xml"), "new", &why));
    EXPECT_FALSE(why.reason.Empty());
    EXPECT_FALSE(Save_File_Atomic(p.path("in/dangling.xml"), "new"));
    EXPECT_FALSE(QFileInfo::exists(p.path("nowhere.xml")));
    EXPECT_EQ(Read_File(p.path("outside.xml")), "precious");
    EXPECT_TRUE(Save_File_Atomic(p.path("in/in.xml"), "new")); // a link within the folder is fine
    EXPECT_EQ(Read_File(p.path("in/inside.xml")), "new");

    // dravian-cli job --out never writes through a link.
    Project proj;
    proj.program.write("outside.xml", "precious");
    ASSERT_TRUE(QFile::link(proj.program.path("outside.xml"), proj.program.path("job.xml")));
    const Cli_Run r =
        Run_Dravian_Cli({QStringLiteral("job"), proj.dir(), QStringLiteral("--ip"),
                         QStringLiteral("127.0.0.5"), QStringLiteral("--option"), QStringLiteral("2"),
                         QStringLiteral("--out"), proj.program.path("job.xml")});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains("job.xml")) << r.err.toStdString();
    EXPECT_EQ(Read_File(proj.program.path("outside.xml")), "precious");
}

// A folder or a dangling link under a project file's name is reported as unreadable, under that
// name. Load_ParGen on such an entry also sets missing to false, so it is not treated like an
// absent file that gets defaults.
TEST(File_Safety, AProjectFileThatIsAFolderOrADanglingLinkIsUnreadable) {
    DRAVIAN_SKIP_ON_WINDOWS("QFile::link makes a shortcut there, not a symbolic link");
    for (const bool folder : {true, false}) {
        for (const char* file : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml"}) {
            SCOPED_TRACE(testing::Message() << file << (folder ? " folder" : " dangling link"));
            Project p;
            if (folder)
                QDir(p.dir()).mkdir(file);
            else
                ASSERT_TRUE(QFile::link(p.file("gone.xml"), p.file(file)));
            const File_Problem e = p.refused();
            EXPECT_EQ(e.line, File_Not_Read_Line);
            EXPECT_EQ(e.path, p.file(file));
        }
        Temp_Program t;
        if (folder)
            QDir(t.dir()).mkdir("ParGen.xml");
        else
            ASSERT_TRUE(QFile::link(t.path("gone.xml"), t.path("ParGen.xml")));
        TParGen v;
        const File_Problem problem = Load_ParGen(t.path("ParGen.xml"), v);
        EXPECT_EQ(problem.line, File_Not_Read_Line);
        EXPECT_FALSE(problem.missing);
    }
}

// ---- names ----------------------------------------------------------------------

TEST(File_Safety, NamesThatXMLCannotHoldAreRefusedAndNothingIsCreated) {
    // allowed is whether the name is accepted at all. created defaults to true and is switched off
    // only where the folder name fails even though the name is allowed. Create_Project returns 0
    // on success and 105 on refusal. Lone surrogates and the noncharacters U+FFFE and U+FFFF are
    // refused, as are the names that climb out of PROJECTS.
    struct Case {
        QString name;
        bool allowed;        // the program's files can hold it
        bool created = true; // and New Configuration takes it
    } cases[] = {
        {QStringLiteral("Plant"), true},
        {QString::fromUtf8("Anlage Süd – Halle 3"), true},
        {QString::fromUtf8("灯 \xF0\x9F\x92\xA1"), true}, // a surrogate pair
        {QStringLiteral("tab\there"), true, false},       // XML holds it, a Windows folder name does not
        {QStringLiteral("bell\x07"), false},
        {QStringLiteral("esc\x1B[0m"), false},
        {QStringLiteral("a\x7F"), true}, // DEL is allowed in XML 1.0
        {QString(QChar(0xD800)) + "x", false},
        {"x" + QString(QChar(0xDC00)), false},
        {"a" + QString(QChar(0xFFFE)), false},
        {"a" + QString(QChar(0xFFFF)), false},
        {QStringLiteral("../outside"), false},
        {QStringLiteral(".."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Temp_Program p;
        Set_Program_Folders(p.dir());
        EXPECT_EQ(Project_Name_Allowed(c.name), c.allowed);
        const bool created = c.allowed && c.created;
        EXPECT_EQ(Create_Project(c.name), created ? 0 : 105);
        if (!created) {
            // A refused name leaves PROJECTS empty and no project active.
            EXPECT_TRUE(QDir(Projects_Dir).isEmpty());
            EXPECT_TRUE(Project_Dir.isEmpty());
            continue;
        }
        // What is created can be stored and read back.
        ASSERT_TRUE(Write_Settings());
        // Cleared so that the name can only come back from the settings file.
        Project_Name.clear();
        Read_Settings();
        EXPECT_EQ(Project_Name, c.name);
    }
}

// A remembered project is restored only when it is a real folder directly under PROJECTS. A
// relative or absolute path elsewhere is refused, as are a climb through "..", a symbolic link,
// and a name with a control character, even though a folder with that name exists. A refusal
// clears both Project_Name and Project_Dir.
TEST(File_Safety, ARememberedProjectLeadingOutOfPROJECTSIsNotRestored) {
    Temp_Program p;
    Set_Program_Folders(p.dir());
    QDir().mkpath(p.path("elsewhere"));
    QDir().mkpath(p.path("PROJECTS/Good"));
    QDir().mkpath(p.path("PROJECTS/bad\x01name"));
    ASSERT_TRUE(QFile::link(p.path("elsewhere"), p.path("PROJECTS/Link")));
    struct Case {
        QString name;
        bool active;
    } cases[] = {{"Good", true},
                 {"../elsewhere", false},
                 {p.path("elsewhere"), false},
                 {"Good/../../elsewhere", false},
                 {"Link", false},
                 {"bad\x01name", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Project_Name = c.name;
        Restore_Project();
        EXPECT_EQ(!Project_Dir.isEmpty(), c.active);
        EXPECT_EQ(Project_Name.isEmpty(), !c.active);
    }
}

TEST(File_Safety, ASettingWithACharacterXMLCannotHoldDoesNotCostTheOthers) {
    Temp_Program p;
    Set_Program_Folders(p.dir());
    Device_IP = QStringLiteral("10.0.0.7\x01");
    Current_Language = QStringLiteral("Deutsch");
    Enable_Internet = true;
    ASSERT_TRUE(Write_Settings());
    Read_Settings();
    EXPECT_EQ(Device_IP, "10.0.0.7");
    EXPECT_EQ(Current_Language, "Deutsch");
    EXPECT_TRUE(Enable_Internet);
}

// Unlike project files, the settings file and a language file may be symbolic links to another
// folder. Reading follows the link, and writing the settings goes through to the link's target.
TEST(File_Safety, SettingsAndLanguageFilesMayBeLinksToElsewhere) {
    DRAVIAN_SKIP_ON_WINDOWS("QFile::link makes a shortcut there, not a symbolic link");
    Temp_Program p;
    Set_Program_Folders(p.dir());
    p.write("elsewhere/Dravian.xml",
            "<Conf_Settings><lastipadd><ipaddress>10.1.1.1</ipaddress></lastipadd></Conf_Settings>");
    p.write("elsewhere/Deutsch.lng", "STR0 = Anfang\n");
    ASSERT_TRUE(QFile::link(p.path("elsewhere/Dravian.xml"), Settings_File_Path()));
    ASSERT_TRUE(QFile::link(p.path("elsewhere/Deutsch.lng"), p.path("LANGUAGE/Deutsch.lng")));
    Read_Settings();
    EXPECT_EQ(Device_IP, "10.1.1.1");
    Device_IP = "10.2.2.2";
    ASSERT_TRUE(Write_Settings());
    EXPECT_TRUE(Read_File(p.path("elsewhere/Dravian.xml")).contains("10.2.2.2"));
    Current_Language = "Deutsch";
    Load_Language();
    EXPECT_EQ(T(0), "Anfang");
}
