// The program folder that `cmake --install` makes: the configurator starts from it,
// and installing again leaves the technician's projects, settings and edited
// language files alone.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A file that cannot be opened reads as "<missing>", which then shows in the failure message of
// the comparison.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Parent folders are made first. A failed ASSERT here only leaves Write, not the test.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs cmake --install of the build folder into prefix and returns its exit code. It gives -1 if
// the install does not end within 60 s or crashes, and puts stdout and stderr together into
// output.
int Install(const QString& prefix, QByteArray* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(DRAVIAN_CMAKE, {"--install", DRAVIAN_BUILD_DIR, "--prefix", prefix});
    if (!p.waitForFinished(60000))
        return -1;
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString Shipped(const QString& name) { return QStringLiteral(DRAVIAN_LANGUAGE_DIR "/") + name; }

} // namespace

TEST(Install, ProgramFolderStartsFromThereAndASecondInstallKeepsTheUsersFiles) {
    QTemporaryDir tmp;
    // The folder name holds a blank, so paths with spaces go through the install and the program.
    const QString dir = tmp.path() + "/Dravian folder";
    QByteArray out;
    ASSERT_EQ(Install(dir, &out), 0) << out.constData();

    for (const char* program : {"Dravian", "dravian-cli", "Ethernet_Update", "converter-sim"})
        EXPECT_TRUE(QFileInfo(dir + "/" + program).isExecutable()) << program;
    // The data folders are created but must come empty.
    for (const char* folder : {"MASTER", "PROJECTS"}) {
        EXPECT_TRUE(QFileInfo(dir + "/" + folder).isDir()) << folder;
        EXPECT_TRUE(QDir(dir + "/" + folder).isEmpty()) << folder;
    }
    const QStringList languages = QDir(DRAVIAN_LANGUAGE_DIR).entryList(QDir::Files);
    // Every shipped language file must be installed byte for byte.
    ASSERT_GE(languages.size(), 11);
    for (const QString& f : languages)
        EXPECT_EQ(Read(dir + "/LANGUAGE/" + f), Read(Shipped(f))) << f.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + "/Dravian.xml"));

    // The configurator started from the folder finds its settings, its project and its
    // language there, and keeps them when it is asked to end.
    const QString project = dir + "/PROJECTS/Site A";
    Write(project + "/ParGen.xml", "<ParGen><MTCPs_PORT>502</MTCPs_PORT></ParGen>");
    Write(dir + "/Dravian.xml", "<Conf_Settings><lastproj><projectname>Site A</projectname></lastproj>"
                                "<lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
    // Waits up to 2000 × 10 ms = 20 s for MASTER to appear again, which proves the program started
    // from this folder.
    QDir(dir + "/MASTER").removeRecursively(); // made again at start: the sign that it runs
    QProcess dravian;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the windowed program run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    dravian.setProcessEnvironment(env);
    dravian.start(dir + "/Dravian", {});
    ASSERT_TRUE(dravian.waitForStarted(10000));
    for (int i = 0; i < 2000 && !QFileInfo(dir + "/MASTER").isDir(); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(QFileInfo(dir + "/MASTER").isDir());
    ::kill(pid_t(dravian.processId()), SIGTERM);
    ASSERT_TRUE(dravian.waitForFinished(20000));
    EXPECT_EQ(dravian.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dravian.exitCode(), 0);
    const QByteArray settings = Read(dir + "/Dravian.xml");
    EXPECT_TRUE(settings.contains("<projectname>Site A</projectname>")) << settings.constData();
    EXPECT_TRUE(settings.contains("<language>Deutsch</language>")) << settings.constData();

    // The technician's changes, then a second install.
    Write(dir + "/MASTER/Sim51730.sim", "firmware");
    const QByteArray edited = Read(dir + "/LANGUAGE/Deutsch.lng") + "STR0 = Los geht's\r\n";
    Write(dir + "/LANGUAGE/Deutsch.lng", edited);
    // Italiano.lng as an earlier version shipped it, untouched since: it is updated.
    Write(dir + "/LANGUAGE/Italiano.lng", "STR0 = Vecchio\r\n");
    // shipped.sha256 holds lines of the form "hash  name". Swapping Italiano's shipped hash for
    // the hash of the old text makes the file look like an untouched earlier version, so the
    // install replaces it. Deutsch.lng no longer matches its recorded hash, so the install treats
    // it as edited and keeps it.
    QByteArray record = Read(dir + "/LANGUAGE/shipped.sha256");
    const QByteArray shipped_hash =
        QCryptographicHash::hash(Read(Shipped("Italiano.lng")), QCryptographicHash::Sha256).toHex();
    const QByteArray old_hash =
        QCryptographicHash::hash("STR0 = Vecchio\r\n", QCryptographicHash::Sha256).toHex();
    ASSERT_TRUE(record.contains(shipped_hash + "  Italiano.lng\n")) << record.constData();
    Write(dir + "/LANGUAGE/shipped.sha256", record.replace(shipped_hash, old_hash));
    // A deleted shipped file and an overwritten program are both expected to be put back.
    QFile::remove(dir + "/LANGUAGE/Español.lng");
    Write(dir + "/dravian-cli", "not the program");

    ASSERT_EQ(Install(dir, &out), 0) << out.constData();
    EXPECT_EQ(Read(project + "/ParGen.xml"), "<ParGen><MTCPs_PORT>502</MTCPs_PORT></ParGen>");
    EXPECT_EQ(Read(dir + "/Dravian.xml"), settings);
    EXPECT_EQ(Read(dir + "/MASTER/Sim51730.sim"), "firmware");
    EXPECT_EQ(Read(dir + "/LANGUAGE/Deutsch.lng"), edited);
    // The install output must name the kept language file.
    EXPECT_TRUE(out.contains("Deutsch.lng")) << out.constData(); // said so
    EXPECT_EQ(Read(dir + "/LANGUAGE/Italiano.lng"), Read(Shipped("Italiano.lng")));
    EXPECT_EQ(Read(dir + "/LANGUAGE/Español.lng"), Read(Shipped("Español.lng")));
    EXPECT_NE(Read(dir + "/dravian-cli"), "not the program");

    // Still edited at the next install, even though nothing changed in between.
    ASSERT_EQ(Install(dir, &out), 0) << out.constData();
    EXPECT_EQ(Read(dir + "/LANGUAGE/Deutsch.lng"), edited);
}
