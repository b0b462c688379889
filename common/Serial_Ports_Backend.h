// The serial ports the operating system has, in plain C++: the system's serial
// devices on Linux (Serial_Ports_unix.cpp), the COM devices on Windows
// (Serial_Ports_win.cpp).
#pragma once

#include <vector>

namespace UComon::Platform {

// The port numbers, ascending, each once; a port another program holds open is
// listed too. Numbered as common/Serial_Ports.h describes.
std::vector<int> Serial_Port_Numbers();

} // namespace UComon::Platform
