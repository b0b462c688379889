#include "app/Projects.h"

#include "app/Settings.h"
#include "common/Comon_State.h"
#include "common/Xml_File.h"
#include "image/Build_Image.h"
#include "image/Config_Image.h"

#include <QDir>
#include <QFileInfo>

using namespace UComon;

namespace Forms {

namespace {

// Two names that the technician's Windows machine would take for one folder:
// letters compared without case (every letter, not only A to Z), and the same text
// whether its accents were typed as one character or as two.
bool Same_Folder_Name(const QString& a, const QString& b) {
    return a.normalized(QString::NormalizationForm_C)
               .compare(b.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive) == 0;
}

bool Has_Surrounding_Blanks(const QString& name) { return name.front().isSpace() || name.back().isSpace(); }

// Characters that Windows refuses in a folder name: < > : " / \ | ? * and the
// control characters.
bool Has_Windows_Reserved_Character(const QString& name) {
    static const QString reserved = QStringLiteral("<>:\"/\\|?*");
    for (const QChar c : name)
        if (c.unicode() < 0x20 || reserved.contains(c))
            return true;
    return false;
}

// Device names that Windows reserves in every folder, also with an extension
// ("CON.txt"): CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9 and LPT0-9, the last two
// also with the superscript digits 1 to 3.
bool Is_Windows_Device_Name(const QString& name) {
    QString base = name.left(name.indexOf(QLatin1Char('.'))).toUpper();
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    static const QStringList devices = {QStringLiteral("CON"),    QStringLiteral("PRN"),
                                        QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                        QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (devices.contains(base))
        return true;
    if (base.size() != 4 || !(base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))))
        return false;
    const QChar n = base.at(3);
    return (n >= QLatin1Char('0') && n <= QLatin1Char('9')) || n == QChar(0x00B9) || n == QChar(0x00B2) ||
           n == QChar(0x00B3);
}

} // namespace

bool Is_Single_Folder_Name(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QChar(0));
}

bool Project_Name_Allowed(const QString& name) { return Is_Single_Folder_Name(name) && Xml_Can_Hold(name); }

qsizetype Longest_Project_Path_In(const QString& projects_dir, const QString& name) {
    // The longest file of a project: a bank file kept aside while the banks are replaced.
    const QString longest = QLatin1String(USaveBincc::Bank_Folder_Name) + QLatin1Char('/') +
                            QLatin1String(USaveBincc::ESP32_1_File) + QStringLiteral(".previous.00000000");
    return QDir::toNativeSeparators(Join_Path(Join_Path(projects_dir, name), longest)).size();
}

qsizetype Longest_Project_Path(const QString& name) { return Longest_Project_Path_In(Projects_Dir, name); }

int Check_Project_Name(const QString& name) { return Check_Project_Name_In(Projects_Dir, name); }

int Check_Project_Name_In(const QString& projects_dir, const QString& name) {
    if (name.isEmpty())
        return 107;
    // Blanks around a name cannot be seen in the Open list, and a name of blanks only
    // would not come back from the settings file.
    if (Has_Surrounding_Blanks(name))
        return 105;
    if (!Project_Name_Allowed(name))
        return 105;
    // A folder whose name begins with a dot is hidden on Linux and never listed.
    if (name.startsWith(QLatin1Char('.')))
        return 105;
    // A project folder can always be copied to a Windows machine.
    if (Has_Windows_Reserved_Character(name))
        return 105;
    if (name.endsWith(QLatin1Char('.')))
        return 105;
    if (Is_Windows_Device_Name(name))
        return 105;
    // Windows refuses longer paths in many programs; the files are never cut short.
    // (A name longer than any folder name is refused as not valid when it is created.)
    if (name.size() <= Max_Folder_Name && Longest_Project_Path_In(projects_dir, name) > Windows_Max_Path)
        return Line_Path_Too_Long;
    // Folder names do not distinguish case, on every platform.
    if (QFileInfo::exists(Join_Path(projects_dir, name)))
        return 106;
    const QStringList all =
        QDir(projects_dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& existing : all)
        if (Same_Folder_Name(existing, name))
            return 106;
    return 0;
}

int Create_Project(const QString& name) {
    if (const int refusal = Check_Project_Name(name))
        return refusal;
    const QString dir = Join_Path(Projects_Dir, name);
    if (!QDir(Projects_Dir).mkdir(name))
        return 105;
    QDir().mkpath(USaveBincc::Bank_Folder(dir)); // a missing bin is made by the build
    Project_Name = name;
    Project_Dir = dir;
    Set_Files();
    return 0;
}

int Copy_Project(const QString& source_dir, const QString& projects_dir, const QString& name,
                 QStringList* details) {
    if (const int refusal = Check_Project_Name_In(projects_dir, name))
        return refusal;
    // A project folder that has gone would give an empty copy.
    if (!QFileInfo(source_dir).isDir()) {
        if (details)
            *details = QStringList{QDir::toNativeSeparators(source_dir),
                                   Own_Reason(Reason_No_Project_Folder_Line).Text(T)};
        return Line_Copy_Failed;
    }
    const QString dir = Join_Path(projects_dir, name);
    if (!QDir(projects_dir).mkdir(name))
        return 105;
    const USaveBincc::Project_Files from = USaveBincc::Project_Files::In(source_dir);
    const USaveBincc::Project_Files to = USaveBincc::Project_Files::In(dir);
    const struct {
        const QString& from;
        const QString& to;
        qint64 max_size;
    } files[] = {{from.par_gen, to.par_gen, Max_ParGen_File_Size},
                 {from.dali_access, to.dali_access, Max_DALI_Access_File_Size},
                 {from.dali2_access, to.dali2_access, Max_DALI2_Access_File_Size}};
    QString reason;
    const QString bin = Join_Path(dir, QLatin1String(USaveBincc::Bank_Folder_Name));
    bool copied = QDir().mkpath(bin);
    const QString* failed = &dir;
    if (!copied)
        reason = Own_Reason(Reason_Folder_Not_Made_Line, {}, QDir::toNativeSeparators(bin)).Text(T);
    for (const auto& f : files) {
        if (!copied)
            break;
        QByteArray bytes;
        const File_Problem read = Read_Bounded_File(f.from, f.max_size, bytes);
        if (read.missing)
            continue;
        File_Problem problem = read;
        if (read.Ok()) {
            copied = Save_File_Atomic(f.to, bytes, &problem);
            failed = &f.to;
        } else {
            copied = false;
            failed = &f.from;
        }
        if (!copied)
            reason = problem.reason.Text(T);
    }
    if (!copied) {
        if (details)
            *details = QStringList{QDir::toNativeSeparators(*failed), reason};
        QDir(dir).removeRecursively();
        return Line_Copy_Failed;
    }
    return 0;
}

QStringList Load_Existing_Configuration() {
    QDir d(Projects_Dir);
    if (!d.exists())
        return {};
    // Listed alphabetically without regard to case, so the order is the same on every
    // platform.
    return d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

int Search_Open_Conf(const QStringList& list, const QString& name) {
    // The folder of exactly that name first: where two folders differ only in case,
    // the other one is a different project.
    const int exact = int(list.indexOf(name));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < list.size(); ++i)
        if (Same_Folder_Name(list.at(i), name))
            return i;
    return -1;
}

void Activate_Project(const QString& name) {
    Project_Name = name;
    Project_Dir = name.isEmpty() ? QString() : Join_Path(Projects_Dir, name);
    Set_Files();
}

} // namespace Forms
