// dravian-cli copy PROJECT_DIR NEW_NAME: copies a project beside it under a new name,
// the name checked as New Configuration checks it. The project files are copied, the
// bin folder's content is not. A refusal is printed as "<line>: <message>" and exits 1.
#include "app/Projects.h"
#include "common/Comon_State.h"
#include "texts/Text_Table.h"
#include "tools/cli/Cli_Commands.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace Cli {

int Cmd_Copy(const QStringList& args) {
    if (args.size() != 2 || args[0].startsWith(QLatin1String("--")))
        return Cli_Usage_Error("copy needs PROJECT_DIR and NEW_NAME");
    const QFileInfo source(args[0]);
    if (!source.isDir()) {
        const QByteArray detail = "no such project folder: " + QDir::toNativeSeparators(args[0]).toUtf8();
        return Cli_Usage_Error(detail.constData());
    }
    Texts::Init_Text_Table();
    const QString dir = QDir::cleanPath(source.absoluteFilePath());
    QStringList details;
    const int refusal = Forms::Copy_Project(dir, QFileInfo(dir).absolutePath(), args[1], &details);
    if (refusal == 0)
        return 0;
    QString message = Texts::Default_Text(refusal);
    for (const QString& d : details)
        message += QLatin1Char(' ') + d;
    std::printf("%d: %s\n", refusal, message.toUtf8().constData());
    std::fflush(stdout);
    return 1;
}

} // namespace Cli
