#include "common/Serial_Ports_Backend.h"

#include "common/Serial_Ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace UComon::Platform {

std::vector<int> Serial_Port_Numbers() {
    // The system lists its terminals under /sys/class/tty. A serial device has a
    // "device" link; the ttyS entries of a UART driver exist for every possible port
    // and carry the UART type, 0 when no UART answers at that port.
    const QDir tty(QStringLiteral("/sys/class/tty"));
    QStringList present;
    for (const QString& name : tty.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot)) {
        if (UComon::Com_Port_Number(name) == 0)
            continue;
        if (!QFileInfo::exists(tty.filePath(name + QStringLiteral("/device"))))
            continue;
        QFile type(tty.filePath(name + QStringLiteral("/type")));
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
            continue;
        present.append(name);
    }
    std::vector<int> out;
    for (const QString& n : UComon::Com_Ports_Of(present))
        out.push_back(n.toInt());
    return out;
}

} // namespace UComon::Platform
