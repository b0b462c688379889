// Text lines of the updater's window (the program's text table, in the language
// chosen in the configurator's settings).
#pragma once

namespace Updater::Updater_Line {
inline constexpr int Title = 1500;
inline constexpr int Looking = 1501;
inline constexpr int Standard_Hardware = 1502;
inline constexpr int ESP32_Hardware = 1503;
inline constexpr int Operation_Of = 1504; // "Operation %d of %d:"
inline constexpr int Asking = 1505;
inline constexpr int To_Boot = 1506;
inline constexpr int To_App = 1507;
inline constexpr int Opening = 1508;
inline constexpr int Erasing = 1509;
inline constexpr int Writing = 1510;
inline constexpr int Reading_Back = 1511;
inline constexpr int Check_Record = 1512;
inline constexpr int Internal_Data = 1513;
inline constexpr int Done = 1514;
inline constexpr int Bytes_Of = 1515; // "%d of %d bytes"
inline constexpr int Completed = 1516;
inline constexpr int Failed = 1517;
inline constexpr int Close = 1518;
} // namespace Updater::Updater_Line
