/*
 * Maps serial device names to port numbers and lists those numbers as decimal strings.
 * Com_Port_Number gives each name family its own range of numbers. Com_Ports_Of collects names
 * into an ascending list with no duplicates. List_COM_Ports formats the numbers the platform
 * backend reports.
 */
#include "common/Serial_Ports.h"

#include "common/Serial_Ports_Backend.h"

#include <set>

namespace UComon {

int Com_Port_Number(const QString& name) {
    static const struct {
        const char* prefix;
        int first;
    } families[] = {{"ttyUSB", 33}, {"ttyACM", 65}, {"ttyS", 1}};
    for (const auto& f : families) {
        const QLatin1String prefix(f.prefix);
        if (!name.startsWith(prefix))
            continue;
        const QString digits = name.mid(prefix.size());
        if (digits.isEmpty() || digits.size() > 2)
            return 0;
        bool ok = false;
        const int n = digits.toInt(&ok);
        if (!ok || n < 0 || n > 31 || !digits.at(0).isDigit() || (digits.size() == 2 && digits.at(0) == '0'))
            return 0;
        return f.first + n;
    }
    return 0;
}

QStringList Com_Ports_Of(const QStringList& names) {
    std::set<int> numbers;
    for (const QString& n : names)
        if (const int p = Com_Port_Number(n))
            numbers.insert(p);
    QStringList out;
    for (int p : numbers)
        out.append(QString::number(p));
    return out;
}

QStringList List_COM_Ports() {
    QStringList out;
    for (int p : Platform::Serial_Port_Numbers())
        out.append(QString::number(p));
    return out;
}

} // namespace UComon
