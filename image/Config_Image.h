// The configuration image that the converter loads: its four sections, the codes
// into which the DALI-2 editor's names are turned, and the three bank files.
// Every number is little-endian; every byte that no field sets is 0.
#pragma once

#include "common/Comon_State.h"
#include "dali/DALI_Schema.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <iterator>

namespace USaveBincc {

// ---------------------------------------------------------------------------
// Sizes and addresses

inline constexpr int Rule_Entries = 256;
inline constexpr int Rule_Entry_Size = 20;
inline constexpr int Function_Entries = 256; // entry 0 is the null function
inline constexpr int Function_Entry_Size = 12;
inline constexpr int Device_Words = DALI::Target_Count; // 64 channels, 16 groups, broadcast

inline constexpr int Rule_Table_Size = Rule_Entries * Rule_Entry_Size;             // 5120
inline constexpr int Function_Table_Size = Function_Entries * Function_Entry_Size; // 3072
inline constexpr int Parameter_Block_Size = 2048;
inline constexpr int Device_Table_Size = 256;
inline constexpr int Device_Words_Offset = 4; // in the device table

inline constexpr int Bank_Size =
    Rule_Table_Size + Function_Table_Size + Parameter_Block_Size + Device_Table_Size;
inline constexpr int ESP32_1_Size = Parameter_Block_Size;
inline constexpr int ESP32_2_Size = Rule_Table_Size + Function_Table_Size + Device_Table_Size;
static_assert(Bank_Size == 10496 && ESP32_1_Size == 2048 && ESP32_2_Size == 8448);

// Offsets of the sections in the bank files.
inline constexpr int Bank_Rules_At = 0;
inline constexpr int Bank_Functions_At = Rule_Table_Size;
inline constexpr int Bank_Parameters_At = Rule_Table_Size + Function_Table_Size;
inline constexpr int Bank_Devices_At = Bank_Parameters_At + Parameter_Block_Size;
inline constexpr int ESP32_2_Rules_At = 0;
inline constexpr int ESP32_2_Functions_At = Rule_Table_Size;
inline constexpr int ESP32_2_Devices_At = Rule_Table_Size + Function_Table_Size;

inline constexpr const char* Bank_File = "bank.bin";
inline constexpr const char* ESP32_1_File = "bank_ESP32_1.bin";
inline constexpr const char* ESP32_2_File = "bank_ESP32_2.bin";

// Memory addresses of the first byte of each bank file (the update job names them).
inline constexpr quint32 Bank_Address = 0x66000;
inline constexpr quint32 ESP32_1_Address = 0x09000;
inline constexpr quint32 ESP32_2_Address = 0x310000;

// The three bank files in the project's bin folder, in the order in which they are
// built: name, size, where the converter keeps it, and whether it is for the ESP32
// hardware. Everything that writes, sends, checks or plays them takes them from here.
struct Bank_File_Info {
    const char* name;
    int size;
    quint32 address;
    bool esp32;
};
inline constexpr Bank_File_Info Bank_Files[] = {
    {Bank_File, Bank_Size, Bank_Address, false},
    {ESP32_1_File, ESP32_1_Size, ESP32_1_Address, true},
    {ESP32_2_File, ESP32_2_Size, ESP32_2_Address, true},
};
inline constexpr int Bank_File_Count = int(std::size(Bank_Files));
enum Bank_File_Index { Bank_Standard, Bank_ESP32_1, Bank_ESP32_2 };
inline constexpr const char* Bank_Folder_Name = "bin"; // in the project folder

// The project's bin folder, and the path of bank file `index` in it ("/"-joined).
QString Bank_Folder(const QString& project_dir);
QString Bank_File_Path(const QString& project_dir, int index);

// The table addresses that the parameter block carries.
struct Address_Set {
    quint32 rule_table = 0;
    quint32 function_table = 0;
    quint32 device_table = 0;
    quint32 web_files = 0;
    friend constexpr bool operator==(const Address_Set&, const Address_Set&) = default;
};
// The tables lie where their bank file puts them; the web page files elsewhere.
inline constexpr Address_Set Standard_Addresses{
    Bank_Address + Bank_Rules_At, Bank_Address + Bank_Functions_At, Bank_Address + Bank_Devices_At, 0xC0000};
inline constexpr Address_Set ESP32_Addresses{ESP32_2_Address + ESP32_2_Rules_At,
                                             ESP32_2_Address + ESP32_2_Functions_At,
                                             ESP32_2_Address + ESP32_2_Devices_At, 0x350000};

// ---------------------------------------------------------------------------
// Parameter block

namespace Par {
inline constexpr int IP_Address = 0x028;
inline constexpr int Subnet_Mask = 0x02C;
inline constexpr int Gateway = 0x030;
inline constexpr int MTCP_Port = 0x036;
inline constexpr int Console_Port = 0x038;
inline constexpr int Option_Byte = 0x062;
inline constexpr int Position_Count = 0x078;
inline constexpr int Device_Table_Address = 0x5FC;
inline constexpr int Rule_Count = 0x628;
inline constexpr int Rule_Table_Address = 0x62C;
inline constexpr int Function_Table_Address = 0x640;
inline constexpr int Version_Text = 0x66C; // 8 bytes
inline constexpr int Web_Files_Address = 0x70C;
inline constexpr int DALI_Timeout = 0x760;
inline constexpr int DALI_Options = 0x764;
inline constexpr int Checksum = 0x7FC;
} // namespace Par

inline constexpr quint8 Option_Map_DALI_Devices = 0x01;
inline constexpr quint32 DALI_Option_Scan_Disabled = 0x10000;
inline constexpr quint32 DALI_Option_DALI_2 = 0x20000;

// Values that every parameter block carries, whatever the project holds.
struct Fixed_Field {
    int offset;
    int size;
    quint32 value;
};
inline constexpr Fixed_Field Fixed_Fields[] = {
    {0x000, 4, 125000},
    {0x004, 4, 125000},
    {0x00C, 4, 9600},
    {0x010, 2, 8},
    {0x034, 2, UComon::Converter_Application_Port},
    {0x194, 4, 38400},
    {0x1AF, 1, 1},
    {0x1B4, 1, 8},
    {0x1B5, 1, 8},
    {0x1B6, 1, 8},
    {0x1B7, 1, 8},
    {0x1B8, 1, 8},
    {0x1B9, 1, 8},
    {0x1BA, 1, 8},
    {0x1BB, 1, 8},
    {0x1CC, 2, 3671},
    {0x1D4, 2, 50000},
    {0x1D6, 2, 50001},
    {0x1D8, 2, 50002},
    {0x1DE, 2, 512},
    {0x768, 4, 6000},
    {0x76C, 4, 100},
};

// The fields of the parameter block that a project sets.
struct Parameter_Block {
    std::array<quint8, 4> ip_address{};
    std::array<quint8, 4> subnet_mask{};
    std::array<quint8, 4> gateway{};
    quint16 mtcp_port = 0;
    quint16 console_port = 0;
    quint8 option_byte = 0;
    quint32 position_count = 0;
    quint32 rule_count = 0;
    Address_Set addresses;
    std::array<char, 8> version_text{};
    quint32 dali_timeout = 0;
    quint32 dali_options = 0;

    // The values of a project without communication settings, standard addresses.
    void Reset();
};

// Sum of the bytes 0x000..0x7FB of a parameter block.
quint32 Parameter_Checksum(const char* block);

// ---------------------------------------------------------------------------
// Rule and function entries, device words

struct Rule_Entry {
    // The six fields of the key word. They are added, each shifted to its place, so a
    // value wider than its bits carries into the next field.
    qint32 instance = 0;   // bits 0-7
    qint32 channel = 0;    // bits 8-13
    qint32 type = 0;       // bits 14-17
    qint32 sensor = 0;     // bit 18
    qint32 event = 0;      // bits 19-28
    qint32 two_byte = 0;   // bit 29
    quint32 time_send = 0; // ms
    quint32 time_out = 0;  // ms
    quint16 position = 0;
    quint8 command = 0;
    quint32 function = 0;

    quint32 Key_Word() const;
};

struct Function_Entry {
    quint8 next_function = 0;
    quint8 function = 0;
    quint8 condition = 0;
    float value = 0.0f;
    quint8 channel = 0;
    quint8 brightness = 0;
};

// Bits of a device word: the two flags, and the codes of the device's choices.
inline constexpr quint16 Device_Enabled = 0x8000;
inline constexpr quint16 Device_Min_Max_Value = 0x0004;
inline constexpr quint16 Device_Start_Break =
    quint16(DALI::Dimming_Mode_Choices[DALI::Dimming_Start_Break].code);
inline constexpr quint16 Device_Recall_Min_Max =
    quint16(DALI::Recall_Level_Choices[DALI::Recall_Min_Max].code);
inline constexpr quint16 Device_Recall_Old_Value =
    quint16(DALI::Recall_Level_Choices[DALI::Recall_Old_Value].code);

// ---------------------------------------------------------------------------
// The whole image and its bank files

struct Config_Image {
    std::array<Rule_Entry, Rule_Entries> rules{};
    std::array<Function_Entry, Function_Entries> functions{};
    Parameter_Block parameters;
    std::array<quint16, Device_Words> devices{};

    void Reset();
};

struct Bank_Buffers {
    QByteArray bank;    // rule table, function table, parameter block, device table
    QByteArray esp32_1; // parameter block with the ESP32 addresses
    QByteArray esp32_2; // rule table, function table, device table

    bool Complete() const {
        return bank.size() == Bank_Size && esp32_1.size() == ESP32_1_Size && esp32_2.size() == ESP32_2_Size;
    }
    void Clear() {
        bank.clear();
        esp32_1.clear();
        esp32_2.clear();
    }
};

// Writing the sections into memory that the caller has zeroed.
void Write_Rule_Table(const Config_Image& image, char* out);
void Write_Function_Table(const Config_Image& image, char* out);
void Write_Device_Table(const Config_Image& image, char* out);
// The block with the given table addresses, its checksum computed over it.
void Write_Parameter_Block(const Parameter_Block& p, const Address_Set& addresses, char* out);

// The three bank files: the standard image with the standard addresses and the two
// ESP32 images with the ESP32 addresses (the image's own address set is not used).
void Serialise_Image(const Config_Image& image, Bank_Buffers& out);

// Little-endian access to a byte buffer.
inline void Put_U16(char* p, quint16 v) {
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}
inline void Put_U32(char* p, quint32 v) {
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
    p[2] = char((v >> 16) & 0xFF);
    p[3] = char(v >> 24);
}
inline quint16 Get_U16(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }
inline quint32 Get_U32(const char* p) {
    return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8) | (quint32(quint8(p[2])) << 16) |
           (quint32(quint8(p[3])) << 24);
}

// ---------------------------------------------------------------------------
// Codes. Names are compared whole, exactly, letter case included, with the English
// names of the DALI editor's lists (dali/DALI_Schema.h), whatever the language of the
// user interface.

using DALI::AND_Events;
using DALI::Button_Events;
using DALI::Code_Name;
using DALI::Condition_AND;
using DALI::Condition_Codes;
using DALI::Condition_NAND;
using DALI::Condition_When_Equal;
using DALI::Device_Type_Codes;
using DALI::Function_Codes;
using DALI::NAND_Events;
using DALI::Sensor_Type_Codes;

// Name to code: the table's code, or 0 when no name matches.
int Function_Code(const QString& name);
int Condition_Code(const QString& name);
int Type_Code(const QString& name, bool sensor);
// An event name, else the text as an integer, else 0.
int Event_Code(const QString& text);
// An event name's value, else the text as a decimal number with either separator
// (read as the DALI window's check reads it), else 1.
float Function_Value(const QString& text, QChar decimal_separator);
// The DALI target: "DALI Channel n" -> n, "DALI Group n" -> n + 63, "DALI Broadcast"
// -> 80, anything else 0 (before truncation to one byte).
int Channel_Code(const QString& text);
// The rule's function number: the integer before the first blank (the editor stores
// "3 - Mnemonic"); 0 when that is not an integer or the text has no blank.
int Rule_Function_Number(const QString& text);

// Code to name: nullptr when the code has no name.
const char* Code_Name_Of(const Code_Name* table, int count, int code);
template <int N> const char* Name_Of(const Code_Name (&table)[N], int code) {
    return Code_Name_Of(table, N, code);
}
// "DALI Channel 5", "DALI Group 3", "DALI Broadcast"; empty for a code above 80.
using DALI::Target_Name;

} // namespace USaveBincc
