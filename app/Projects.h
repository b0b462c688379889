// Configuration projects: folders under PROJECTS.
#pragma once

#include <QString>
#include <QStringList>

namespace Forms {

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
qsizetype Longest_Project_Path_In(const QString& projects_dir, const QString& name);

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
// The same for a project in the folder `projects_dir` instead of PROJECTS.
int Check_Project_Name_In(const QString& projects_dir, const QString& name);

// True when `name` is one folder name that the settings file and the update job can
// hold: no path separator, not "." or "..", no character that XML cannot hold.
bool Project_Name_Allowed(const QString& name);

// Creates the project `name` exactly as typed and makes it active. Returns 0 on
// success, else the refusal of Check_Project_Name, or 105 when the folder cannot be
// created.
int Create_Project(const QString& name);

// Message: a project that cannot be copied (the file and the reason follow).
inline constexpr int Line_Copy_Failed = 120;

// Copies the project in folder `source_dir` as project `name` of the folder
// `projects_dir`: a new folder holding an empty bin folder and those of the project
// files ParGen.xml, DALI_Access.xml and DALI2_Access.xml that exist, byte for byte.
// The bin folder's content (bank files, update record) is not copied. Returns 0, else
// the refusal of Check_Project_Name_In, 105 when the folder cannot be created, or
// Line_Copy_Failed with the file and the reason in `details`; on any failure nothing
// is left behind.
int Copy_Project(const QString& source_dir, const QString& projects_dir, const QString& name,
                 QStringList* details = nullptr);

// Names of the folders under PROJECTS, hidden ones left out, alphabetically.
QStringList Load_Existing_Configuration();

// Position of the entry of `list` named exactly `name`, else of the first entry
// equal to it when letter case is not distinguished, or -1.
int Search_Open_Conf(const QStringList& list, const QString& name);

// Makes `name` the active project (empty: no project) and recomputes the file set.
void Activate_Project(const QString& name);

} // namespace Forms
