// dravian-cli export PROJECT_DIR --table devices|functions|rules --out FILE
// dravian-cli import PROJECT_DIR --table devices|functions|rules --in FILE
// A DALI table to or from a CSV file. An import replaces the table, runs the DALI
// window's checks and writes the project file only when they pass. A failure is
// printed as `check` prints one, "<line>: <message>", and exits 1 with nothing changed.
#include "common/Comon_State.h"
#include "dali/DALI_Csv.h"
#include "texts/Text_Table.h"
#include "tools/cli/Cli_Commands.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace Cli {

namespace {

// PROJECT_DIR --table NAME <file_option> FILE, in any order; false on a usage error.
bool Parse(const QStringList& args, const char* file_option, QString& project, DALI::Csv_Table& table,
           QString& file) {
    QString table_name;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--table") && i + 1 < args.size() && table_name.isEmpty())
            table_name = args[++i];
        else if (a == QLatin1String(file_option) && i + 1 < args.size() && file.isEmpty())
            file = args[++i];
        else if (!a.startsWith(QLatin1String("--")) && project.isEmpty())
            project = a;
        else
            return false;
    }
    return !project.isEmpty() && !file.isEmpty() && DALI::Csv_Table_From_Name(table_name, table);
}

int Finish(const DALI::Csv_Outcome& o) {
    for (const DALI::Check_Warning& w : o.warnings)
        std::fprintf(stderr, "warning: %d: %s\n", w.line, w.message.toUtf8().constData());
    std::fflush(stderr);
    if (o.Ok())
        return 0;
    std::printf("%d: %s\n", o.line, o.message.toUtf8().constData());
    std::fflush(stdout);
    return 1;
}

int Exchange(const QStringList& args, bool import) {
    QString project, file;
    DALI::Csv_Table table;
    if (!Parse(args, import ? "--in" : "--out", project, table, file))
        return Cli_Usage_Error(
            import ? "import needs PROJECT_DIR, --table devices|functions|rules and --in FILE"
                   : "export needs PROJECT_DIR, --table devices|functions|rules and --out FILE");
    if (!QFileInfo(project).isDir()) {
        const QByteArray detail = "no such project folder: " + QDir::toNativeSeparators(project).toUtf8();
        return Cli_Usage_Error(detail.constData());
    }
    Texts::Init_Text_Table();
    const QString dir = QDir::cleanPath(QFileInfo(project).absoluteFilePath());
    return Finish(import ? DALI::Import_Project_Table(dir, table, file)
                         : DALI::Export_Project_Table(dir, table, file));
}

} // namespace

int Cmd_Export(const QStringList& args) { return Exchange(args, false); }

int Cmd_Import(const QStringList& args) { return Exchange(args, true); }

} // namespace Cli
