/*
 * Keeps the program-wide settings in an XML file beside the program, and derives the folder and
 * file paths that the rest of the program reads. Set_Program_Folders must run first, because the
 * settings path and the PROJECTS folder both come from Program_Dir. Read_Settings resets every
 * setting to its default and then overlays whatever groups the file holds, while Write_Settings
 * builds a fresh document from the same state. Restore_Project checks the remembered name against
 * PROJECTS and sets or clears Project_Dir, and Set_Files then derives the model file paths from
 * that Project_Dir.
 */
#include "app/Settings.h"

#include "app/Projects.h"
#include "comm_settings/ParGen_Schema.h"
#include "common/Comon_State.h"
#include "common/Xml_File.h"
#include "dali/DALI_Schema.h"

#include <QDir>
#include <QFileInfo>

using namespace UComon;
using namespace Comm_Settings;

namespace Forms {

QString Settings_File_Path() { return Join_Path(Program_Dir, QStringLiteral("Dravian.xml")); }

void Set_Program_Folders(const QString& program_dir) {
    Program_Dir = program_dir;
    // Trailing slashes are cut so that every folder joined below starts from one form, but a lone
    // "/" is kept: "/opt/app//" becomes "/opt/app".
    while (Program_Dir.size() > 1 && Program_Dir.endsWith(QLatin1Char('/')))
        Program_Dir.chop(1);
    Master_Dir = Join_Path(Program_Dir, QStringLiteral("MASTER"));
    Projects_Dir = Join_Path(Program_Dir, QStringLiteral("PROJECTS"));
    Language_Dir = Join_Path(Program_Dir, QStringLiteral("LANGUAGE"));
    for (const QString& d : {Master_Dir, Projects_Dir, Language_Dir})
        if (!QFileInfo(d).isDir())
            QDir().mkdir(d); // a failure shows where the folder is used
}

namespace {

// Read_Settings calls this before anything else, so an early return leaves defaults rather than
// values from an earlier read.
void Set_Setting_Defaults() {
    Project_Name.clear();
    Project_Dir.clear();
    Device_IP = QString::fromLatin1(Default_Device_IP);
    Current_Language = QStringLiteral("English");
    Enable_Internet = Enable_Update = Enable_Jump_Field_Tables = Double_Click_Auto_Size = false;
    Update_Host = QString::fromLatin1(Maker_Web_Host);
    Main_Window_Pos_Known = false;
    Main_Window_Left = Main_Window_Top = 0;
}

// Text of root/group/leaf, or `fallback` when any of them is missing.
QString Group_Text(const QDomElement& root, const char* group, const char* leaf, const QString& fallback) {
    QString text;
    if (Child_Text(root.firstChildElement(QLatin1String(group)), QLatin1String(leaf), text))
        return text;
    return fallback;
}

// Only the exact text "1" reads as true; a missing leaf, "true" or " 1" all read as false.
bool Flag(const QDomElement& internet, const char* leaf) {
    QString text;
    return Child_Text(internet, QLatin1String(leaf), text) && text == QLatin1String("1");
}

} // namespace

void Read_Settings() {
    Set_Setting_Defaults();
    QDomDocument doc;
    // Any load failure leaves every setting at the defaults just set.
    if (!Load_Xml_File(Settings_File_Path(), doc, Max_Settings_File_Size, Links::Followed).Ok())
        return;
    const QDomElement root = Root_Element(doc);
    if (root.isNull())
        return;
    // Each fallback equals the value Set_Setting_Defaults gives, so a missing group reads the same
    // as a missing file.
    Project_Name = Group_Text(root, "lastproj", "projectname", QString());
    Device_IP = Group_Text(root, "lastipadd", "ipaddress", QString::fromLatin1(Default_Device_IP));
    Current_Language = Group_Text(root, "lastlang", "language", QStringLiteral("English"));
    const QDomElement internet = root.firstChildElement(QStringLiteral("lastinternet"));
    Enable_Internet = Flag(internet, "enable_internet");
    Enable_Update = Flag(internet, "enable_update");
    Enable_Jump_Field_Tables = Flag(internet, "enable_jump_field_tables");
    Double_Click_Auto_Size = Flag(internet, "Double_Click_Auto_Size");
    if (Child_Text(internet, QStringLiteral("update_host"), Update_Host))
        Update_Host = Update_Host.trimmed(); // a hand-edited file may indent it
    const QDomElement window = root.firstChildElement(QStringLiteral("lastwindow"));
    QString left, top;
    // Both leaves must exist and both must parse as integers; otherwise the position counts as
    // unknown and Place_Window centres the window.
    Main_Window_Pos_Known = Child_Text(window, QStringLiteral("left"), left) &&
                            Child_Text(window, QStringLiteral("top"), top) &&
                            Try_Str_To_Int(left, Main_Window_Left) && Try_Str_To_Int(top, Main_Window_Top);
}

// The document is rebuilt from the program-wide state each time, so a group or leaf that is not
// written here disappears from the file.
bool Write_Settings(File_Problem* problem) {
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Conf_Settings"));
    doc.appendChild(root);
    auto group = [&](const char* name) {
        QDomElement g = doc.createElement(QLatin1String(name));
        root.appendChild(g);
        return g;
    };
    // Writes "1" or "0", the only texts that Flag reads back as true or false.
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    // A character XML cannot hold would make the whole file unreadable, and every
    // setting with it; project names are refused before they get here.
    QDomElement proj = group("lastproj");
    Add_Text_Child(doc, proj, QStringLiteral("projectname"), Xml_Holdable_Text(Project_Name));
    QDomElement ip = group("lastipadd");
    Add_Text_Child(doc, ip, QStringLiteral("ipaddress"), Xml_Holdable_Text(Device_IP));
    QDomElement lang = group("lastlang");
    Add_Text_Child(doc, lang, QStringLiteral("language"), Xml_Holdable_Text(Current_Language));
    QDomElement internet = group("lastinternet");
    Add_Text_Child(doc, internet, QStringLiteral("enable_internet"), flag(Enable_Internet));
    Add_Text_Child(doc, internet, QStringLiteral("enable_update"), flag(Enable_Update));
    Add_Text_Child(doc, internet, QStringLiteral("enable_jump_field_tables"), flag(Enable_Jump_Field_Tables));
    Add_Text_Child(doc, internet, QStringLiteral("Double_Click_Auto_Size"), flag(Double_Click_Auto_Size));
    Add_Text_Child(doc, internet, QStringLiteral("update_host"), Update_Host);
    // The window group is left out when no position is known, and on reading its absence makes
    // Main_Window_Pos_Known false again.
    if (Main_Window_Pos_Known) {
        QDomElement window = group("lastwindow");
        Add_Text_Child(doc, window, QStringLiteral("left"), QString::number(Main_Window_Left));
        Add_Text_Child(doc, window, QStringLiteral("top"), QString::number(Main_Window_Top));
    }
    if (Save_Xml_File(Settings_File_Path(), doc, problem, Links::Followed))
        return true;
    // The line is replaced with Settings_Not_Saved_Line; the rest of `problem` stays as
    // Save_Xml_File filled it.
    if (problem)
        problem->line = Settings_Not_Saved_Line;
    return false;
}

void Set_Files() {
    // All paths are built from the current Project_Dir, so they are only right after this runs
    // again following any change of Project_Dir.
    ParGen_File = Project_Dir + QLatin1Char('/') + QLatin1String(ParGen_File_Name);
    DALI_Access_File = Project_Dir + QLatin1Char('/') + QLatin1String(DALI::Device_File_Name);
    DALI2_Access_File = Project_Dir + QLatin1Char('/') + QLatin1String(DALI::DALI2_File_Name);
    static const char* const others[] = {
        "ModbusTCPM_SetAccess.xml", "DMX_Default_Values.xml", "BACnet_Master_Access.xml",
        "ModbusM_SetAccess.xml",    "SNMP_Trap.xml",          "CAN_Rec_Frames.xml",
        "CAN_Send_Frames.xml",      "SDO_Server_CANopen.xml", "SDO_Client_CANopen.xml",
        "PDO_CANopen.xml",          "KNX_SetAccess.xml",      "SNMP_Manager.xml"};
    // Cleared first, so repeated calls do not pile up duplicate paths.
    Other_Model_Files.clear();
    for (const char* f : others)
        Other_Model_Files.append(Project_Dir + QLatin1Char('/') + QLatin1String(f));
}

void Restore_Project() {
    // Only a folder of PROJECTS itself: no path, no link leading elsewhere.
    const QString dir = Join_Path(Projects_Dir, Project_Name);
    if (!Project_Name.isEmpty() && Project_Name_Allowed(Project_Name) && QFileInfo(dir).isDir() &&
        !Link_Leads_Out(dir, Projects_Dir)) {
        Project_Dir = Join_Path(Projects_Dir, Project_Name);
    } else {
        // Clearing the name as well means that a refused name is dropped from the settings file
        // the next time it is written.
        Project_Name.clear();
        Project_Dir.clear();
    }
}

} // namespace Forms
