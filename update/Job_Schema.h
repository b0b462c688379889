// The update job "Ethernet_Update.xml": its name and its element names, in the order
// in which the configurator writes them, for the writer (Job_File) and for the
// updater's reader (Job_Reader).
#pragma once

#include "common/Comon_State.h"

namespace UBoot {

inline constexpr const char* Job_File_Name = "Ethernet_Update.xml";

// Files in MASTER that the job names.
inline constexpr const char* Firmware_File = "Sim51730.sim";
inline constexpr const char* ESP32_Firmware_File = "Sim51730_ESP32.sim";
inline constexpr const char* Web_Files_File = "web_files_dali.bin";

// The converter's ports that the job passes on.
inline constexpr int Application_Port = UComon::Converter_Application_Port;
inline constexpr int Boot_Port = 2008;
inline constexpr int Boot_Port_Sec = 2007;

// Flags are "1" or "0"; a reader takes an empty or missing flag as "0".
inline constexpr const char* Job_Flag_Set = "1";
inline constexpr const char* Job_Flag_Clear = "0";

namespace Job_Xml {

// The root and its children.
inline constexpr const char* Root = "Ethernet_Update";
inline constexpr const char* Version = "Version";
inline constexpr const char* Title = "Title";
inline constexpr const char* IP_Address_Dev = "IP_Address_Dev";
inline constexpr const char* Application_Port = "Application_Port";
inline constexpr const char* Boot_Port = "Boot_Port";
inline constexpr const char* Boot_Port_Sec = "Boot_Port_Sec";
inline constexpr const char* Address_Protection = "Address_Protection"; // also in ESP32
inline constexpr const char* Protections = "Protections";
inline constexpr const char* Protection = "Protection"; // in Protections
inline constexpr const char* Operations = "Operations"; // also in ESP32
inline constexpr const char* ESP32 = "ESP32";           // Address_Protection, Operations
inline constexpr const char* Operation = "Operation";   // in Operations

// The children of an Operation. The four internal-data elements stand only in the
// operations that write internal data, before Ope_GoToApp_After.
inline constexpr const char* Ope_Protection_Enabled = "Ope_Protection_Enabled";
inline constexpr const char* Ope_GoToBoot_Before = "Ope_GoToBoot_Before";
inline constexpr const char* Ope_GoToApp_Before = "Ope_GoToApp_Before";
inline constexpr const char* Ope_IP_Address = "Ope_IP_Address";
inline constexpr const char* Ope_Port = "Ope_Port";
inline constexpr const char* Ope_Port_Sec = "Ope_Port_Sec";
inline constexpr const char* Ope_Erase_Memory = "Ope_Erase_Memory";
inline constexpr const char* Ope_FileName = "Ope_FileName";
inline constexpr const char* Ope_Start_Address = "Ope_Start_Address";
inline constexpr const char* Ope_Memory_Type = "Ope_Memory_Type";
inline constexpr const char* Ope_Bank_Type = "Ope_Bank_Type";
inline constexpr const char* Ope_Read_Back = "Ope_Read_Back";
inline constexpr const char* Ope_Write_CSS = "Ope_Write_CSS";
inline constexpr const char* Ope_Address_CSS = "Ope_Address_CSS";
inline constexpr const char* Ope_Command_CSS = "Ope_Command_CSS";
inline constexpr const char* Ope_Write_Internal_Data = "Ope_Write_Internal_Data";
inline constexpr const char* Ope_WID_Address = "Ope_WID_Address";
inline constexpr const char* Ope_WID_Command = "Ope_WID_Command";
inline constexpr const char* Ope_WID_Data = "Ope_WID_Data";
inline constexpr const char* Ope_GoToApp_After = "Ope_GoToApp_After";

} // namespace Job_Xml

} // namespace UBoot
