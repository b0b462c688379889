// dravian-cli dump FILE [--json]: what a bank file gives the converter, field by field.
#include "image/Bank_Dump.h"
#include "tools/cli/Cli_Commands.h"

#include <cstdio>

using namespace USaveBincc;

namespace Cli {

// Flags and the file may come in any order. A second plain argument, or any `--` option other than
// `--json`, is a usage error with exit status 2.
int Cmd_Dump(const QStringList& args) {
    QString file;
    bool json = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--json"))
            json = true;
        else if (a.startsWith(QLatin1String("--")) || !file.isEmpty())
            return Cli_Usage_Error("dump takes one FILE and an optional --json");
        else
            file = a;
    }
    if (file.isEmpty())
        return Cli_Usage_Error("dump needs a FILE");

    QByteArray out;
    QString error;
    // `out` reaches stdout even when the dump fails, so whatever `Dump_Bank_File` put there before
    // failing is printed. The error then goes to stderr and the exit status is 1.
    const bool sound = Dump_Bank_File(file, json ? Dump_Format::Json : Dump_Format::Text, out, error);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    if (!sound) {
        std::fprintf(stderr, "dravian-cli: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

} // namespace Cli
