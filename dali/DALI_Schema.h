// The project files DALI_Access.xml (the 64 DALI devices) and DALI2_Access.xml (the
// DALI-2 functions and input rules): their names, their elements and attributes in
// file order, what a missing value gives to the window and to the image build, and
// the choice lists whose English texts the image build turns into codes, whatever
// the language of the user interface. Every reader, writer, check and list of the
// two files takes these facts from here.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <iterator>

namespace DALI {

// A choice of an editor's list: its text, exactly as stored in the file, and the
// code the image build stores for it.
struct Code_Name {
    const char* name;
    int code;
};

// The text of a code; null when the list has none.
template <size_t N> constexpr const char* Text_Of(const Code_Name (&list)[N], int code) {
    for (const Code_Name& c : list)
        if (c.code == code)
            return c.name;
    return nullptr;
}
// The texts of a list in its order, for a drop-down.
template <size_t N> QStringList Texts_Of(const Code_Name (&list)[N]) {
    QStringList l;
    l.reserve(qsizetype(N));
    for (const Code_Name& c : list)
        l << QLatin1String(c.name);
    return l;
}

// Flags of element files are "1"/"0" (only "1" is set); flags of the DALI-2
// attributes are "Y"/"N".
inline constexpr const char* Element_Flag_Set = "1";
inline constexpr const char* Element_Flag_Clear = "0";
inline constexpr const char* Attribute_Yes = "Y";
inline constexpr const char* Attribute_No = "N";

// ---------------------------------------------------------------------------
// DALI_Access.xml: under the root, for each device n = 0..63 (decimal, no leading
// zeros) the elements DALI_ID_DEVICE_<n><suffix>.

inline constexpr const char* Device_File_Name = "DALI_Access.xml";
inline constexpr const char* Device_Root_Name = "DALI_Access";
inline constexpr int Device_Count = 64; // DALI short addresses 0..63
inline constexpr const char* Device_Element_Prefix = "DALI_ID_DEVICE_";

enum class Device_Element { Enable, Min_Max_Value, Recall_Level, Dimming_Mode };

struct Device_Element_Info {
    Device_Element id;
    const char* suffix;
    // Whether the editor writes it (the written ones come in this order for each
    // device) and whether the window reads it. The image build reads all four.
    bool written;
    bool read_by_window;
};

inline constexpr Device_Element_Info Device_Elements[] = {
    {Device_Element::Enable, "", true, true},                      // flag
    {Device_Element::Min_Max_Value, "_MIN_MAN_VALUE", true, true}, // flag
    {Device_Element::Recall_Level, "_RECALL_LEVEL", true, true},   // a Recall_Level_Choices text
    // On purpose read by the image build only: no editor of this build writes it and
    // the window shows "Normal" whatever a file holds; the image honours "Start Break".
    {Device_Element::Dimming_Mode, "_DIMMING_MODE", false, false},
};

constexpr const Device_Element_Info& Device_Element_Of(Device_Element e) {
    return Device_Elements[size_t(e)];
}

// "DALI_ID_DEVICE_<n><suffix>".
inline QString Device_Element_Name(int n, Device_Element e) {
    return QLatin1String(Device_Element_Prefix) + QString::number(n) +
           QLatin1String(Device_Element_Of(e).suffix);
}
// The elements the editor writes for device n, in file order.
inline QStringList Device_Element_Names(int n) {
    QStringList l;
    for (const Device_Element_Info& e : Device_Elements)
        if (e.written)
            l << Device_Element_Name(n, e.id);
    return l;
}

// The choices of a device; the codes are the bits of its word in the image's device
// table. Entry 0 of each list is what the window shows for a missing or unknown text.
inline constexpr Code_Name Dimming_Mode_Choices[] = {{"Normal", 0x0000}, {"Start Break", 0x0001}};
enum { Dimming_Normal, Dimming_Start_Break };
inline constexpr Code_Name Recall_Level_Choices[] = {
    {"None", 0x0000},
    {"Recall Min-Max Level for Switch", 0x0008},
    {"Recall Old Value Level for Switch", 0x0010},
};
enum { Recall_None, Recall_Min_Max, Recall_Old_Value };

// ---------------------------------------------------------------------------
// DALI2_Access.xml: the root, in it the function list and the rule list, each a
// list of "row" elements whose attributes hold one table row.

inline constexpr const char* DALI2_File_Name = "DALI2_Access.xml";
inline constexpr const char* DALI2_Root_Name = "DALI2_Access";
inline constexpr const char* Function_List_Name = "DALI2_Functions_Rules";
inline constexpr const char* Rule_List_Name = "DALI2_SetAccess_Rules";
inline constexpr const char* Row_Element_Name = "row";

struct Attribute {
    const char* name;
    // The table's text when the attribute is missing.
    const char* window_default;
    // The image build's number when the attribute is missing or does not convert.
    int image_fallback;
    // The whole numbers the window's check accepts for an enabled rule (min > max:
    // the check is of another kind).
    int min = 0, max = -1;
};

// A function row's attributes in file order: function table columns 1..7.
enum Function_Attribute_Index {
    FA_Function,
    FA_Condition,
    FA_Value,
    FA_Channel,
    FA_Val,
    FA_Next_Function,
    FA_Mnemonic
};
inline constexpr Attribute Function_Attributes[] = {
    {"Function", "", 0},
    {"Condition", "", 0},
    // On purpose the image takes 1 (the neutral factor) where the table stays empty,
    // and which the window's check refuses.
    {"Value", "", 1},
    {"Channel", "", 0},
    {"Val", "", 0},
    {"Next_Function", "", 0},
    {"Mnemonic", "", 0}, // not compiled
};

// A rule row's attributes in file order: rule table columns 1..12.
enum Rule_Attribute_Index {
    RA_Enable,
    RA_DeviceSensor,
    RA_Type,
    RA_ChannelNumber,
    RA_Instance,
    RA_Command,
    RA_TimeSend,
    RA_TimeOut,
    RA_Function,
    RA_Position,
    RA_NumBytes,
    RA_Mnemonic
};
inline constexpr Attribute Rule_Attributes[] = {
    // On purpose the two sides read Enable differently: the window checks the box
    // unless the text is exactly "N", so a missing attribute gives a checked box; the
    // image build compiles the rule only when the text is exactly "Y", so a rule
    // without the attribute takes no entry.
    {"Enable", Attribute_Yes, 0},
    {"DeviceSensor", "", 0}, // a Dev_Sen_Choices text
    {"Type", "", 0},         // a Device_Type_Codes or Sensor_Type_Codes text
    {"ChannelNumber", "", 0, 0, 63},
    {"Instance", "", 0, 0, 255},
    {"Command", "", 0, 0, 255},
    {"TimeSend", "", 0, 0, 100000000}, // ms
    {"TimeOut", "", 0, 0, 100000000},  // ms
    {"Function", "", 0},               // "k - mnemonic": the number up to the first blank counts
    {"Position", "", 0, 0, 1440}, // a fallback or negative position does not count for the position count
    {"NumBytes", "", 0},          // a Num_Bytes_Choices text
    {"Mnemonic", "", 0},          // not compiled
};
// On purpose read by the image build only (button event name or number): no editor
// of this build writes it.
inline constexpr Attribute Rule_Event_Attribute = {"Event", "", 0};

// Names in file order, for anything that lists the columns of a file.
inline QStringList Function_Attribute_Names() {
    QStringList l;
    for (const Attribute& a : Function_Attributes)
        l << QLatin1String(a.name);
    return l;
}
inline QStringList Rule_Attribute_Names() {
    QStringList l;
    for (const Attribute& a : Rule_Attributes)
        l << QLatin1String(a.name);
    return l;
}

// ---------------------------------------------------------------------------
// Choice lists of the rule and function tables, with the codes of the image.

// DeviceSensor; the code is the rule's sensor bit.
inline constexpr Code_Name Dev_Sen_Choices[] = {{"Device", 0}, {"Sensor", 1}};
enum { Dev_Sen_Device, Dev_Sen_Sensor };

// NumBytes; a sensor's value is two bytes wide when the number is 2.
inline constexpr Code_Name Num_Bytes_Choices[] = {{"1", 1}, {"2", 2}};
inline constexpr int Two_Bytes = 2;

inline constexpr Code_Name Device_Type_Codes[] = {
    {"Fluorescent Lamp", 0}, {"Emergency Lamp", 1},  {"High Voltage Discharge", 2},
    {"Alogen Lamp", 3},      {"Dimmer", 4},          {"Converter", 5},
    {"Led Lamp", 6},         {"Actuator On Off", 7}, {"Color Control", 8},
    {"Sequencer", 9},
};

inline constexpr Code_Name Sensor_Type_Codes[] = {
    {"Generic Input", 0}, {"Push Button", 1},  {"Absolute Input", 2}, {"Occupancy Sensor", 3},
    {"Light Sensor", 4},  {"Color Sensor", 5}, {"Relative Input", 6},
};

// A function's operation (function column 1).
inline constexpr Code_Name Function_Codes[] = {
    {"Function Null", 0}, {"Multiplication", 1}, {"Division", 2},   {"Addition", 3},
    {"Subtraction", 4},   {"Set Out", 17},       {"Dim Up", 18},    {"Dim Down", 19},
    {"Toggle", 20},       {"Ramp Start", 21},    {"Ramp Stop", 22},
};

// A function's condition (function column 2).
inline constexpr Code_Name Condition_Codes[] = {
    {"No Condition", 0},          {"When Equal to Value", 1},   {"When Lower to Value", 2},
    {"When Greater to Value", 3}, {"AND Logic with Value", 4},  {"OR Logic with Value", 5},
    {"XOR Logic with Value", 6},  {"NAND Logic with Value", 7}, {"NOR Logic with Value", 8},
};
// The conditions that an event fixes.
inline constexpr int Condition_When_Equal = 1;
inline constexpr int Condition_AND = 4;
inline constexpr int Condition_NAND = 7;
inline constexpr const char* Condition_Equal = Text_Of(Condition_Codes, Condition_When_Equal);
inline constexpr const char* Condition_And = Text_Of(Condition_Codes, Condition_AND);
inline constexpr const char* Condition_Nand = Text_Of(Condition_Codes, Condition_NAND);

// Button events: the rule's Event codes, and the Values of functions whose condition
// is "When Equal to Value".
inline constexpr Code_Name Button_Events[] = {
    {"Button Released", 0},  {"Button Pressed", 1},   {"Short Press", 2},
    {"Double Press", 5},     {"Long Press Start", 9}, {"Long Press Repeat", 11},
    {"Long Press Stop", 12}, {"Button Free", 14},     {"Button Stuck", 15},
};
// Occupancy events, by the condition that goes with them.
inline constexpr Code_Name NAND_Events[] = {{"No Movement", 1}, {"Vacant", 2}, {"Presence Sensor", 8}};
inline constexpr Code_Name AND_Events[] = {
    {"Movement", 1}, {"Still Vacant", 4}, {"Occupied", 2}, {"Still Occupied", 6}, {"Movement Sensor", 8},
};
// The Value column's drop-down: the button events in their order, then the occupancy
// events in this order.
inline constexpr const Code_Name* Occupancy_Event_Order[] = {
    &NAND_Events[0], &AND_Events[0], &NAND_Events[1], &AND_Events[1],
    &AND_Events[2],  &AND_Events[3], &NAND_Events[2], &AND_Events[4],
};
static_assert(std::size(Occupancy_Event_Order) == std::size(NAND_Events) + std::size(AND_Events));

// The 81 DALI targets of a function's Channel, numbered as the image numbers them:
// "DALI Channel 0".."DALI Channel 63" are 0..63, "DALI Group 1".."DALI Group 16" are
// 64..79, "DALI Broadcast" is 80.
inline constexpr const char* Target_Channel_Prefix = "DALI Channel ";
inline constexpr const char* Target_Group_Prefix = "DALI Group ";
inline constexpr const char* Target_Broadcast = "DALI Broadcast";
inline constexpr int Target_Channels = 64;
inline constexpr int Target_Groups = 16;
inline constexpr int Target_Group_Offset = Target_Channels - 1; // group n is n + 63
inline constexpr int Target_Broadcast_Code = Target_Channels + Target_Groups;
inline constexpr int Target_Count = Target_Broadcast_Code + 1;

// The target's text; empty for a code that names none.
inline QString Target_Name(int code) {
    if (code >= 0 && code < Target_Channels)
        return QLatin1String(Target_Channel_Prefix) + QString::number(code);
    if (code >= Target_Channels && code < Target_Broadcast_Code)
        return QLatin1String(Target_Group_Prefix) + QString::number(code - Target_Group_Offset);
    if (code == Target_Broadcast_Code)
        return QLatin1String(Target_Broadcast);
    return {};
}

// The rule's Function choice "k - mnemonic" of function k; "0 - None" names no function.
inline constexpr const char* Function_Reference_Separator = " - ";
inline constexpr const char* No_Function_Choice = "0 - None";

} // namespace DALI
