// dravian-cli build PROJECT_DIR: compiles the project into its three bank files.
#include "image/Build_Image.h"
#include "texts/Text_Table.h"
#include "tools/cli/Cli_Commands.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace Cli {

int Cmd_Build(const QStringList& args) {
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return Cli_Usage_Error("build needs exactly one PROJECT_DIR");
    const QString dir = QDir::cleanPath(QDir::fromNativeSeparators(args[0]));
    if (!QFileInfo(dir).isDir()) {
        std::fprintf(stderr, "dravian-cli: the project folder %s does not exist\n",
                     qPrintable(QDir::toNativeSeparators(dir)));
        return 1;
    }
    Texts::Init_Text_Table(); // the messages are the configurator's own

    USaveBincc::Config_Image image;
    USaveBincc::Bank_Buffers buffers;
    UComon::File_Problem error;
    if (!USaveBincc::Build_Image_From(USaveBincc::Project_Files::In(dir), image, buffers, &error) ||
        !USaveBincc::Write_Bank_Files(dir, buffers, &error)) {
        std::fprintf(stderr, "dravian-cli: %s\n", error.One_Line().toLocal8Bit().constData());
        return 1;
    }
    // Without communication settings the image carries the build's fallbacks, which a
    // technician would not expect: say which.
    const QString par_gen = USaveBincc::Project_Files::In(dir).par_gen;
    if (!QFileInfo(par_gen).isFile()) {
        const USaveBincc::Parameter_Block& b = image.parameters;
        std::fprintf(stderr,
                     "warning: %s does not exist; the bank files carry IP address %u.%u.%u.%u, subnet mask "
                     "%u.%u.%u.%u, Modbus TCP port %u and DALI console port %u\n",
                     qPrintable(QDir::toNativeSeparators(par_gen)), b.ip_address[0], b.ip_address[1],
                     b.ip_address[2], b.ip_address[3], b.subnet_mask[0], b.subnet_mask[1], b.subnet_mask[2],
                     b.subnet_mask[3], b.mtcp_port, b.console_port);
    }
    return 0;
}

} // namespace Cli
