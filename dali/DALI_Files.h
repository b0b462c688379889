// The project files DALI_Access.xml (devices) and DALI2_Access.xml (DALI-2 rules and
// functions): reading them into the tables and writing the tables back.
#pragma once

#include "common/File_Problem.h"
#include "common/Grid_Cells.h"
#include "dali/DALI_Schema.h"

#include <QString>

#include <functional>

namespace DALI {

// Text-table line of the warning about rows that do not fit in a table, as the
// window shows it (with what OK and Cancel do) and as the command line prints it.
inline constexpr int Too_Many_Rows_Line = 2567;
inline constexpr int Too_Many_Rows_Cli_Line = 2577;
// Lines naming a file whose root element is not the one of its kind.
inline constexpr int Not_Device_File_Line = 785;
inline constexpr int Not_DALI2_File_Line = 2575;
// Lines telling that OK replaces a damaged file with the tables shown.
inline constexpr int Device_File_Replaced_Line = 786;
inline constexpr int DALI2_File_Replaced_Line = 2576;
// A file that the DALI window cannot load, or loads only in part: the file problem
// (its line, the file, the reason; a file that cannot be read at all is named as not
// a valid XML document, line 904) and what it means for the window (kind None: nothing).
struct Load_Problem : UComon::File_Problem {
    enum Kind { None, Unreadable, Not_Well_Formed, Wrong_Root, Too_Many_Rows };
    enum File { Devices, DALI2 };
    Kind kind = None;
    File file = Devices;

    bool Is_Error() const { return kind != None && kind != Too_Many_Rows; }
    // Too_Many_Rows: rows of the file that were not loaded.
    int Left_Out() const { return kind == Too_Many_Rows ? int(numbers.value(0)) : 0; }
    // The main line of the message in the window, or on the command line.
    int Line() const { return line; }
    int Cli_Line() const { return kind == Too_Many_Rows ? Too_Many_Rows_Cli_Line : Line(); }
    // The window's message: the text of Line() from line_text (with "%d" filled),
    // the file's native path, the reason, and for an error what OK will do; one
    // part per line.
    QString Message(const std::function<QString(int)>& line_text) const;
    // The same for the command line, on one line and without the window's buttons.
    QString Cli_Message(const std::function<QString(int)>& line_text) const;
};

// Sets every device to its initial values (not enabled, Dimming Mode "Normal",
// Min-Max Value "N", Recall Level "None"), then reads the file when it exists.
// The grid must have the shape of Init_Device_Grid (it is given that shape if not).
// On a problem (the file cannot be read, is not well-formed or its root element is
// not DALI_Access) the table keeps its initial values.
Load_Problem Load_DALI_Devices(const QString& path, UComon::Cell_Grid& devices);

// Writes the device table whole and atomically; false on failure, and `problem` names
// the file (line 903) and says why.
bool Save_DALI_Devices(const QString& path, const UComon::Cell_Grid& devices,
                       UComon::File_Problem* problem = nullptr);
QByteArray DALI_Devices_Bytes(const UComon::Cell_Grid& devices);

// Empties both tables (every rule's Enable box checked, editable), then reads the
// file when it exists. A file that is not well-formed, or has no DALI2_Access
// element, leaves both tables empty; a missing list leaves its table empty and
// is no problem. Rows beyond a table's size are left out and counted.
Load_Problem Load_DALI2_Rules(const QString& path, UComon::Cell_Grid& functions, UComon::Cell_Grid& rules);

// Writes the used function rows and the used rule rows, whole and atomically.
bool Save_DALI2_Rules(const QString& path, const UComon::Cell_Grid& functions, const UComon::Cell_Grid& rules,
                      UComon::File_Problem* problem = nullptr);
QByteArray DALI2_Rules_Bytes(const UComon::Cell_Grid& functions, const UComon::Cell_Grid& rules);

// The endings of a device's element names in DALI_Access.xml after
// "DALI_ID_DEVICE_<n>_", in file order (Min-Max Value, Recall Level); the DALI-2
// attribute lists are Function_Attribute_Names and Rule_Attribute_Names.
QStringList Device_Option_Names();

// How DALI_Access.xml stores a device's Enable or Min-Max Value cell: "1" when the
// cell, without surrounding blanks and in upper case, is "Y", else "0".
QString Device_Flag_Text(const QString& cell);

// The text without the characters that XML cannot hold (control characters other
// than tab, line feed and carriage return; unpaired surrogates; U+FFFE, U+FFFF).
QString Xml_Safe(const QString& text);

} // namespace DALI
