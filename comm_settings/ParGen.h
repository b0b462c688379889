// The communication settings of a project and their file ParGen.xml: twenty
// values, each the text of one child of the root element Par_Gen.
#pragma once

#include "comm_settings/ParGen_Schema.h"
#include "common/Xml_File.h"

#include <QDomDocument>
#include <QString>

#include <array>

namespace Comm_Settings {

inline QString ParGen_Default_Text(ParGen_Id id) {
    return QLatin1String(ParGen_Setting_Of(id).window_default);
}
inline bool ParGen_Default_Flag(ParGen_Id id) {
    return QLatin1String(ParGen_Setting_Of(id).window_default) == QLatin1String(ParGen_Flag_Set);
}

// Number texts are kept exactly as typed; flags are set or clear. Every member
// starts at the window's default (ParGen_Schema.h), which a reader also gives for a
// missing element and the window shows for a project without ParGen.xml.
struct TParGen {
    QString MTCPs_IP1 = ParGen_Default_Text(ParGen_Id::MTCPs_IP1);
    QString MTCPs_IP2 = ParGen_Default_Text(ParGen_Id::MTCPs_IP2);
    QString MTCPs_IP3 = ParGen_Default_Text(ParGen_Id::MTCPs_IP3);
    QString MTCPs_IP4 = ParGen_Default_Text(ParGen_Id::MTCPs_IP4);
    QString MTCPs_SUB1 = ParGen_Default_Text(ParGen_Id::MTCPs_SUB1);
    QString MTCPs_SUB2 = ParGen_Default_Text(ParGen_Id::MTCPs_SUB2);
    QString MTCPs_SUB3 = ParGen_Default_Text(ParGen_Id::MTCPs_SUB3);
    QString MTCPs_SUB4 = ParGen_Default_Text(ParGen_Id::MTCPs_SUB4);
    bool MTCPs_EN_GAT = ParGen_Default_Flag(ParGen_Id::MTCPs_EN_GAT);
    QString MTCPs_GAT1 = ParGen_Default_Text(ParGen_Id::MTCPs_GAT1);
    QString MTCPs_GAT2 = ParGen_Default_Text(ParGen_Id::MTCPs_GAT2);
    QString MTCPs_GAT3 = ParGen_Default_Text(ParGen_Id::MTCPs_GAT3);
    QString MTCPs_GAT4 = ParGen_Default_Text(ParGen_Id::MTCPs_GAT4);
    QString MTCPs_PORT = ParGen_Default_Text(ParGen_Id::MTCPs_PORT);
    bool Modbus_TCP_Slave_DALI_Map = ParGen_Default_Flag(ParGen_Id::Modbus_TCP_Slave_DALI_Map);
    QString DALI_CONSOLE_PORT = ParGen_Default_Text(ParGen_Id::DALI_CONSOLE_PORT);
    bool DALI_SWITCH_OFF = ParGen_Default_Flag(ParGen_Id::DALI_SWITCH_OFF);
    QString DALI_TIMEOUT = ParGen_Default_Text(ParGen_Id::DALI_TIMEOUT);
    bool DALI_DISABLE_SCAN = ParGen_Default_Flag(ParGen_Id::DALI_DISABLE_SCAN);
    bool DALI_ENABLE_DALI_2 = ParGen_Default_Flag(ParGen_Id::DALI_ENABLE_DALI_2);

    bool operator==(const TParGen&) const = default;
};

// One setting: its element name and the member that holds it (a text or a flag).
struct TParGen_Field {
    ParGen_Id id;
    const char* name;       // ParGen_Setting_Of(id).name
    QString TParGen::*text; // null for a flag
    bool TParGen::*flag;    // null for a number text
};

inline constexpr int ParGen_Field_Count = ParGen_Setting_Count;

// The twenty settings in the order in which they are written.
const std::array<TParGen_Field, ParGen_Field_Count>& ParGen_Fields();

// Reads every setting from a loaded document: the first element is the root,
// each value is the text of the root's first child of that exact name; a
// missing element gives that setting's default. Only the text "1" sets a flag.
TParGen Read_ParGen(const QDomDocument& doc);

// Loads `path` into `doc` and reads it. Unless the file was loaded, `values` holds
// the defaults and the problem says why (`missing` when there is no file).
UComon::File_Problem Load_ParGen(const QString& path, QDomDocument& doc, TParGen& values);
UComon::File_Problem Load_ParGen(const QString& path, TParGen& values);

// Replaces everything `doc` held with the file's layout: root Par_Gen, the
// version comment after it, then the twenty children in order.
void Build_ParGen_Document(QDomDocument& doc, const TParGen& values);

// Builds the document and writes it atomically: on failure the previous file
// is untouched and `problem` says why.
bool Save_ParGen(const QString& path, QDomDocument& doc, const TParGen& values,
                 UComon::File_Problem* problem = nullptr);
bool Save_ParGen(const QString& path, const TParGen& values, UComon::File_Problem* problem = nullptr);

} // namespace Comm_Settings
