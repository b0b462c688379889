// Command-line companion of the configurator: no windows, same files and rules.
#include "app/Report_Pdf.h"
#include "common/Comon_State.h"
#include "texts/Text_Table.h"
#include "tools/cli/Cli_Commands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <cstdio>
#include <memory>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using namespace UComon;
using namespace Forms;
using namespace Texts;

namespace Cli {

namespace {

// Printed to stderr after every usage error, so a script gets the whole synopsis whenever the exit
// status is 2.
constexpr const char* Usage =
    "usage: dravian-cli texts [--lng FILE] --json\n"
    "       dravian-cli check PROJECT_DIR\n"
    "       dravian-cli build PROJECT_DIR\n"
    "       dravian-cli dump FILE [--json]\n"
    "       dravian-cli job PROJECT_DIR --ip TEXT --option N [--no-read-back] --out FILE\n"
    "       dravian-cli export PROJECT_DIR --table devices|functions|rules --out FILE\n"
    "       dravian-cli import PROJECT_DIR --table devices|functions|rules --in FILE\n"
    "       dravian-cli copy PROJECT_DIR NEW_NAME\n"
    "       dravian-cli diff A B    (A, B: PROJECT_DIR or bank file; two bank files of one kind;\n"
    "                               exit 0 equal, 1 different, 2 usage error or unreadable A or B)\n"
    "       dravian-cli report PROJECT_DIR --out FILE.pdf|FILE.html [--lng FILE]\n";

// With no detail, only the synopsis is printed.
int Usage_Error(const char* detail = nullptr) { return Cli_Usage_Error(detail); }

// The bytes go out through fwrite unchanged and are flushed before the caller returns its exit
// status.
void Print_Utf8(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

// Shared by every command. It prints the optional detail line, then the synopsis, and returns 2,
// the exit status of all usage errors.
int Cli_Usage_Error(const char* detail) {
    if (detail)
        std::fprintf(stderr, "dravian-cli: %s\n", detail);
    std::fputs(Usage, stderr);
    return 2;
}

// Prints the text table as one compact JSON array in table order, so each text's index is its
// position in the array. Without `--lng` the table is as `Init_Text_Table` leaves it; with `--lng`
// it is the table after `Read_Lang_File`.
int Cmd_Texts(const QStringList& args) {
    QString lng;
    bool json = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--json")) {
            json = true;
        } else if (args[i] == QLatin1String("--lng") && i + 1 < args.size()) {
            lng = args[++i];
        } else {
            return Usage_Error("unknown or incomplete option for texts");
        }
    }
    // `--json` is required: there is no other output form.
    if (!json)
        return Usage_Error("texts needs --json");
    Init_Text_Table();
    if (!lng.isEmpty() && !Read_Lang_File(lng)) {
        std::fprintf(stderr, "dravian-cli: cannot read the language file %s\n", qPrintable(lng));
        return 1;
    }
    QJsonArray a;
    for (const QString& s : std::as_const(Text_Table))
        a.append(s);
    Print_Utf8(QJsonDocument(a).toJson(QJsonDocument::Compact) + '\n');
    return 0;
}

} // namespace Cli

using namespace Cli;

// The command word is matched exactly and case-sensitively. The remaining arguments go to that
// command, and its return value becomes the exit status.
int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every system: lines end in LF on Windows too, so that scripts
    // and checksums see what the Linux build prints.
    _setmode(_fileno(stdout), _O_BINARY);
    // stderr as well, so warnings and the usage text also end lines in LF.
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    // The report draws its PDF with Qt Gui, which needs a (headless) platform.
    const bool gui = argc > 1 && qstrcmp(argv[1], "report") == 0;
    // Only report gets the headless GUI application; every other command uses a plain
    // `QCoreApplication`. The `unique_ptr` keeps the application alive until main returns, after
    // the command has run.
    const std::unique_ptr<QCoreApplication> app(gui ? New_Headless_Gui_Application(argc, argv)
                                                    : new QCoreApplication(argc, argv));
    // `arguments()` starts with the program path; `mid(1)` drops it.
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty())
        return Usage_Error();
    const QString cmd = args.takeFirst();
    if (cmd == QLatin1String("texts"))
        return Cmd_Texts(args);
    if (cmd == QLatin1String("check"))
        return Cmd_Check(args);
    if (cmd == QLatin1String("build"))
        return Cmd_Build(args);
    if (cmd == QLatin1String("dump"))
        return Cmd_Dump(args);
    if (cmd == QLatin1String("job"))
        return Cmd_Job(args);
    if (cmd == QLatin1String("export"))
        return Cmd_Export(args);
    if (cmd == QLatin1String("import"))
        return Cmd_Import(args);
    if (cmd == QLatin1String("copy"))
        return Cmd_Copy(args);
    if (cmd == QLatin1String("diff"))
        return Cmd_Diff(args);
    if (cmd == QLatin1String("report"))
        return Cmd_Report(args);
    // An unknown command word prints the synopsis and exits with 2.
    return Usage_Error("unknown command");
}
