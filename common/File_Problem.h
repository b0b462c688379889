// A file that the program cannot read, save or use: the message's text-table line,
// the file and why. It is made where the failure happens and turned into text only
// when it is shown, so that every part of it comes in the language of that moment.
#pragma once

#include "texts/Text_Table.h"

#include <QList>
#include <QString>

#include <functional>

namespace UComon {

// Text-table lines of the messages about a file (each followed by the file and the reason).
inline constexpr int File_Not_Read_Line = 890;      // "Error! The file cannot be read:"
inline constexpr int Too_Many_Rules_Line = 891;     // "... holds %d enabled DALI-2 rules ..."
inline constexpr int Too_Many_Functions_Line = 892; // "... holds %d DALI-2 functions ..."
inline constexpr int File_Not_Saved_Line = 903;     // "Error! The file cannot be saved:"
inline constexpr int File_Not_Xml_Line = 904;       // "Error! The file is not a valid XML document:"
inline constexpr int Settings_Not_Saved_Line = 905; // "Error! The settings of the program cannot be saved:"

// Text-table lines of the program's own reasons.
inline constexpr int Reason_Link_Out_Line = 910;          // "the file is a link leading out of its folder"
inline constexpr int Reason_Dangling_Link_Line = 911;     // "the file is a link to nothing"
inline constexpr int Reason_Not_A_File_Line = 912;        // "this is not a file"
inline constexpr int Reason_Too_Large_Line = 913;         // "the file is larger than %d bytes"
inline constexpr int Reason_Too_Deep_Line = 914;          // "elements nested deeper than %d levels (...)"
inline constexpr int Reason_Folder_Not_Made_Line = 915;   // "the folder cannot be created:" (+ the folder)
inline constexpr int Reason_Not_Built_Line = 916;         // "the image has not been built"
inline constexpr int Reason_Folder_Link_Out_Line = 917;   // "the folder is a link leading out of the project"
inline constexpr int Reason_No_Project_Folder_Line = 918; // "the project folder does not exist"
inline constexpr int Reason_Not_Holdable_Line = 919;      // "this text of the job holds characters ...:"

// The text of a table line in some language: T for the window, Default_Text for English.
using Line_Text = std::function<QString(int)>;

// Why a file cannot be read, saved or used: in the program's own words (a text-table
// line with its "%d"s, then `text` after a blank when there is one, such as a name), or
// in the words of Qt or the system (`text` alone, as they gave it).
struct File_Reason {
    int line = 0;
    QList<qint64> numbers;
    QString text;

    bool Empty() const { return line == 0 && text.isEmpty(); }
    QString Text(const Line_Text& line_text) const;
};

struct File_Problem {
    int line = 0;          // the message's text-table line; 0: no problem
    QString path;          // the file, "/"-joined
    QList<qint64> numbers; // fill the line's "%d"s
    File_Reason reason;    // may be empty
    bool missing = false;  // nothing at all is at `path` (readers that take defaults go on)

    bool Ok() const { return line == 0; }
    // The message box's text: the line, the file in native form, the reason; one part per line.
    QString Text(const Line_Text& line_text) const;
    // The same on one line: "<line> <file>: <reason>"; in English unless told (the form
    // of the command line and of the test reports).
    QString One_Line(const Line_Text& line_text = Texts::Default_Text) const;
};

// How the editors and their checks name a project file that they cannot load: as not
// a valid XML document (line 904), whatever kept it from loading; the reason says what.
File_Problem As_Not_Loaded(File_Problem problem);

// A problem with `line`, `path` and a reason in the program's own words or in Qt's.
File_Problem Make_Problem(int line, const QString& path, File_Reason reason = {});
File_Reason Own_Reason(int line, QList<qint64> numbers = {}, const QString& detail = {});
File_Reason Given_Reason(const QString& text);

} // namespace UComon
