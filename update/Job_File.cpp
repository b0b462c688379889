/*
 * Builds the update job XML from a Job_Request and saves it. Build_Job writes the root settings
 * and protections. It then writes one operation list for the standard hardware directly under the
 * root and a second list inside the ESP32 element. The update option decides whether each list
 * gets firmware and web-file operations, configuration-bank operations, or both. Add_Operation
 * writes every child of an operation in the fixed schema order. Write_Job rejects request text
 * that XML cannot hold before building anything.
 */
#include "update/Job_File.h"

#include "common/Comon_State.h"
#include "common/Xml_File.h"
#include "image/Config_Image.h"

#include <QDir>

using namespace UComon;

namespace UBoot {

namespace {

QString Flag(bool set) { return QLatin1String(set ? Job_Flag_Set : Job_Flag_Clear); }

// An address as the job writes it: "0x" and at least five upper-case hex digits.
QString Address_Text(quint32 a) {
    // Example: 0x8000 gives "0x08000" and 0x110000 gives "0x110000"; five is a minimum width, and
    // longer values are never cut.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(a, 5, 16, QLatin1Char('0')).toUpper();
}

// Holds the values that vary between operations; every other child of an operation is the same in
// each operation Build_Job writes.
struct Operation_Entry {
    QString file;
    QString start_address;
    const char* bank_type;
    bool write_css;
    const char* address_css;
    bool wid;
    bool go_to_app_after;
};

void Add_Operation(QDomDocument& doc, QDomElement& operations, const Operation_Entry& op, bool read_back) {
    using namespace Job_Xml;
    QDomElement e = doc.createElement(QLatin1String(Operation));
    auto add = [&](const char* name, const QString& text) {
        Add_Text_Child(doc, e, QLatin1String(name), text);
    };
    // Left empty, which Job_Reader reads as a flag that is not set.
    add(Ope_Protection_Enabled, QString());
    add(Ope_GoToBoot_Before, Flag(false));
    add(Ope_GoToApp_Before, Flag(false));
    // Left empty, so Job_Reader gives the operation the job's own IP_Address_Dev.
    add(Ope_IP_Address, QString());
    add(Ope_Port, QString::number(UBoot::Boot_Port));
    add(Ope_Port_Sec, QString::number(UBoot::Boot_Port_Sec));
    add(Ope_Erase_Memory, Flag(false));
    add(Ope_FileName, QDir::toNativeSeparators(op.file));
    add(Ope_Start_Address, op.start_address);
    add(Ope_Memory_Type, QStringLiteral("0"));
    add(Ope_Bank_Type, QLatin1String(op.bank_type));
    add(Ope_Read_Back, Flag(read_back));
    add(Ope_Write_CSS, Flag(op.write_css));
    add(Ope_Address_CSS, QLatin1String(op.address_css));
    add(Ope_Command_CSS, QStringLiteral("0x0B"));
    // Write_Internal_Data is written as "0", so Job_Reader skips the address, command and empty
    // data that follow. Setting it to "1" would make the empty WID data fail to parse.
    if (op.wid) {
        add(Ope_Write_Internal_Data, Flag(false));
        add(Ope_WID_Address, QStringLiteral("0x78200"));
        add(Ope_WID_Command, QStringLiteral("0x0B"));
        add(Ope_WID_Data, QString());
    }
    add(Ope_GoToApp_After, Flag(op.go_to_app_after));
    operations.appendChild(e);
}

} // namespace

void Build_Job(const Job_Request& r, QDomDocument& doc) {
    using namespace USaveBincc;
    // Clearing and then replacing the document means a reused document starts empty.
    doc.clear();
    doc = QDomDocument();
    // Option_Firmware_And_Configuration and Option_Firmware add the firmware and web-file
    // operations. Option_Firmware_And_Configuration and Option_Configuration add the configuration
    // banks.
    const bool firmware = r.option == Option_Firmware_And_Configuration || r.option == Option_Firmware;
    const bool configuration =
        r.option == Option_Firmware_And_Configuration || r.option == Option_Configuration;
    // With the firmware alone, the application is started after each firmware write.
    const bool app_after_firmware = r.option == Option_Firmware;
    // Bank files come from the project folder; firmware and web files come from the master folder.
    auto bank = [&r](int i) { return Bank_File_Path(r.project_dir, i); };
    auto bank_address = [](int i) { return Address_Text(Bank_Files[i].address); };

    // This Address_Protection belongs to the standard hardware; the ESP32 element gets its own
    // below.
    QDomElement root = doc.createElement(QLatin1String(Job_Xml::Root));
    doc.appendChild(root);
    Add_Text_Child(doc, root, QLatin1String(Job_Xml::Version), QStringLiteral("1000"));
    Add_Text_Child(doc, root, QLatin1String(Job_Xml::Title),
                   QString::fromLatin1(Maker_Web_Name) + QStringLiteral(" - ") +
                       QLatin1String(Software_Code) + QStringLiteral(" Ethernet Update"));
    Add_Text_Child(doc, root, QLatin1String(Job_Xml::IP_Address_Dev), r.ip_address);
    Add_Text_Child(doc, root, QLatin1String(Job_Xml::Application_Port), QString::number(Application_Port));
    Add_Text_Child(doc, root, QLatin1String(Job_Xml::Boot_Port), QString::number(UBoot::Boot_Port));
    Add_Text_Child(doc, root, QLatin1String(Job_Xml::Boot_Port_Sec), QString::number(UBoot::Boot_Port_Sec));
    Add_Text_Child(doc, root, QLatin1String(Job_Xml::Address_Protection), QStringLiteral("0x78000"));
    QDomElement protections = Add_Text_Child(doc, root, QLatin1String(Job_Xml::Protections), QString());
    Add_Text_Child(doc, protections, QLatin1String(Job_Xml::Protection), QStringLiteral("0x16E"));

    QDomElement standard = Add_Text_Child(doc, root, QLatin1String(Job_Xml::Operations), QString());
    if (firmware) {
        Add_Operation(doc, standard,
                      {Join_Path(r.master_dir, QLatin1String(Firmware_File)), QStringLiteral("0x8000"), "1",
                       true, "0x78100", false, app_after_firmware},
                      r.read_back);
        Add_Operation(doc, standard,
                      {Join_Path(r.master_dir, QLatin1String(Web_Files_File)),
                       Address_Text(Standard_Addresses.web_files), "1", false, "0x78100", false,
                       app_after_firmware},
                      r.read_back);
    }
    // The standard bank operation always starts the application afterwards, so with both parts
    // chosen only the last standard operation does.
    if (configuration)
        Add_Operation(doc, standard,
                      {bank(Bank_Standard), bank_address(Bank_Standard), "2", false, "0x50100", false, true},
                      r.read_back);

    QDomElement esp32 = Add_Text_Child(doc, root, QLatin1String(Job_Xml::ESP32), QString());
    Add_Text_Child(doc, esp32, QLatin1String(Job_Xml::Address_Protection), QStringLiteral("0x7800"));
    QDomElement esp32_ops = Add_Text_Child(doc, esp32, QLatin1String(Job_Xml::Operations), QString());
    if (firmware) {
        Add_Operation(doc, esp32_ops,
                      {Join_Path(r.master_dir, QLatin1String(ESP32_Firmware_File)),
                       QStringLiteral("0x110000"), "1", false, "0x78100", true, app_after_firmware},
                      r.read_back);
        Add_Operation(doc, esp32_ops,
                      {Join_Path(r.master_dir, QLatin1String(Web_Files_File)),
                       Address_Text(ESP32_Addresses.web_files), "1", false, "0x78100", false,
                       app_after_firmware},
                      r.read_back);
    }
    // Of the two ESP32 banks, only the second starts the application afterwards, so nothing is
    // started between the two bank writes.
    if (configuration) {
        Add_Operation(doc, esp32_ops,
                      {bank(Bank_ESP32_1), bank_address(Bank_ESP32_1), "2", false, "0x50100", true, false},
                      r.read_back);
        Add_Operation(doc, esp32_ops,
                      {bank(Bank_ESP32_2), bank_address(Bank_ESP32_2), "2", false, "0x50100", true, true},
                      r.read_back);
    }
}

// Checks the three texts in order and reports only the first one Xml_Can_Hold rejects, quoted with
// native separators. Build_Job and Save_Xml_File run only when all three pass.
bool Write_Job(const QString& path, const Job_Request& request, File_Problem* problem) {
    // A job the updater could not read back is not written at all.
    for (const QString* text : {&request.ip_address, &request.master_dir, &request.project_dir})
        if (!Xml_Can_Hold(*text)) {
            if (problem)
                *problem = Make_Problem(
                    File_Not_Saved_Line, path,
                    Own_Reason(Reason_Not_Holdable_Line, {},
                               QLatin1Char('"') + QDir::toNativeSeparators(*text) + QLatin1Char('"')));
            return false;
        }
    QDomDocument doc;
    Build_Job(request, doc);
    return Save_Xml_File(path, doc, problem);
}

} // namespace UBoot
