// dravian-cli report PROJECT_DIR --out FILE.pdf|FILE.html [--lng FILE]: the
// commissioning report of a project. Its texts are in the language of --lng FILE,
// else in the language that the configurator beside dravian-cli was left in.
#include "app/Report_Pdf.h"
#include "app/Settings.h"
#include "common/Comon_State.h"
#include "texts/Text_Table.h"
#include "tools/cli/Cli_Commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace UComon;
using namespace Forms;
using namespace Texts;

namespace Cli {

int Cmd_Report(const QStringList& args) {
    QString project, out, lng;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == QLatin1String("--lng") && i + 1 < args.size())
            lng = args[++i];
        else if (args[i].startsWith(QLatin1String("--")) || !project.isEmpty())
            return Cli_Usage_Error("report takes one PROJECT_DIR, --out FILE and an optional --lng FILE");
        else
            project = args[i];
    }
    if (project.isEmpty() || out.isEmpty())
        return Cli_Usage_Error("report needs a PROJECT_DIR and --out FILE");
    if (Report_Format_Of(out) == Report_Format::Unknown)
        return Cli_Usage_Error("the report's FILE must end in .pdf or .html");
    const QString dir = QDir::cleanPath(QDir::fromNativeSeparators(project));
    if (!QFileInfo(dir).isDir()) {
        std::fprintf(stderr, "dravian-cli: the project folder %s does not exist\n",
                     qPrintable(QDir::toNativeSeparators(dir)));
        return 1;
    }

    if (!lng.isEmpty()) {
        Init_Text_Table();
        if (!Read_Lang_File(lng)) {
            std::fprintf(stderr, "dravian-cli: cannot read the language file %s\n", qPrintable(lng));
            return 1;
        }
    } else {
        // The configurator's settings beside this program name the language; nothing is
        // created or written there.
        Program_Dir = QCoreApplication::applicationDirPath();
        Language_Dir = Join_Path(Program_Dir, QStringLiteral("LANGUAGE"));
        Read_Settings();
        Load_Language();
    }

    File_Problem problem;
    if (!Write_Report(dir, QDir::cleanPath(QDir::fromNativeSeparators(out)), &problem)) {
        std::fprintf(stderr, "dravian-cli: %s\n", problem.One_Line(T).toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace Cli
