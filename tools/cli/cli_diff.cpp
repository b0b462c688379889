// dravian-cli diff A B: what differs between two configurations, field by field, with
// the names of dravian-cli dump. A and B are project folders (built in memory, nothing
// written) or bank files.
#include "image/Image_Diff.h"
#include "texts/Text_Table.h"
#include "tools/cli/Cli_Commands.h"

#include <QDir>

#include <cstdio>

using namespace USaveBincc;

namespace Cli {

int Cmd_Diff(const QStringList& args) {
    if (args.size() != 2 || args[0].startsWith(QLatin1String("--")) ||
        args[1].startsWith(QLatin1String("--")))
        return Cli_Usage_Error("diff needs two arguments A and B, each a PROJECT_DIR or a bank file");
    Texts::Init_Text_Table(); // the messages are the configurator's own

    Diff_Source side[2];
    for (int i = 0; i < 2; ++i) {
        UComon::File_Problem error;
        if (!Load_Diff_Source(QDir::cleanPath(QDir::fromNativeSeparators(args[i])), side[i], &error)) {
            // 1 means "they differ": a side that cannot be compared is trouble, as for diff(1).
            std::fprintf(stderr, "dravian-cli: %s\n", error.One_Line().toLocal8Bit().constData());
            return 2;
        }
    }
    QList<Diff_Line> lines;
    if (Diff_Sources(side[0], side[1], lines) == Diff_Status::Different_Kinds) {
        const QByteArray detail =
            QStringLiteral("%1 is a %2 and %3 a %4: two bank files must be of one kind")
                .arg(QDir::toNativeSeparators(args[0]), QLatin1String(Bank_Kind_File(side[0].kind)),
                     QDir::toNativeSeparators(args[1]), QLatin1String(Bank_Kind_File(side[1].kind)))
                .toLocal8Bit();
        return Cli_Usage_Error(detail.constData());
    }
    QByteArray out;
    for (const Diff_Line& l : lines)
        out += l.Text().toUtf8() + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    return lines.isEmpty() ? 0 : 1;
}

} // namespace Cli
