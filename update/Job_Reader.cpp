/*
 * Parses an update job into an Update_Job and checks it, stopping at the first fault. Parse_Job
 * checks the XML shape, the root name and the root's own values. Read_List then reads the standard
 * list from the root and the ESP32 list from its element. Each element's children are read through
 * a Reader, which keeps only the first failure and prefixes it with where it happened. Check_Files
 * and Check_Bank_Sizes examine the named files and are called separately after parsing.
 */
#include "update/Job_Reader.h"

#include "common/Comon_State.h"
#include "common/Ip_Address.h"
#include "common/Xml_File.h"
#include "image/Config_Image.h"
#include "update/Job_Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace UComon;
using namespace Texts;

namespace UBoot {

namespace {

// Reads the children of one element; the first failure keeps its message.
class Reader {
public:
    // where_ prefixes every message and must end in its own separator, for example "ESP32
    // Operation 2: " or "ESP32/".
    Reader(const QDomElement& e, QString where) : e_(e), where_(std::move(where)) {}

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    // A missing element gives an empty text and counts as a failure only when required; the text
    // is returned trimmed.
    QString Text(const char* name, bool required = true) {
        QString t;
        if (!Child_Text(e_, QLatin1String(name), t) && required)
            Fail(name, QStringLiteral("is missing"));
        return Trim(t);
    }
    // The text is required, and a "-" anywhere is rejected. Example: with max 255, "300" fails as
    // "is "300", not a number from 0 to 255" and returns 0.
    quint32 Number(const char* name, quint64 max) {
        const QString t = Text(name);
        if (!ok())
            return 0;
        int v = 0;
        if (!Try_Str_To_Int(t, v) || t.contains(QLatin1Char('-')) || quint64(quint32(v)) > max) {
            Fail(name, QStringLiteral("is \"%1\", not a number from 0 to %2").arg(t).arg(max));
            return 0;
        }
        return quint32(v);
    }
    quint16 Port(const char* name) {
        const quint32 p = Number(name, 65535);
        // If ok() still holds, the range check has passed, so 0 is the only value left to reject.
        if (ok() && p == 0)
            Fail(name, QStringLiteral("is 0, not a port"));
        return quint16(p);
    }
    // "1" or "0"; an empty or missing flag is not set.
    bool Flag(const char* name) {
        const QString t = Text(name, false);
        if (t.isEmpty() || t == QLatin1String(Job_Flag_Clear))
            return false;
        if (t == QLatin1String(Job_Flag_Set))
            return true;
        Fail(name, QStringLiteral("is \"%1\", not 0 or 1").arg(t));
        return false;
    }
    quint32 Address(const QString& text, const char* name) {
        quint32 a = 0;
        if (!Parse_IP_Address(text, a))
            Fail(name, QStringLiteral("is \"%1\", not an IP address").arg(text));
        return a;
    }
    // Later failures are ignored, so callers can keep reading after a fault, but the values they
    // get then mean nothing. Example: where "ESP32 Operation 2: ", name Ope_Port and "is 0, not a
    // port" give "ESP32 Operation 2: Ope_Port is 0, not a port".
    void Fail(const char* name, const QString& what) {
        if (ok())
            error_ = QStringLiteral("%1%2 %3").arg(where_, QLatin1String(name), what);
    }

private:
    QDomElement e_;
    QString where_;
    QString error_;
};

// Spaces and a leading "0x" in either case are dropped, then an even count of hex digits is
// required. Example: "0x0A 1B" gives the bytes 0x0A and 0x1B. An empty text sets ok and gives no
// bytes.
QByteArray Hex_Bytes(const QString& text, bool& ok) {
    QString t = text;
    t.remove(QLatin1Char(' '));
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.mid(2);
    ok = t.size() % 2 == 0;
    for (QChar c : t)
        ok = ok && (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')));
    return ok ? QByteArray::fromHex(t.toLatin1()) : QByteArray();
}

bool Read_List(const QDomElement& parent, const QString& list_name, const Update_Job& job, Job_List& list,
               QString* error) {
    // Errors at this level name the list as "ESP32/", or carry no prefix for the standard list.
    Reader top(parent, list_name.isEmpty() ? QString() : list_name + QLatin1Char('/'));
    list.address_protection = top.Number(Job_Xml::Address_Protection, 0xFFFFFFFFu);
    const QDomElement ops = parent.firstChildElement(QLatin1String(Job_Xml::Operations));
    // Reported after Address_Protection, so when both are missing the address protection's message
    // is the one kept.
    if (ops.isNull())
        top.Fail("Operations", QStringLiteral("is missing"));
    if (!top.ok()) {
        *error = top.error();
        return false;
    }
    // Operations are numbered from 1 in messages; children other than Operation are skipped.
    int n = 0;
    for (QDomElement e = ops.firstChildElement(QLatin1String(Job_Xml::Operation)); !e.isNull();
         e = e.nextSiblingElement(QLatin1String(Job_Xml::Operation))) {
        ++n;
        Reader r(e, QStringLiteral("%1%2 %3: ")
                        .arg(list_name.isEmpty() ? QString() : list_name + QLatin1Char(' '),
                             QLatin1String(Job_Xml::Operation))
                        .arg(n));
        Job_Operation op;
        op.protection_enabled = r.Flag(Job_Xml::Ope_Protection_Enabled);
        op.go_to_boot_before = r.Flag(Job_Xml::Ope_GoToBoot_Before);
        op.go_to_app_before = r.Flag(Job_Xml::Ope_GoToApp_Before);
        const QString ip = r.Text(Job_Xml::Ope_IP_Address, false);
        // An empty or missing address falls back to the job's address, which Parse_Job has already
        // parsed.
        op.ip_address = ip.isEmpty() ? job.ip_address : r.Address(ip, Job_Xml::Ope_IP_Address);
        op.port = r.Port(Job_Xml::Ope_Port);
        op.port_sec = r.Port(Job_Xml::Ope_Port_Sec);
        op.erase_memory = r.Flag(Job_Xml::Ope_Erase_Memory);
        op.file_name = r.Text(Job_Xml::Ope_FileName);
        if (r.ok() && op.file_name.isEmpty())
            r.Fail(Job_Xml::Ope_FileName, QStringLiteral("is empty"));
        op.start_address = r.Number(Job_Xml::Ope_Start_Address, 0xFFFFFFFFu);
        op.memory_type = quint8(r.Number(Job_Xml::Ope_Memory_Type, 255));
        op.bank_type = quint8(r.Number(Job_Xml::Ope_Bank_Type, 255));
        op.read_back = r.Flag(Job_Xml::Ope_Read_Back);
        op.write_css = r.Flag(Job_Xml::Ope_Write_CSS);
        // The CSS values are read, and required, only when the flag is set; otherwise they stay 0.
        if (op.write_css) {
            op.address_css = r.Number(Job_Xml::Ope_Address_CSS, 0xFFFFFFFFu);
            op.command_css = quint8(r.Number(Job_Xml::Ope_Command_CSS, 255));
        }
        op.write_internal_data = r.Flag(Job_Xml::Ope_Write_Internal_Data);
        if (op.write_internal_data) {
            op.wid_address = r.Number(Job_Xml::Ope_WID_Address, 0xFFFFFFFFu);
            op.wid_command = quint8(r.Number(Job_Xml::Ope_WID_Command, 255));
            bool hex_ok = false;
            const QString data = r.Text(Job_Xml::Ope_WID_Data, false);
            op.wid_data = Hex_Bytes(data, hex_ok);
            // When internal data is written, its data must be valid hex and must not be empty.
            if (!hex_ok || op.wid_data.isEmpty())
                r.Fail(Job_Xml::Ope_WID_Data,
                       QStringLiteral("is \"%1\", not bytes in hexadecimal").arg(data));
        }
        op.go_to_app_after = r.Flag(Job_Xml::Ope_GoToApp_After);
        // The first faulty operation ends the read; the operations before it stay in the list.
        if (!r.ok()) {
            *error = r.error();
            return false;
        }
        list.operations.append(op);
    }
    return true;
}

} // namespace

bool Parse_Job(const QByteArray& xml, Update_Job& job, QString* error) {
    QString dummy;
    // Lets the rest of the function write *error without checking for null.
    if (!error)
        error = &dummy;
    // Reset first, so no values from an earlier job remain.
    job = Update_Job();
    QDomDocument doc;
    File_Reason why;
    // A document that Check_Xml_Shape rejects never reaches setContent.
    if (!Check_Xml_Shape(xml, &why)) {
        *error = QStringLiteral("the job is not a valid XML document: %1").arg(why.Text(Default_Text));
        return false;
    }
    QString msg;
    int line = 0, column = 0;
    if (!doc.setContent(xml, &msg, &line, &column)) {
        *error = QStringLiteral("the job is not a valid XML document: %1 (line %2, column %3)")
                     .arg(msg)
                     .arg(line)
                     .arg(column);
        return false;
    }
    const QDomElement root = Root_Element(doc);
    if (root.tagName() != QLatin1String(Job_Xml::Root)) {
        *error = QStringLiteral("the job's root element is \"%1\", not %2")
                     .arg(root.tagName(), QLatin1String(Job_Xml::Root));
        return false;
    }
    Reader r(root, QString());
    job.title = r.Text(Job_Xml::Title, false);
    job.ip_text = r.Text(Job_Xml::IP_Address_Dev);
    // The address is parsed only when its text was found, so a missing address is reported as
    // missing and ip_address stays 0.
    if (r.ok())
        job.ip_address = r.Address(job.ip_text, Job_Xml::IP_Address_Dev);
    job.application_port = r.Port(Job_Xml::Application_Port);
    job.boot_port = r.Port(Job_Xml::Boot_Port);
    job.boot_port_sec = r.Port(Job_Xml::Boot_Port_Sec);
    // A missing Protections element gives a null element, so the loop never runs and an empty
    // protection list is accepted.
    const QDomElement protections = root.firstChildElement(QLatin1String(Job_Xml::Protections));
    for (QDomElement p = protections.firstChildElement(QLatin1String(Job_Xml::Protection));
         r.ok() && !p.isNull(); p = p.nextSiblingElement(QLatin1String(Job_Xml::Protection))) {
        int v = 0;
        if (!Try_Str_To_Int(Trim(p.text()), v))
            r.Fail(Job_Xml::Protection, QStringLiteral("is \"%1\", not a number").arg(Trim(p.text())));
        job.protections.append(quint32(v));
    }
    if (!r.ok()) {
        *error = r.error();
        return false;
    }
    // The Address_Protection and Operations of the standard list are children of the root itself.
    if (!Read_List(root, QString(), job, job.standard, error))
        return false;
    const QDomElement esp32 = root.firstChildElement(QLatin1String(Job_Xml::ESP32));
    // The ESP32 element must be present; an ESP32 element with an empty Operations element is
    // accepted.
    if (esp32.isNull()) {
        *error = QLatin1String(Job_Xml::ESP32) + QStringLiteral(" is missing");
        return false;
    }
    return Read_List(esp32, QLatin1String(Job_Xml::ESP32), job, job.esp32, error);
}

bool Read_Job(const QString& path, Update_Job& job, QString* error) {
    QByteArray bytes;
    // The read is bounded by Max_Job_File_Size. A missing file gets its own message; any other
    // failure reports the reader's reason.
    const File_Problem problem = Read_Bounded_File(path, Max_Job_File_Size, bytes);
    if (problem.Ok())
        return Parse_Job(bytes, job, error);
    if (error)
        *error = problem.missing
                     ? QStringLiteral("the job file %1 does not exist").arg(QDir::toNativeSeparators(path))
                     : QStringLiteral("the job file %1 cannot be read: %2")
                           .arg(QDir::toNativeSeparators(path), problem.reason.Text(Default_Text));
    return false;
}

// For each file, checks in order that it exists, is a file, is readable, is not empty and fits,
// and stops at the first file that fails. Fit example: start 0xFFFFF000 with 8192 bytes ends at
// 0x100001000, past 0x100000000, so it fails; the 64-bit sum keeps this from wrapping.
bool Check_Files(const Job_List& list, QString* error) {
    for (const Job_Operation& op : list.operations) {
        const QString shown = QDir::toNativeSeparators(op.file_name);
        const QFileInfo fi(QDir::fromNativeSeparators(op.file_name));
        QString what;
        if (!fi.exists())
            what = QStringLiteral("does not exist");
        else if (!fi.isFile())
            what = QStringLiteral("is not a file");
        else if (!fi.isReadable())
            what = QStringLiteral("cannot be read");
        else if (fi.size() == 0)
            what = QStringLiteral("is empty");
        else if (quint64(op.start_address) + quint64(fi.size()) > 0x100000000ull)
            what = QStringLiteral("does not fit in memory from address 0x%1").arg(op.start_address, 0, 16);
        if (!what.isEmpty()) {
            if (error)
                *error = QStringLiteral("the file %1 %2").arg(shown, what);
            return false;
        }
    }
    return true;
}

// Bank files are matched by file name alone, whatever folder the job gives. A missing file passes
// here and is left to Check_Files.
bool Check_Bank_Sizes(const Update_Job& job, QString* error) {
    for (const Job_List* list : {&job.standard, &job.esp32})
        for (const Job_Operation& op : list->operations) {
            const QFileInfo fi(QDir::fromNativeSeparators(op.file_name));
            for (const USaveBincc::Bank_File_Info& b : USaveBincc::Bank_Files)
                if (fi.fileName() == QLatin1String(b.name) && fi.isFile() && fi.size() != b.size) {
                    if (error)
                        *error =
                            QStringLiteral("the bank file %1 holds %2 bytes, not %3: build the project again")
                                .arg(QDir::toNativeSeparators(op.file_name))
                                .arg(fi.size())
                                .arg(b.size);
                    return false;
                }
        }
    return true;
}

} // namespace UBoot
