// Configuration projects: folders under PROJECTS.
#pragma once

#include <QString>
#include <QStringList>

namespace UComon {

// Message: a configuration whose name the program's files cannot hold.
inline constexpr int Line_Name_Not_Storable = 906;
// Message: a new project whose files would have paths longer than Windows allows.
inline constexpr int Line_Path_Too_Long = 924;
// The longest path, in characters, that Windows programs can open.
inline constexpr qsizetype Windows_Max_Path = 259;
// The longest folder name, in characters, that the file systems hold.
inline constexpr qsizetype Max_Folder_Name = 255;

// Length of the longest path among the files of the project `name` under PROJECTS.
qsizetype Longest_Project_Path(const QString& name);

// Whether `name` names one folder inside PROJECTS (not "." or "..", no separator).
bool Is_Single_Folder_Name(const QString& name);

// Whether `name` may become a new project. Returns 0, else the text-table line of
// the refusal: 107 empty name; 105 a name that would not come back unchanged, that
// XML cannot hold, that the Open list would not show or that Windows cannot hold (blanks around it, a
// separator, a first dot, a character among < > : " / \ | ? * or a control
// character, a final dot, a device name such as CON, NUL or COM1); 924 its files would
// have paths longer than Windows_Max_Path; 106 a folder of that name exists, letter
// case not distinguished.
int Check_Project_Name(const QString& name);

// True when `name` is one folder name that the settings file and the update job can
// hold: no path separator, not "." or "..", no character that XML cannot hold.
bool Project_Name_Allowed(const QString& name);

// Creates the project `name` exactly as typed and makes it active. Returns 0 on
// success, else the refusal of Check_Project_Name, or 105 when the folder cannot be
// created.
int Create_Project(const QString& name);

// Names of the folders under PROJECTS, hidden ones left out, alphabetically.
QStringList Load_Existing_Configuration();

// Position of the entry of `list` named exactly `name`, else of the first entry
// equal to it when letter case is not distinguished, or -1.
int Search_Open_Conf(const QStringList& list, const QString& name);

// Makes `name` the active project (empty: no project) and recomputes the file set.
void Activate_Project(const QString& name);

} // namespace UComon
