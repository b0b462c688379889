// Developer tool: renders every window of a fresh program to PNG files, in the
// built-in English or in the language of a given language file.
//   dravian_screens OUT_DIR [LANGUAGE_FILE]
#include "app/UCompare.h"
#include "app/UCopy_Project.h"
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "comm_settings/UParGen.h"
#include "common/Comon_State.h"
#include "dali/UDALI_Access.h"
#include "options/UAbout.h"
#include "options/USoftOptions.h"
#include "texts/Text_Table.h"
#include "update/UBoot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // Defaults to the offscreen platform so no display is needed; a platform the caller set is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // With no output folder the tool exits with 2 and writes nothing.
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // A throwaway program folder holding a Demo project; it is removed when main returns.
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("PROJECTS/Demo/bin"));
    // The shipped language files, as beside the program.
    QDir(program.path()).mkpath(QStringLiteral("LANGUAGE"));
    // Language files are taken from LANGUAGE beside this executable; if that folder is absent,
    // nothing is copied.
    const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/LANGUAGE"));
    for (const QString& f : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(f), program.path() + QStringLiteral("/LANGUAGE/") + f);
    QString lang = QStringLiteral("English");
    if (argc > 2) {
        const QFileInfo fi(QString::fromLocal8Bit(argv[2]));
        // For example, "/tmp/German.lng" gives "German". That name goes into the settings and
        // prefixes every PNG.
        lang = fi.completeBaseName();
        QDir(program.path()).mkpath(QStringLiteral("LANGUAGE"));
        QFile::copy(fi.absoluteFilePath(), program.path() + QStringLiteral("/LANGUAGE/") + fi.fileName());
    }
    // The settings are written before the forms are created, so they start with this project and
    // language. Any third argument leaves the project name empty.
    QFile settings(program.path() + QStringLiteral("/Dravian.xml"));
    if (settings.open(QIODevice::WriteOnly))
        settings.write(QStringLiteral("<Conf_Settings><lastproj><projectname>%1</projectname></lastproj>"
                                      "<lastlang><language>%2</language></lastlang></Conf_Settings>")
                           .arg(argc > 3 ? QString() : QStringLiteral("Demo"), lang)
                           .toUtf8());
    settings.close();
    // The forms take the temporary folder as their program folder.
    Forms::Create_All(program.path());
    const QList<QWidget*> windows = {Forms::FDravianFirmWare, Forms::FNew_Project, Forms::FOpenConf,
                                     Forms::FAbout,           Forms::FSoftOptions, Forms::FParGen,
                                     Forms::FDALI_Access,     Forms::FBoot,        Forms::FCompare,
                                     Forms::FCopy_Project};
    for (QWidget* w : windows) {
        w->show();
        // Pending layout and paint events run before the grab, so the image shows the finished
        // window.
        QApplication::processEvents();
        // For example, language "English" and objectName "X" give "English_X.png".
        const QString file = out + QLatin1Char('/') + lang + QLatin1Char('_') + w->objectName() + ".png";
        w->grab().save(file);
        // Only a tab widget directly under the window is paged. Page 0 is already in the first
        // image, and page i is saved with suffix i+1, so the second page becomes "English_X2.png".
        if (auto* tabs = w->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Every page of a window with pages.
            for (int i = 1; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                w->grab().save(out + QLatin1Char('/') + lang + QLatin1Char('_') + w->objectName() +
                               QString::number(i + 1) + ".png");
            }
        }
        // Hiding keeps a single window shown at a time.
        w->hide();
    }
    // The other pages of the DALI access window.
    for (int page = 1; page < Forms::FDALI_Access->PC_DALI->count(); ++page) {
        Forms::FDALI_Access->PC_DALI->setCurrentIndex(page);
        Forms::FDALI_Access->show();
        QApplication::processEvents();
        // Here the suffix is the page index itself, with an underscore: page 1 gives
        // "English_FDALI_Access_1.png".
        const QString file = out + QLatin1Char('/') + lang + QStringLiteral("_FDALI_Access_%1.png").arg(page);
        Forms::FDALI_Access->grab().save(file);
        Forms::FDALI_Access->hide();
    }
    // The main window is closed before all forms are destroyed.
    Forms::FDravianFirmWare->close();
    Forms::Destroy_All();
    return 0;
}
