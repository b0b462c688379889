// The file ParGen.xml: its name, its root element and its twenty settings in the
// order in which they are written, each with the window's default, the range the
// window's checks accept, and the values the image build takes in its place.
// Every reader, writer and check of the file takes these facts from here.
#pragma once

#include "common/Comon_State.h"

#include <array>
#include <cstddef>

namespace Comm_Settings {

inline constexpr const char* ParGen_File_Name = "ParGen.xml";
inline constexpr const char* ParGen_Root_Name = "Par_Gen";

// Flags are written as "1" or "0"; only the exact text "1" reads as set.
inline constexpr const char* ParGen_Flag_Set = "1";
inline constexpr const char* ParGen_Flag_Clear = "0";

// The settings, in file order.
enum class ParGen_Id {
    MTCPs_IP1,
    MTCPs_IP2,
    MTCPs_IP3,
    MTCPs_IP4,
    MTCPs_SUB1,
    MTCPs_SUB2,
    MTCPs_SUB3,
    MTCPs_SUB4,
    MTCPs_EN_GAT,
    MTCPs_GAT1,
    MTCPs_GAT2,
    MTCPs_GAT3,
    MTCPs_GAT4,
    MTCPs_PORT,
    Modbus_TCP_Slave_DALI_Map,
    DALI_CONSOLE_PORT,
    DALI_SWITCH_OFF,
    DALI_TIMEOUT,
    DALI_DISABLE_SCAN,
    DALI_ENABLE_DALI_2,
    None, // no setting: a check that always runs
};
inline constexpr int ParGen_Setting_Count = int(ParGen_Id::None);

// What the image build puts into every gateway byte while the gateway is not
// enabled (MTCPs_EN_GAT missing or "0", or no ParGen.xml).
inline constexpr int Image_Gateway_Off = 255;

// No other service of the converter may use its own UDP application port.
inline constexpr int Reserved_Port = UComon::Converter_Application_Port;

struct ParGen_Setting {
    ParGen_Id id;
    const char* name; // the element's name, exactly
    bool flag;        // a flag ("1"/"0"), else a number text kept as typed

    // What the window shows, and what a reader gives, when the element (or the whole
    // file) is missing: the number text, or the flag's "1"/"0".
    const char* window_default;

    // The image build differs on purpose from the window in two ways:
    // - image_fallback: the number it takes for a missing element or for a text that
    //   does not convert as a whole (the window keeps such a text and its checks
    //   refuse it);
    // - image_without_file: the number it takes when the project has no ParGen.xml
    //   at all (the converter's own start-up values; the window shows its defaults).
    // A gateway byte becomes 255 unless MTCPs_EN_GAT is present and not "0".
    int image_fallback;
    int image_without_file;

    // The range the window's checks accept for a number (not for flags).
    int min, max;
    bool not_reserved_port;  // Reserved_Port is refused although in range
    ParGen_Id checked_while; // the flag that must be set for the check to run; None: always
};

namespace ParGen_Schema_Detail {
using I = ParGen_Id;
constexpr ParGen_Setting Number(I id, const char* name, const char* def, int fallback, int without_file,
                                int min, int max, bool not_reserved = false, I checked_while = I::None) {
    return {id, name, false, def, fallback, without_file, min, max, not_reserved, checked_while};
}
constexpr ParGen_Setting Flag(I id, const char* name) {
    return {id, name, true, ParGen_Flag_Clear, 0, 0, 0, 1, false, I::None};
}
} // namespace ParGen_Schema_Detail

inline constexpr std::array<ParGen_Setting, ParGen_Setting_Count> ParGen_Settings = [] {
    using namespace ParGen_Schema_Detail;
    return std::array<ParGen_Setting, ParGen_Setting_Count>{{
        Number(I::MTCPs_IP1, "MTCPs_IP1", "192", 192, 192, 0, 255),
        Number(I::MTCPs_IP2, "MTCPs_IP2", "168", 168, 168, 0, 255),
        Number(I::MTCPs_IP3, "MTCPs_IP3", "0", 0, 2, 0, 255),
        Number(I::MTCPs_IP4, "MTCPs_IP4", "10", 10, 205, 0, 255),
        Number(I::MTCPs_SUB1, "MTCPs_SUB1", "255", 255, 255, 0, 255),
        Number(I::MTCPs_SUB2, "MTCPs_SUB2", "255", 255, 255, 0, 255),
        Number(I::MTCPs_SUB3, "MTCPs_SUB3", "255", 255, 255, 0, 255),
        Number(I::MTCPs_SUB4, "MTCPs_SUB4", "0", 0, 0, 0, 255),
        Flag(I::MTCPs_EN_GAT, "MTCPs_EN_GAT"),
        Number(I::MTCPs_GAT1, "MTCPs_GAT1", "192", 192, Image_Gateway_Off, 0, 255, false, I::MTCPs_EN_GAT),
        Number(I::MTCPs_GAT2, "MTCPs_GAT2", "168", 168, Image_Gateway_Off, 0, 255, false, I::MTCPs_EN_GAT),
        Number(I::MTCPs_GAT3, "MTCPs_GAT3", "0", 0, Image_Gateway_Off, 0, 255, false, I::MTCPs_EN_GAT),
        Number(I::MTCPs_GAT4, "MTCPs_GAT4", "1", 1, Image_Gateway_Off, 0, 255, false, I::MTCPs_EN_GAT),
        Number(I::MTCPs_PORT, "MTCPs_PORT", "502", 502, 10001, 0, 65535, true),
        Flag(I::Modbus_TCP_Slave_DALI_Map, "Modbus_TCP_Slave_DALI_Map"),
        Number(I::DALI_CONSOLE_PORT, "DALI_CONSOLE_PORT", "10001", 10001, 10001, 0, 65535, true),
        Flag(I::DALI_SWITCH_OFF, "DALI_SWITCH_OFF"),
        Number(I::DALI_TIMEOUT, "DALI_TIMEOUT", "0", 0, 0, 0, 3600000, false, I::DALI_SWITCH_OFF),
        Flag(I::DALI_DISABLE_SCAN, "DALI_DISABLE_SCAN"),
        Flag(I::DALI_ENABLE_DALI_2, "DALI_ENABLE_DALI_2"),
    }};
}();

// The four bytes of each address, first byte first.
inline constexpr ParGen_Id ParGen_IP_Bytes[4] = {ParGen_Id::MTCPs_IP1, ParGen_Id::MTCPs_IP2,
                                                 ParGen_Id::MTCPs_IP3, ParGen_Id::MTCPs_IP4};
inline constexpr ParGen_Id ParGen_Mask_Bytes[4] = {ParGen_Id::MTCPs_SUB1, ParGen_Id::MTCPs_SUB2,
                                                   ParGen_Id::MTCPs_SUB3, ParGen_Id::MTCPs_SUB4};
inline constexpr ParGen_Id ParGen_Gateway_Bytes[4] = {ParGen_Id::MTCPs_GAT1, ParGen_Id::MTCPs_GAT2,
                                                      ParGen_Id::MTCPs_GAT3, ParGen_Id::MTCPs_GAT4};

constexpr const ParGen_Setting& ParGen_Setting_Of(ParGen_Id id) { return ParGen_Settings[size_t(id)]; }

// Each entry stands at the place of its id.
static_assert([] {
    for (size_t i = 0; i < ParGen_Settings.size(); ++i)
        if (size_t(ParGen_Settings[i].id) != i)
            return false;
    return true;
}());

} // namespace Comm_Settings
